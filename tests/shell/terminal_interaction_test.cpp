#include <cstdio>

#include <gtest/gtest.h>

#include "shell/terminal_interaction.h"

using namespace Qt::StringLiterals;

namespace {

// Without a terminal nobody can answer: questions fail at once instead of waiting.
TEST(TerminalInteractionTest, QuestionsWithoutATerminalFailWithAClearMessage)
{
    std::FILE* in = std::fopen("/dev/null", "r");
    std::FILE* out = std::tmpfile();
    shell::TerminalInteraction io(in, out);
    ASSERT_FALSE(io.canAsk());

    try {
        io.askText(u"Translation"_s, u"Enter translation"_s, QString());
        FAIL() << "askText returned";
    } catch (const shell::InteractionUnavailable& e) {
        EXPECT_STREQ(e.what(), "cannot ask \"Enter translation\": standard input is not a terminal");
    }
    EXPECT_THROW(io.confirm(u"Delete record?"_s), shell::InteractionUnavailable);

    // Messages still reach the user: a failed statement in one line, or whole when verbose.
    io.queryError(u"SELECT\r\n1;"_s, u"boom"_s);
    io.setVerbose(true);
    io.queryError(u"SELECT 1;"_s, u"boom"_s);
    std::rewind(out);
    char buffer[256] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
    EXPECT_EQ(QByteArray(buffer, static_cast<int>(n)),
              QByteArray("query failed: boom (SELECT 1;) (--verbose shows it whole)\n"
                         "Error in Query: \n\nSELECT 1;\n\nSQL Return Message: \n\nboom\n"));
    std::fclose(in);
    std::fclose(out);
}

} // namespace
