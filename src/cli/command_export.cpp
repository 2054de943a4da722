#include <algorithm>
#include <cstdio>

#include <unistd.h>

#include <QElapsedTimer>
#include <QSet>

#include "cli/command.h"
#include "cli/list_options.h"
#include "cli/missing_translations.h"
#include "export/export_driver.h"
#include "export/export_texts.h"
#include "model/listing.h"
#include "model/marker_texts.h"
#include "shell/app_state.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct ExportArguments {
    exporting::ExportCommand command = exporting::ExportCommand::Marked;
    QStringList sites{u"hu"_s, u"sk"_s}; // the menu's initial ticks
    bool withSheet = true;
    bool withoutSheet = true;
    QString out;
    bool deleteMarkers = false;
    QSet<exporting::FileKind> files{exporting::FileKind::Products};
    ListOptions listing;
};

// The file kinds --files takes.
const QList<std::pair<QString, exporting::FileKind>>& fileKinds()
{
    static const QList<std::pair<QString, exporting::FileKind>> kinds{
        {u"products"_s, exporting::FileKind::Products},
        {u"custom-fields"_s, exporting::FileKind::CustomFields},
        {u"related"_s, exporting::FileKind::RelatedProducts},
    };
    return kinds;
}

QString parseFiles(const QString& value, QSet<exporting::FileKind>& files)
{
    QStringList names;
    for (const auto& kind : fileKinds())
        names.append(kind.first);
    files.clear();
    for (const QString& name : value.split(u',', Qt::SkipEmptyParts)) {
        const auto found = std::find_if(fileKinds().cbegin(), fileKinds().cend(),
                                        [&name](const auto& kind) { return kind.first == name; });
        if (found == fileKinds().cend())
            return u"--files takes "_s + names.join(u", "_s) + u", not \""_s + name + u"\""_s;
        files.insert(found->second);
    }
    if (files.isEmpty())
        return u"--files needs at least one of "_s + names.join(u", "_s);
    return {};
}

QString parseExport(const QStringList& args, ExportArguments& parsed)
{
    if (args.isEmpty())
        return u"export needs marked, listed or all"_s;
    const QString what = args.first();
    if (what == u"marked"_s)
        parsed.command = exporting::ExportCommand::Marked;
    else if (what == u"listed"_s)
        parsed.command = exporting::ExportCommand::Listed;
    else if (what == u"all"_s)
        parsed.command = exporting::ExportCommand::All;
    else
        return u"export needs marked, listed or all, not \""_s + what + u"\""_s;
    QStringList rest;
    bool sheetGiven = false;
    for (int i = 1; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--sites"_s, &value)) {
            parsed.sites.clear();
            for (const QString& site : value.toLower().split(u',', Qt::SkipEmptyParts)) {
                if (site != u"hu"_s && site != u"sk"_s && site != u"cz"_s)
                    return u"--sites takes hu, sk and cz, not \""_s + site + u"\""_s;
                if (!parsed.sites.contains(site))
                    parsed.sites.append(site);
            }
            if (parsed.sites.isEmpty())
                return u"--sites needs at least one of hu, sk, cz"_s;
        } else if (takeValue(args, i, u"--sheet"_s, &value)) {
            if (value != u"yes"_s && value != u"no"_s && value != u"both"_s)
                return u"--sheet needs yes, no or both, not \""_s + value + u"\""_s;
            parsed.withSheet = value != u"no"_s;
            parsed.withoutSheet = value != u"yes"_s;
            sheetGiven = true;
        } else if (takeValue(args, i, u"--files"_s, &value)) {
            if (QString error = parseFiles(value, parsed.files); !error.isEmpty())
                return error;
        } else if (takeValue(args, i, u"--out"_s, &value)) {
            if (value.isEmpty())
                return u"--out needs a directory"_s;
            parsed.out = value;
        } else if (args.at(i) == u"--delete-markers"_s) {
            parsed.deleteMarkers = true;
        } else {
            rest.append(args.at(i));
        }
    }
    if (!rest.isEmpty()) {
        if (parsed.command != exporting::ExportCommand::Listed)
            return u"unknown export argument \""_s + rest.first() + u"\" (list options go with listed)"_s;
        if (QString error = parseListing(rest, parsed.listing); !error.isEmpty())
            return error;
    }
    // Only the marked export splits by data sheet.
    if (sheetGiven && parsed.command != exporting::ExportCommand::Marked)
        return u"--sheet goes with marked only"_s;
    return {};
}

// A one-line bar on a terminal; nothing when standard error is not one.
class TerminalBar final : public shell::Progress {
public:
    explicit TerminalBar(bool shown) : m_shown(shown) {}
    ~TerminalBar() override
    {
        if (m_shown && m_drawn)
            std::fputs("\n", stderr);
    }
    void setCaption(const QString& caption) override
    {
        m_caption = caption;
        draw();
    }
    void setRange(int, int) override {}
    void setValue(int value) override { m_value = value; }
    void log(const QString&) override {}

private:
    void draw()
    {
        // A few redraws a second are plenty.
        if (!m_shown || (m_timer.isValid() && m_timer.elapsed() < 200))
            return;
        m_timer.start();
        const int filled = m_value * 30 / 100;
        const QString bar = u'[' + QString(filled, u'#') + QString(30 - filled, u' ') + u"] "_s;
        std::fprintf(stderr, "\r%s%s\x1b[K", bar.toUtf8().constData(), m_caption.toUtf8().constData());
        std::fflush(stderr);
        m_drawn = true;
    }

    bool m_shown;
    bool m_drawn = false;
    int m_value = 0;
    QString m_caption;
    QElapsedTimer m_timer;
};

// The terminal, with the command line's own answers: the marker question is answered
// by --delete-markers, and progress is a bar.
class ExportTerminal final : public shell::ForwardingInteraction {
public:
    using ForwardingInteraction::ForwardingInteraction;

    bool confirm(const QString& text) override
    {
        if (text.startsWith(productlist::texts::confirmDeleteAMarkersAfterExport)) {
            if (text.size() > productlist::texts::confirmDeleteAMarkersAfterExport.size())
                inner().message(text.mid(productlist::texts::confirmDeleteAMarkersAfterExport.size()).trimmed());
            return true;
        }
        return inner().confirm(text);
    }
    std::unique_ptr<shell::Progress> progress(const QString&) override
    {
        return std::make_unique<TerminalBar>(isatty(fileno(stderr)) != 0);
    }
    void pump() override {}
};

int runExport(const ExportArguments& arguments, CommandContext& context)
{
    exporting::ExportRequest request;
    request.command = arguments.command;
    request.withSheet = arguments.withSheet;
    request.withoutSheet = arguments.withoutSheet;
    if (arguments.command == exporting::ExportCommand::Listed) {
        QString sql;
        if (const std::optional<int> failed = listingStatement(arguments.listing, context, sql))
            return *failed;
        QString error;
        const std::optional<QStringList> ids = productlist::listedIds(*context.connection, sql, &error);
        if (!ids)
            return fail(DatabaseError, error + u" ("_s + sql + u")"_s);
        request.listedIds = *ids;
    }

    exporting::ExportOptions options;
    options.hu = arguments.sites.contains(u"hu"_s);
    options.sk = arguments.sites.contains(u"sk"_s);
    options.cz = arguments.sites.contains(u"cz"_s);
    options.deleteMarkers = arguments.deleteMarkers;
    options.products = arguments.files.contains(exporting::FileKind::Products);
    options.relatedProducts = arguments.files.contains(exporting::FileKind::RelatedProducts);
    options.customFields = arguments.files.contains(exporting::FileKind::CustomFields);
    options.filters = arguments.files.contains(exporting::FileKind::Filters);
    const QString root =
        arguments.out.isEmpty() ? shell::appState().applicationpath + u"export"_s : arguments.out;

    ExportTerminal io(*context.io);
    exporting::ExportDriver driver(*context.connection, io, options, root);
    driver.setSiteStarted([](const QString& site) { printLine(stderr, u"Site "_s + site.toUpper() + u':'); });
    std::unique_ptr<MissingTranslationCollector> collector;
    driver.setReaderWrapper([&](model::CatalogueReader& loaded) -> model::CatalogueReader& {
        collector = std::make_unique<MissingTranslationCollector>(loaded, *context.io);
        return *collector;
    });
    // Files with holes where phrases belong are not written at all.
    driver.setBeforeCommit([&] { return !collector || collector->missing().isEmpty(); });

    exporting::ExportOutcome outcome;
    try {
        outcome = driver.run(request);
    } catch (const shell::InteractionUnavailable&) {
        std::fputs("\n", stderr);
        if (collector)
            collector->report();
        return int(MissingTranslation);
    }
    if (outcome.stopped && collector)
        return collector->report().value_or(int(MissingTranslation));
    if (outcome.grandoOnly > 0)
        printLine(stderr, QString::number(outcome.grandoOnly)
                              + u" product(s) left out: their serial (AKC) keeps them for the Grando feed only"_s);
    for (const QString& problem : outcome.report.problems)
        printLine(stderr, problem);
    for (const QString& path : outcome.written)
        printLine(stdout, path);
    if (!outcome.failure.isEmpty())
        return int(DatabaseError); // told: nothing was written
    if (!outcome.started)
        return context.io->statementFailed() ? int(DatabaseError) : fail(UsageError, u"nothing was exported"_s);
    if (!outcome.filesOk)
        return fail(SomeLinesFailed, u"the export files were not written"_s);
    if (context.io->statementFailed() || outcome.markerErrors > 0)
        return int(DatabaseError);
    if (!outcome.report.failedIds.isEmpty())
        return int(SomeLinesFailed);
    if (outcome.written.isEmpty())
        return fail(UsageError, u"nothing was exported"_s);
    return int(Success);
}

const CommandRegistration exportCommand(Command{
    u"export"_s,
    u"export marked|listed|all [--sites hu,sk,cz] [--sheet yes|no|both] [--files KIND,...] [--out DIR]\n"
    u"       [--delete-markers] [list options]\n"
    u"                       write the shops' products.csv and pictures01..04.csv per site (marked: the\n"
    u"                       B set, split by data sheet; listed: the rows `list` prints with the same\n"
    u"                       options; all: every product); sites hu,sk by default, files under\n"
    u"                       DIR/<site>/ (default: export/ beside the program); exit 0 only when every\n"
    u"                       file was written; without a terminal a missing translation writes nothing,\n"
    u"                       lists every missing phrase and exits 3; --files: products (default),\n"
    u"                       custom-fields (custom_fields.csv), related (related_products.csv), written\n"
    u"                       for the sites and lists the export menu gives them"_s,
    true,
    parseThenRun<ExportArguments>(parseExport, runExport),
});

} // namespace

} // namespace cli
