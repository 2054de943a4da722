#include "cli/command.h"
#include "productlist/status_counts.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct NoOptions {};

QString parseStatus(const QStringList& args, NoOptions&)
{
    if (!args.isEmpty())
        return u"status takes no arguments, not \""_s + args.first() + u"\""_s;
    return {};
}

const CommandRegistration status(Command{
    u"status"_s,
    u"status               print the main window's status bar panels 1 to 10, one per line\n"
    u"                       (an empty line where the window would keep the panel's old text)"_s,
    true,
    parseThenRun<NoOptions>(parseStatus, [](const NoOptions&, CommandContext& context) {
        QString failure;
        const auto texts = productlist::statusPanelTexts(*context.connection, &failure);
        // A placeholder is no count: the panels are not printed as if they were. The
        // first failed statement says why, also when its session went with it: a
        // session given up after --timeout leaves the connection without a reason.
        if (!failure.isEmpty())
            return fail(DatabaseError, u"status: "_s + failure);
        // Lost before any statement could fail, the placeholders would only say that
        // the server went away.
        if (!context.connection->isConnected())
            return fail(DatabaseError, shell::notConnectedText(context.connection->errorText()));
        for (const std::optional<QString>& text : texts)
            printLine(stdout, text.value_or(QString()));
        return int(Success);
    }),
});

} // namespace

} // namespace cli
