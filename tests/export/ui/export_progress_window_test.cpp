#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "export/ui/export_progress_window.h"
#include "support/scripted_interaction.h"

using namespace Qt::StringLiterals;

namespace {

// The custom-field file's window keeps the default font in its log; the others log
// in 8 points.
TEST(ExportProgressWindows, OnlyTheCustomFieldWindowLogsInTheDefaultFont)
{
    testing_support::ScriptedInteraction inner;
    QWidget owner;
    exporting::ExportWindowInteraction io(inner, &owner);
    {
        const auto progress = io.progress(u":: CUSTOM FIELDS EXPORT :: Progress windows (Site HU)"_s);
        const exporting::ExportProgressWindow* window = io.currentWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->logView()->font(), window->font());
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    }
    const auto progress = io.progress(u":: GENERATE :: Progress windows (Type: Related Products :: Site: HU)"_s);
    const exporting::ExportProgressWindow* window = io.currentWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->logView()->font().pointSize(), 8);
    EXPECT_NE(window->logView()->font(), window->font());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
}

} // namespace
