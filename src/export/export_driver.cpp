#include "export/export_driver.h"

#include <algorithm>
#include <list>
#include <vector>
#include <optional>
#include <utility>

#include <QDir>
#include <QHash>
#include <QSet>

#include "categories/category_reader.h"
#include "export/export_files.h"
#include "export/export_format.h"
#include "export/generation_threads.h"
#include "export/export_texts.h"
#include "export/product_exporter.h"
#include "model/catalogue_reader.h"
#include "model/caching_catalogue_reader.h"
#include "model/markers.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// Leaves the run from wherever it is when it is cancelled; its files go as its
// ExportFiles does. No std::exception: nothing on the way mistakes it for a fault.
struct RunCancelled {};

// Passes everything on and counts the failed statements, so that a product whose
// generation met one keeps its A marker. A statement that fails for every product is
// shown once; the repeats of each kind are counted and told at the end of the run.
// Every turn of the run's own thread passes through pump(): there a cancel is taken.
class CountingInteraction final : public shell::ForwardingInteraction {
public:
    using ForwardingInteraction::ForwardingInteraction;
    int failures() const { return m_failures; }

    void setCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    // The files are going into place: from here on the run goes to its end.
    void stopCancelling() { m_cancelled = nullptr; }
    void leaveIfCancelled() const
    {
        if (m_cancelled && m_cancelled())
            throw RunCancelled{};
    }

    void pump() override
    {
        ForwardingInteraction::pump(); // a window's Cancel is pressed in here
        leaveIfCancelled();
    }

    void queryError(const QString& sql, const QString& serverMessage) override
    {
        ++m_failures;
        const QString kind = statementKind(sql);
        if (int& count = m_repeats[kind]; count++ == 0) {
            m_kinds.append(kind);
            ForwardingInteraction::queryError(sql, serverMessage);
        }
    }

    // One line per kind of statement that failed more than once.
    QStringList repeats() const
    {
        QStringList lines;
        for (const QString& kind : m_kinds) {
            const int count = m_repeats.value(kind);
            if (count > 1)
                lines.append(u"Failed "_s + QString::number(count) + u" times: "_s + kind);
        }
        return lines;
    }

private:
    int m_failures = 0;
    QStringList m_kinds; // in the order first met
    QHash<QString, int> m_repeats;
    std::function<bool()> m_cancelled;
};

// The ids of a statement's first column; nullopt when it failed (reported).
std::optional<QStringList> readIds(shell::Interaction& io, shell::Connection& connection, const QString& sql)
{
    shell::Query query(connection);
    if (!shell::RunQuery(io, query, sql))
        return std::nullopt;
    QStringList ids;
    while (query.next())
        ids.append(query.text(0));
    return ids;
}

QStringList splitBySheet(model::CatalogueReader& reader, const QStringList& ids, const QString& language,
                         bool wantSheet, QString* report)
{
    QStringList result;
    QString text;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        model::enterProductWindow(reader, ids, i);
        const QString& id = ids.at(i);
        reader.interaction().pump();
        if (HasAdatlap(reader, id) == wantSheet) {
            result.append(id);
            continue;
        }
        text += id + u'|';
        if (!GetShort(reader, id, language).isEmpty() && !GetLong(reader, id, language).isEmpty())
            result.append(id);
    }
    if (report)
        *report = text;
    return result;
}

// The ids of all that are not in kept, in their order.
QStringList missingFrom(const QStringList& all, const QStringList& kept)
{
    const QSet<QString> in(kept.cbegin(), kept.cend());
    QStringList result;
    for (const QString& id : all) {
        if (!in.contains(id))
            result.append(id);
    }
    return result;
}

} // namespace

QString statementKind(const QString& sql)
{
    QString kind;
    kind.reserve(sql.size());
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quoted) {
            kind.append(c);
            if (c == u'\'') {
                quoted = true;
                kind.append(u"?'"_s);
            }
            continue;
        }
        if (c == u'\\') {
            ++i; // the escaped character
        } else if (c == u'\'') {
            if (i + 1 < sql.size() && sql.at(i + 1) == u'\'')
                ++i; // a doubled quote
            else
                quoted = false;
        }
    }
    return kind;
}

QStringList ExportOptions::sites() const
{
    QStringList result;
    if (hu)
        result.append(shell::Site::hu.code());
    if (sk)
        result.append(shell::Site::sk.code());
    if (cz)
        result.append(shell::Site::cz.code());
    return result;
}

bool ExportOptions::anyHuFeed() const
{
    const QList<FileKind> huFeeds = feedsOf(shell::Site::hu.code());
    return std::any_of(huFeeds.cbegin(), huFeeds.cend(), [this](FileKind kind) { return feeds.contains(kind); });
}

QStringList FilterIDList(model::CatalogueReader& reader, const QStringList& ids, const QString& language,
                         QString* report)
{
    return splitBySheet(reader, ids, language, true, report);
}

QStringList FilterIDList2(model::CatalogueReader& reader, const QStringList& ids, const QString& language,
                          QString* report)
{
    return splitBySheet(reader, ids, language, false, report);
}

QStringList distinctIds(const QStringList& ids)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            result.append(id);
        }
    }
    return result;
}

ExportDriver::ExportDriver(shell::Connection& connection, shell::Interaction& io, ExportOptions options,
                           QString exportRoot, const ExporterRegistry& registry)
    : m_connection(connection), m_io(io), m_options(std::move(options)), m_root(std::move(exportRoot)),
      m_registry(registry), m_helpers(GenerationThreads::defaultHelpers())
{
}

// One run's state; nothing of it outlives the run.
class ExportDriver::Run {
public:
    Run(ExportDriver& driver, CountingInteraction& io, model::CatalogueReader& reader,
        categories::CategoryReader& categories, GenerationThreads& threads, ExportOutcome& outcome)
        : m_driver(driver), m_io(io), m_reader(reader), m_threads(threads),
          m_sources{reader, categories, driver.m_options.description,
                    driver.m_options.sk || driver.m_options.cz},
          m_files(driver.m_root), m_outcome(outcome)
    {
    }

    enum class Lists { Ready, Nothing, Failed };
    // The lists of the command: Nothing when there is nothing to export (told), Failed
    // when one could not be read (reported).
    Lists collect(const ExportRequest& request);
    void exportSites(const ExportRequest& request);
    bool commit();
    void deleteMarkers();

private:
    const ExportOptions& options() const { return m_driver.m_options; }
    // A file of the site in hand to be written from a list: planned while the site's
    // lists are made, written together by runPlan().
    struct Step {
        FileKind kind;
        QStringList ids;
        bool adatlap = true;
        textgen::DescriptionOptions description;
    };
    void runExporter(FileKind kind, const QStringList& ids, bool adatlap = true,
                     std::optional<bool> toggleScript = std::nullopt);
    // Every file made a product at a time goes into one pass with the others of the same
    // list, where the first of them stands: each product's shared texts are made once.
    void runPlan(const QString& language);
    void noteRan(FileKind kind, const QString& language, const Step& step);
    bool enabled(FileKind kind) const;
    // Ticked and offered: the run would write it when the command has a list for it.
    bool wanted(FileKind kind) const { return enabled(kind) && m_driver.m_registry.offers(kind); }
    // The summary of the site in hand: what a file got, what the split kept out.
    SiteSummary& siteSummary() { return m_outcome.sites.last(); }
    void noteSet(const QString& language, const QString& file, qsizetype offered);
    void noteLeftOut(bool adatlap, const QStringList& kept, const QString& reason);
    void noteFilesNotWritten();

    ExportDriver& m_driver;
    CountingInteraction& m_io;
    model::CatalogueReader& m_reader;
    GenerationThreads& m_threads;
    LineSources m_sources;
    ExportFiles m_files;
    ExportOutcome& m_outcome;

    QStringList m_marked;    // Marked: the B set; All: the A set (for the markers and CZ filters)
    // The A markers as the run read them (a_id, product id): only these are removed
    // after the run, never one set while it went on.
    QList<std::pair<QString, QString>> m_aMarkers;
    QStringList m_full;      // every product, newest first (feeds; All)
    QStringList m_listed;
    QStringList m_published;
    QList<Step> m_plan;          // the site in hand's files, in their order
    QSet<FileKind> m_ranForSite; // exporters run for the site in hand
    QSet<FileKind> m_ran;        // exporters run for any site
};

bool ExportDriver::Run::enabled(FileKind kind) const
{
    switch (kind) {
    case FileKind::Products:
        return options().products;
    case FileKind::RelatedProducts:
        return options().relatedProducts;
    case FileKind::CustomFields:
        return options().customFields;
    case FileKind::Filters:
        return options().filters;
    default:
        return options().feeds.contains(kind);
    }
}

void ExportDriver::Run::runExporter(FileKind kind, const QStringList& ids, bool adatlap,
                                    std::optional<bool> toggleScript)
{
    if (!enabled(kind) || !m_driver.m_registry.offers(kind))
        return; // not offered: its option cannot be ticked
    Step step{kind, ids, adatlap, options().description};
    if (toggleScript)
        step.description.toggleScript = *toggleScript;
    m_plan.append(std::move(step));
}

void ExportDriver::Run::runPlan(const QString& language)
{
    const auto jobOf = [&](const Step& step) {
        ExportJob job{language, step.ids, step.adatlap, m_sources, m_files, m_outcome.report, m_io,
                      m_driver.m_connection.settings().server, [this] { return m_io.failures(); }, &m_threads,
                      options().converter};
        job.description = step.description;
        return job;
    };
    QList<bool> done(m_plan.size(), false);
    for (qsizetype i = 0; i < m_plan.size(); ++i) {
        if (done.at(i))
            continue;
        const Step& step = m_plan.at(i);
        Exporter* exporter = m_driver.m_registry.find(step.kind);
        if (!exporter->joinsPasses()) {
            ExportJob job = jobOf(step);
            exporter->run(job);
            noteRan(step.kind, language, step);
            continue;
        }
        // The pass's jobs stay where they are while their parts refer to them.
        std::list<ExportJob> jobs;
        std::vector<PassPart> parts;
        QList<qsizetype> members;
        for (qsizetype j = i; j < m_plan.size(); ++j) {
            const Step& other = m_plan.at(j);
            Exporter* joining = m_driver.m_registry.find(other.kind);
            if (done.at(j) || !joining->joinsPasses() || (j > i && other.ids != step.ids))
                continue;
            done[j] = true;
            members.append(j);
            ExportJob& job = jobs.emplace_back(jobOf(other));
            if (std::unique_ptr<KindPass> pass = joining->startPass(job))
                parts.push_back({std::move(pass), other.description});
        }
        runPass(jobs.front(), parts);
        parts.clear(); // each file's end is written in finish(); its window closes here
        m_files.startWritingOut(); // the pass's files are whole: the disk may take them now
        for (const qsizetype j : std::as_const(members))
            noteRan(m_plan.at(j).kind, language, m_plan.at(j));
    }
    m_plan.clear();
}

void ExportDriver::Run::noteRan(FileKind kind, const QString& language, const Step& step)
{
    m_ranForSite.insert(kind);
    m_ran.insert(kind);
    switch (kind) {
    case FileKind::Products:
        noteSet(language, ProductFilesExporter::fileNames(step.adatlap).at(0), step.ids.size());
        break;
    case FileKind::RelatedProducts:
    case FileKind::CustomFields:
        noteSet(language, fileKind(kind).file, step.ids.size());
        break;
    default:
        break;
    }
}

void ExportDriver::Run::noteSet(const QString& language, const QString& file, qsizetype offered)
{
    // Each file of a site is written by one step.
    siteSummary().sets.append(SetSummary{file, offered, m_files.lineCount(language, file)});
}

void ExportDriver::Run::noteLeftOut(bool adatlap, const QStringList& kept, const QString& reason)
{
    if (!enabled(FileKind::Products))
        return;
    const QStringList out = missingFrom(m_marked, kept);
    if (!out.isEmpty())
        siteSummary().leftOut.append(LeftOut{ProductFilesExporter::fileNames(adatlap).at(0), reason, out});
}

// Ticked files a command writes for some sites only: said, so that no file is missing
// without a word.
void ExportDriver::Run::noteFilesNotWritten()
{
    if (wanted(FileKind::RelatedProducts) && !m_ranForSite.contains(FileKind::RelatedProducts))
        siteSummary().notes.append(texts::relatedOnlyForMarked);
    if (wanted(FileKind::CustomFields) && !m_ranForSite.contains(FileKind::CustomFields))
        siteSummary().notes.append(texts::customFieldsOnlyForHu);
}

ExportDriver::Run::Lists ExportDriver::Run::collect(const ExportRequest& request)
{
    shell::Connection& connection = m_driver.m_connection;
    const auto read = [&](const QString& sql, QStringList& into) {
        std::optional<QStringList> ids = readIds(m_io, connection, sql);
        if (ids)
            into = std::move(*ids);
        return ids.has_value();
    };
    const QString allIds = u"SELECT id FROM laptop_adatbazis ORDER BY id DESC;"_s;
    const bool needAMarkers = request.command == ExportCommand::All
        || (request.command == ExportCommand::Marked && options().deleteMarkers);
    if (needAMarkers) {
        shell::Query query(connection);
        if (!shell::RunQuery(m_io, query, u"SELECT a_id, a_product_id FROM a_betu ORDER BY a_id ASC;"_s))
            return Lists::Failed;
        while (query.next())
            m_aMarkers.append({query.text(0), query.text(1)});
    }
    switch (request.command) {
    case ExportCommand::Marked: {
        if (options().anyFeed() && !read(allIds, m_full))
            return Lists::Failed;
        QStringList marked;
        if (!read(u"SELECT a_product_id FROM b_betu ORDER BY a_id ASC;"_s, marked))
            return Lists::Failed;
        // Markers of products that are gone (deleted, or replaced by an import) would
        // give lines without a name or a price: left out and told.
        QStringList gone;
        if (!read(u"SELECT DISTINCT b.a_product_id FROM b_betu b LEFT JOIN laptop_adatbazis l "
                  u"ON l.id = b.a_product_id WHERE l.id IS NULL;"_s,
                  gone))
            return Lists::Failed;
        if (!gone.isEmpty()) {
            const QSet<QString> missing(gone.cbegin(), gone.cend());
            marked.removeIf([&missing](const QString& id) { return missing.contains(id); });
            for (const QString& id : std::as_const(gone))
                m_outcome.report.failedIds.insert(id);
            m_outcome.report.problems.append(texts::markedWithoutProduct(gone));
        }
        m_marked = withoutGrandoOnly(m_reader, distinctIds(marked));
        m_outcome.grandoOnly = distinctIds(marked).size() - m_marked.size();
        if (m_marked.isEmpty()) {
            m_io.message(texts::noMarkedProduct);
            return Lists::Nothing;
        }
        return Lists::Ready;
    }
    case ExportCommand::Listed:
        m_listed = withoutGrandoOnly(m_reader, request.listedIds);
        m_outcome.grandoOnly = request.listedIds.size() - m_listed.size();
        if (options().anyHuFeed()
            && !read(u"SELECT id FROM laptop_adatbazis WHERE published='1' ORDER BY id DESC;"_s, m_published))
            return Lists::Failed;
        if (m_listed.isEmpty()) {
            m_io.message(texts::nothingToExport);
            return Lists::Nothing;
        }
        return Lists::Ready;
    case ExportCommand::All: {
        if (!read(allIds, m_full))
            return Lists::Failed;
        QStringList marked;
        for (const auto& marker : std::as_const(m_aMarkers))
            marked.append(marker.second);
        m_marked = withoutGrandoOnly(m_reader, distinctIds(marked));
        if (m_full.isEmpty()) {
            m_io.message(texts::nothingToExport);
            return Lists::Nothing;
        }
        // The A set only feeds the CZ filters and the marker removal.
        if (m_marked.isEmpty() && ((options().cz && options().filters) || options().deleteMarkers))
            m_io.message(texts::noAMarkerForAll);
        return Lists::Ready;
    }
    }
    return Lists::Nothing;
}

void ExportDriver::Run::exportSites(const ExportRequest& request)
{
    for (const QString& site : options().sites()) {
        if (m_driver.m_siteStarted)
            m_driver.m_siteStarted(site);
        SiteSummary begun;
        begun.language = site;
        begun.folder = m_files.directoryOf(site);
        m_outcome.sites.append(begun);
        m_ranForSite.clear();
        switch (request.command) {
        case ExportCommand::Marked: {
            // The split's lists and counts go into the summary at the end, not a
            // message box each per site.
            QString report;
            const QStringList sheet = FilterIDList(m_reader, m_marked, site, &report);
            m_outcome.report.sheetReports.append(report);
            siteSummary().sheetLists.append(u"marked, without a data sheet: "_s + report);
            const QStringList fullSheet = FilterIDList(m_reader, m_full, site, &report);
            m_outcome.report.sheetReports.append(report);
            if (!m_full.isEmpty())
                siteSummary().sheetLists.append(u"every product, without a data sheet: "_s + report);
            const QStringList noSheet = FilterIDList2(m_reader, m_marked, site, &report);
            m_outcome.report.sheetReports.append(report);
            siteSummary().sheetLists.append(u"marked, with a data sheet: "_s + report);
            siteSummary().counts = u"Original List (lista): "_s + QString::number(m_marked.size())
                + u"\rFiltered List (lista): "_s + QString::number(sheet.size())
                + u"\r\rFiltered List (No Adatlap): "_s + QString::number(noSheet.size())
                + u"\r\rOriginal List (full_list): "_s + QString::number(m_full.size())
                + u"\rFiltered List (full_list): "_s + QString::number(fullSheet.size());
            if (request.withSheet) {
                noteLeftOut(true, sheet, texts::noSheetNorTexts);
                runExporter(FileKind::Products, sheet, true);
            }
            if (request.withoutSheet) {
                noteLeftOut(false, noSheet, texts::sheetButNotTexts);
                runExporter(FileKind::Products, noSheet, false);
            }
            runExporter(FileKind::RelatedProducts, sheet);
            if (site == shell::Site::hu.code())
                runExporter(FileKind::CustomFields, sheet);
            runExporter(FileKind::Filters, sheet);
            for (const FileKind feed : feedsOf(site))
                runExporter(feed, fullSheet);
            break;
        }
        case ExportCommand::Listed: {
            runExporter(FileKind::Products, m_listed, true);
            runExporter(FileKind::CustomFields, m_listed);
            runExporter(FileKind::Filters, m_listed);
            // The feeds set the description's toggle script for themselves: one that
            // does not writes the form the feed before it set.
            std::optional<bool> toggle;
            for (const FileKind feed : feedsOf(site)) {
                const FileKindInfo& info = fileKind(feed);
                if (info.listedToggleScript && enabled(feed))
                    toggle = info.listedToggleScript;
                // Heureka lists the AKC products too, with the shop's address as their page.
                runExporter(feed, info.listed == ListedFeedList::Published ? m_published : request.listedIds, true,
                            toggle);
            }
            break;
        }
        case ExportCommand::All: {
            if (site == shell::Site::cz.code()) {
                runExporter(FileKind::Products, m_full, true);
                runExporter(FileKind::Filters, m_marked);
                break;
            }
            runExporter(FileKind::Products, m_full, true);
            if (site == shell::Site::hu.code())
                runExporter(FileKind::CustomFields, m_full);
            runExporter(FileKind::Filters, m_full);
            for (const FileKind feed : feedsOf(site))
                runExporter(feed, m_full);
            break;
        }
        }
        runPlan(site);
        noteFilesNotWritten();
    }
    // The feeds go with their shop's site.
    for (const FileKindInfo& info : fileKinds()) {
        if (info.feed && wanted(info.kind) && !m_ran.contains(info.kind))
            m_outcome.notes.append(feedWithoutSiteNote(info.kind));
    }
}

bool ExportDriver::Run::commit()
{
    m_io.leaveIfCancelled(); // pressed during the last product
    if (m_driver.m_beforeCommit && !m_driver.m_beforeCommit()) {
        m_files.discard();
        m_outcome.stopped = true;
        return false;
    }
    // While another run's set goes in, this one waits, says so once, keeps the window
    // going and may still be cancelled: nothing of it is staged yet.
    m_files.setWhileWaiting([this, told = false]() mutable {
        if (!told && m_driver.m_waiting)
            m_driver.m_waiting();
        told = true;
        m_io.pump();
    });
    m_files.setKeepReplaced(comparesChanges);
    m_outcome.filesOk = m_files.commit();
    m_io.stopCancelling(); // files may be in place: the converter and the markers follow
    m_outcome.written = m_files.written();
    m_outcome.fileErrors = m_files.errors();
    if (!m_outcome.fileErrors.isEmpty())
        m_io.message(u"The export files were not written; the previous ones are kept:\r"_s
                     + GenerateOutputMessageFromList(m_outcome.fileErrors));
    QStringList& feedFailures = m_outcome.report.feedFailures;
    if (!m_files.checkFailures().isEmpty()) {
        feedFailures.append(m_files.checkFailures());
        m_io.message(texts::feedCheckFailed + GenerateOutputMessageFromList(m_files.checkFailures()));
    }
    if (m_outcome.filesOk) {
        const qsizetype before = feedFailures.size();
        m_files.runPlacedSteps();
        if (feedFailures.size() > before)
            m_io.message(GenerateOutputMessageFromList(feedFailures.mid(before)));
        m_outcome.changes = compareRunFiles(m_files.takeReplaced(), m_driver.m_root, options().sites(), m_io,
                                             options().keepChanges);
    }
    return m_outcome.filesOk;
}

void ExportDriver::Run::deleteMarkers()
{
    if (!options().deleteMarkers || m_marked.isEmpty())
        return;
    QStringList exported;
    QStringList kept;
    for (const QString& id : m_marked)
        (m_outcome.report.failedIds.contains(id) ? kept : exported).append(id);
    QString note;
    if (!kept.isEmpty())
        note = QString::number(kept.size()) + u" marker(s) are kept, their products were not exported without "
                                              u"an error: "_s + kept.join(u", "_s);
    if (exported.isEmpty()) {
        m_io.message(note);
        return;
    }
    const QSet<QString> done(exported.cbegin(), exported.cend());
    QStringList markerIds;
    for (const auto& [markerId, productId] : std::as_const(m_aMarkers)) {
        if (done.contains(productId))
            markerIds.append(markerId);
    }
    shell::Query query(m_driver.m_connection);
    m_outcome.markerErrors = model::Delete_A_Markers(m_io, query, markerIds, QString(), note);
}

ExportOutcome ExportDriver::run(const ExportRequest& request)
{
    ExportOutcome outcome;
    CountingInteraction io(m_io);
    io.setCancelCheck(m_cancelled);
    const auto stop = [&](const QString& why) {
        const QStringList repeats = io.repeats();
        outcome.failure = repeats.isEmpty() ? why : why + u"\r"_s + repeats.join(u"\r"_s);
        io.message(outcome.failure);
        return outcome;
    };
    try {
        // A run cut short while its files went into place is finished first.
        QStringList recoveryErrors;
        const QStringList placed = ExportFiles::recover(m_root, &recoveryErrors);
        if (!placed.isEmpty())
            io.message(texts::interruptedSetFinished + placed.join(u", "_s));
        if (!recoveryErrors.isEmpty())
            return stop(u"The export folder cannot be used: "_s + recoveryErrors.join(u"; "_s));

        // Everything the generators ask is read here, a statement or two per table.
        model::CachingCatalogueReader caching(m_connection, io);
        categories::CachedCategoryReader categories(m_connection, io);
        // Files made from a catalogue that could not be read would replace good ones
        // with holes: nothing is generated then.
        const bool windowsChosen = caching.holdProductsInWindows(m_wholeLimit, m_window);
        categories.holdAssignmentsInWindows(caching.productWindow());
        if (!windowsChosen || !caching.loadDictionary() || !caching.loadProducts() || !caching.loadPricing()
            || !caching.loadDescriptionTables() || !caching.loadExportTables() || !categories.load()
            || ((m_options.relatedProducts || m_options.customFields) && !caching.loadSideFileTables())
            || io.failures() > 0)
            return stop(texts::readFailed);
        io.leaveIfCancelled(); // the reads take a while on a big catalogue
        model::CatalogueReader& reader = m_wrap ? m_wrap(caching) : caching;
        GenerationThreads threads(caching, categories, m_helpers);

        Run run(*this, io, reader, categories, threads, outcome);
        switch (run.collect(request)) {
        case Run::Lists::Failed:
            return stop(texts::readFailed);
        case Run::Lists::Nothing:
            return outcome;
        case Run::Lists::Ready:
            break;
        }
        outcome.started = true;
        run.exportSites(request);
        outcome.regenerated = threads.regenerated();
        if (io.failures() > 0)
            return stop(texts::statementsFailed);
        if (run.commit())
            run.deleteMarkers();
        return outcome;
    } catch (const RunCancelled&) {
        // The run's files went with it on the way out; every previous file is in place.
        outcome.cancelled = true;
        io.message(texts::cancelled);
        return outcome;
    } catch (const shell::InteractionUnavailable&) {
        throw; // the caller's to handle: a question nobody can answer
    } catch (const std::exception& error) {
        return stop(texts::stoppedByError + QString::fromLocal8Bit(error.what()));
    }
}

} // namespace exporting
