/*
 * Registers check-feed, which needs no database. It takes one file path, tells the feed's kind
 * from its root element and runs the export's own checks on it, printing any problems to stderr.
 */
#include <QFile>

#include "cli/command.h"
#include "export/feed_check.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct CheckFeedArguments {
    QString file;
};

QString parseCheckFeed(const QStringList& args, CheckFeedArguments& parsed)
{
    // Only arguments starting with "--" count as options; anything else, a single dash included,
    // is taken as the path, and a second path is refused.
    for (const QString& arg : args) {
        if (arg.startsWith(u"--"_s))
            return u"check-feed: unknown option "_s + arg;
        if (!parsed.file.isEmpty())
            return u"check-feed: one feed file expected"_s;
        parsed.file = arg;
    }
    if (parsed.file.isEmpty())
        return u"check-feed: the feed file (FILE) expected"_s;
    return {};
}

QString knownFeeds()
{
    QStringList known;
    for (const exporting::XmlFeedKind& kind : exporting::xmlFeedKinds())
        known.append(kind.root + u" ("_s + kind.title + u')');
    return known.join(u", "_s);
}

// The feed's kind is told by its root element; the file is checked as the export checks
// the feed it writes, schema and all.
int runCheckFeed(const CheckFeedArguments& arguments, CommandContext&)
{
    const QString& path = arguments.file;
    QFile file(path);
    // The file is opened only to test that it can be read; the checks below are given the path,
    // not this handle.
    if (!file.open(QIODevice::ReadOnly))
        return fail(DatabaseError, u"check-feed: "_s + path + u" cannot be read: "_s + file.errorString());
    file.close();
    QString why;
    const QString root = exporting::xmlRootElement(path, &why);
    const exporting::XmlFeedKind* kind = exporting::xmlFeedKindByRoot(root);
    // If no root could be read, why explains the failure; otherwise the unknown root is named.
    // Either way, the list knownFeeds builds from every kind's root and title follows.
    if (!kind)
        return fail(UsageError, path + u": unknown feed ("_s + (root.isEmpty() ? why : u"root element "_s + root)
                                    + u"; known roots: "_s + knownFeeds() + u')');
    qsizetype items = 0;
    // items receives the number of items found, which the success line shows.
    const QStringList problems = exporting::checkXmlFeed(path, path, kind->shape, &items);
    if (!problems.isEmpty()) {
        for (const QString& problem : problems)
            printLine(stderr, problem);
        // Each problem goes on its own stderr line before the summary, and the exit code is 4.
        return fail(SomeLinesFailed, path + u": not valid ("_s + kind->title + u')');
    }
    printLine(stdout, path + u": valid ("_s + kind->title + u", "_s + QString::number(items)
                          + (items == 1 ? u" item)"_s : u" items)"_s));
    return Success;
}

const CommandRegistration checkFeed(Command{
    u"check-feed"_s,
    u"check-feed FILE\n"
    u"                       check an XML feed (made here or elsewhere) as the export checks its own:\n"
    u"                       told by its root element (SHOP: Heureka SK, products: Grando, termeklista:\n"
    u"                       Árgép), read back and validated against the feed's schema; the problems\n"
    u"                       go to stderr (exit 4), an unknown feed is exit 1"_s,
    false,
    parseThenRun<CheckFeedArguments>(parseCheckFeed, runCheckFeed),
});

} // namespace

} // namespace cli
