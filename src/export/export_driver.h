#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QSet>
#include <QString>
#include <QStringList>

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
    bool products = true;       // the product and picture files (the command line may leave them out)
    bool filters = true;
    bool relatedProducts = true;
    bool customFields = false;
    textgen::DescriptionOptions description; // toggle script, modules, blogs
    QSet<FileKind> feeds;                     // the ticked search sites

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

// Asks the command's questions in order; nullopt when the user said No to going on.
std::optional<ExportRequest> askExportQuestions(shell::Interaction& io, ExportCommand command);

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
    qsizetype regenerated = 0; // products the helper threads left to the run's own thread
    qsizetype grandoOnly = 0;  // marked or listed products left out: their serial keeps them for Grando
};

// Splits a list by data sheet (`FilterIDList`: with a sheet; `FilterIDList2`: without);
// an id on the other side goes in when it has both stored descriptions of the site and
// is reported ("id|" each). The report is shown, also when empty, and returned.
QStringList FilterIDList(model::CatalogueReader& reader, const QStringList& ids, const QString& language,
                         QString* report = nullptr);
QStringList FilterIDList2(model::CatalogueReader& reader, const QStringList& ids, const QString& language,
                          QString* report = nullptr);

// A statement with each quoted value as '?': failures of one kind are told once.
QString statementKind(const QString& sql);

// Ids in first-seen order, once each.
QStringList distinctIds(const QStringList& ids);
// Pieces of 1000 for the big runs: q + 2 pieces with q = count / 1000, the last one or
// two of them possibly empty.
QList<QStringList> pieces(const QStringList& ids, int size = 1000);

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
    int m_helpers;
};

} // namespace exporting
