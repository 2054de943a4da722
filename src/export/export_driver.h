#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "export/change_list.h"
#include "export/exporter.h"
#include "textgen/description.h"

namespace model {
class CatalogueReader;
}
namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The three export commands: which products go into which files of which site.
namespace exporting {

enum class ExportCommand {
    Marked, // the B set ("Export only products selected With "A"")
    Listed, // the grid's rows
    All,
};

// The export menu's check marks, read when a run starts.
struct ExportOptions {
    bool hu = true;
    bool sk = true;
    bool cz = false;
    bool deleteMarkers = false; // "After Succesfully Export Delete "A" Marker"
    bool products = true;       // the window always writes them; the command line may not
    bool filters = true;
    bool relatedProducts = true;
    bool customFields = false;
    textgen::DescriptionOptions description; // toggle script, modules, blogs
    QSet<FileKind> feeds;                     // the ticked search sites
    QString converter; // the Olcsóbbat workbook's converter; empty: the default beside the program
    // The change list keeps every change, not only the counts per file (they are many on
    // a large first run).
    bool keepChanges = false;

    QStringList sites() const; // ticked sites in the order hu, sk, cz
    bool anyFeed() const { return !feeds.isEmpty(); }
    bool anyHuFeed() const;
};

// A command with its answers: the questions are the window's, the command line's
// options answer them.
struct ExportRequest {
    ExportCommand command = ExportCommand::Marked;
    bool withSheet = true;    // "Export products with adatlap?"
    bool withoutSheet = true; // "Export products without adatlap?"
    QStringList listedIds;    // Listed: the listing's ids in its order
};

// How many products a command's questions concern; a count not known is left out of
// its question.
struct QuestionCounts {
    std::optional<qsizetype> products;     // marked (without Grando-only ones), listed, or all
    std::optional<qsizetype> withSheet;    // marked products with a data sheet
    std::optional<qsizetype> withoutSheet; // marked products without one
};

// Reads the counts on the window's own session, quietly: a failed read only leaves
// the counts out. listedIds: the listing's ids (Listed).
QuestionCounts countQuestionProducts(shell::Connection& connection, ExportCommand command,
                                     const QStringList& listedIds);

// "Export products? (12 products)"; of: "(3 of 12 products)"; the question alone
// without a count.
QString withCount(const QString& question, std::optional<qsizetype> count, std::optional<qsizetype> of = {});

// Asks the command's questions in order, each with the number of products it concerns
// when known; nullopt when the user said No to going on.
std::optional<ExportRequest> askExportQuestions(shell::Interaction& io, ExportCommand command,
                                                const QuestionCounts& counts = {});

// A product file of a site (or related products, custom fields) and the products it got.
struct SetSummary {
    QString file;          // products.csv, no_adatlap_products.csv, related_products.csv, custom_fields.csv
    qsizetype offered = 0; // products handed to it
    qsizetype written = 0; // lines written: the rest were left out on an error (in the problems)
};

// Products the data-sheet split kept out of a product file, and why.
struct LeftOut {
    QString file;
    QString reason;
    QStringList ids;
};

// What one site's part of a run did, for the report at the end.
struct SiteSummary {
    QString language; // hu, sk, cz
    QString folder;   // where its files go
    QList<SetSummary> sets;
    QList<LeftOut> leftOut;
    QStringList notes;      // files ticked but not written for this site, and why
    QString counts;         // the split's counts: "Original List (lista): ..."
    QStringList sheetLists; // the split's reported ids, each after what they are
};

struct ExportOutcome {
    bool started = false;   // lists were read and there was something to export
    // Why the run stopped without writing anything although there was something to
    // do (a failed read, a failed statement, an error); empty otherwise.
    QString failure;
    bool filesOk = false;   // every file of the run was written
    QStringList written;    // paths, in name order
    QStringList fileErrors; // why files were not written
    ExportReport report;
    int markerErrors = 0;   // marker removals that failed
    bool stopped = false;   // the run was stopped before writing (see setBeforeCommit)
    bool cancelled = false; // the user stopped it (see setCancelCheck): no file was replaced
    qsizetype regenerated = 0; // products the helper threads left to the run's own thread
    qsizetype grandoOnly = 0;  // marked or listed products left out: their serial keeps them for Grando
    QList<SiteSummary> sites;  // in the order hu, sk, cz
    QStringList notes;         // feeds ticked but not written, and why
    // The products each replaced file that lists them added, removed and changed
    // against the file it replaced (no file compared: the set was not written).
    ChangeList changes;
};

// The run told in a few lines: per site the folder, the products each file got and
// those left out with why, the files not written and why, then the products kept for
// Grando. everyId: every left-out id and the split's counts and id lists; otherwise a
// few ids each. A run that stopped, failed or found nothing to export gets only the
// Grando line (when there are such products): it has told why itself. A cancelled run
// gets nothing: it said so.
QStringList exportSummary(const ExportOutcome& outcome, bool everyId);

// Splits a list by data sheet (`FilterIDList`: with a sheet; `FilterIDList2`: without);
// an id on the other side goes in when it has both stored descriptions of the site and
// is reported ("id|" each). The report is returned, for the run's summary; a list of
// thousands of ids is no message to click away.
QStringList FilterIDList(model::CatalogueReader& reader, const QStringList& ids, const QString& language,
                         QString* report = nullptr);
QStringList FilterIDList2(model::CatalogueReader& reader, const QStringList& ids, const QString& language,
                          QString* report = nullptr);

// A statement with each quoted value as '?': failures of one kind are told once.
QString statementKind(const QString& sql);

// Ids in first-seen order, once each.
QStringList distinctIds(const QStringList& ids);

class ExportDriver {
public:
    // connection: the run's own session; exportRoot: the directory that holds hu/, sk/, cz/.
    ExportDriver(shell::Connection& connection, shell::Interaction& io, ExportOptions options, QString exportRoot,
                 const ExporterRegistry& registry = ExporterRegistry::standard());

    // The reader the generators use may be wrapped (the command line collects missing
    // phrases this way). The wrapper is made once the run's caching reader is loaded.
    using ReaderWrapper = std::function<model::CatalogueReader&(model::CatalogueReader& loaded)>;
    void setReaderWrapper(ReaderWrapper wrapper) { m_wrap = std::move(wrapper); }
    // Asked once everything is generated, before any file replaces its previous
    // version; false keeps every previous file.
    void setBeforeCommit(std::function<bool()> check) { m_beforeCommit = std::move(check); }
    // Threads that help generate the lines; 0 generates everything on the caller's
    // thread. The files are the same either way.
    void setHelperThreads(int helpers) { m_helpers = helpers; }
    // Called with the language code as each site's part of the run begins.
    void setSiteStarted(std::function<void(const QString&)> started) { m_siteStarted = std::move(started); }
    // Asked between products (at every turn of the run's own thread) and while the files
    // wait for another run's: true stops the run before any file replaces its previous
    // version. The run's files are dropped and it says so. Once its files start going
    // into place, the run goes to its end.
    void setCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    // Called once when the run's files, all made, wait for another run's to go into the
    // folder first.
    void setWaiting(std::function<void()> waiting) { m_waiting = std::move(waiting); }
    // A catalogue of more than wholeLimit products is held a window of `window` products
    // at a time, so that the run's memory does not grow with the catalogue: each loop
    // over the products loads the windows as it goes. The files are the same either way.
    void setProductWindows(qsizetype wholeLimit, qsizetype window)
    {
        m_wholeLimit = wholeLimit;
        m_window = window;
    }

    ExportOutcome run(const ExportRequest& request);

private:
    class Run;

    shell::Connection& m_connection;
    shell::Interaction& m_io;
    ExportOptions m_options;
    QString m_root;
    const ExporterRegistry& m_registry;
    ReaderWrapper m_wrap;
    std::function<bool()> m_beforeCommit;
    std::function<void(const QString&)> m_siteStarted;
    std::function<bool()> m_cancelled;
    std::function<void()> m_waiting;
    int m_helpers;
    // Up to about 150 MB of loaded tables is held whole; beyond, windows of about 50 MB.
    qsizetype m_wholeLimit = 150000;
    qsizetype m_window = 50000;
};

} // namespace exporting
