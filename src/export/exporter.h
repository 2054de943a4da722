#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QSet>
#include <QString>
#include <QStringList>

#include "export/product_lines.h"

namespace shell {
class Interaction;
class Progress;
} // namespace shell

// Every file kind of an export run is an exporter behind one interface; the driver
// decides which run, with which list, in which order.
namespace exporting {

class ExportFiles;
struct GenerationThreads;

enum class FileKind {
    Products, // products.csv and pictures01..04.csv (or the no_adatlap_ set)
    RelatedProducts,
    CustomFields,
    Filters,
    Arukereso,
    Argep,
    ShopMania,
    Olcsobbat,
    Grando,
    Vatera,
    Heureka,
};

// What went wrong in a run, for the closing report and the marker removal.
struct ExportReport {
    QStringList problems;     // one line each, in the order met
    QSet<QString> failedIds;  // products not exported cleanly: their A markers stay
    QStringList sheetReports; // the data-sheet split's reports, in the order made
    // Feeds that failed their check or their converter: told at the end, the run fails.
    QStringList feedFailures;

    void fail(const QString& id, const QString& problem)
    {
        failedIds.insert(id);
        problems.append(problem);
    }
};

// One exporter's work: a list of one site.
struct ExportJob {
    QString language; // hu, sk, cz
    QStringList ids;
    bool adatlap = true; // the data-sheet set; false: the no_adatlap_ files
    LineSources& sources;
    ExportFiles& files;
    ExportReport& report;
    shell::Interaction& io;
    QString server; // shown in the progress log
    // Statements that failed (and were reported) so far in the run.
    std::function<int()> failedStatements;
    // Helper threads for the lines; nullptr: all on this thread.
    GenerationThreads* threads = nullptr;
    // The Olcsóbbat converter; empty: the default beside the program.
    QString converter = {};
};

// An exporter's first steps: its progress window (the gauge at 0 of 100) and its file
// started with the header.
std::unique_ptr<shell::Progress> startExporterFile(ExportJob& job, const QString& caption, const QString& name,
                                                   const QString& header);
// The gauge of the n-th of count products, in percent.
int gaugePercent(qsizetype n, qsizetype count);

class Exporter {
public:
    virtual ~Exporter() = default;
    virtual FileKind kind() const = 0;
    virtual void run(ExportJob& job) = 0;
};

// The exporters a run may use. A kind without one is not offered: its option stays
// present but disabled, and the driver skips it.
class ExporterRegistry {
public:
    void add(std::unique_ptr<Exporter> exporter);
    Exporter* find(FileKind kind) const;
    bool offers(FileKind kind) const { return find(kind) != nullptr; }

    // Every exporter the program has.
    static const ExporterRegistry& standard();

private:
    std::map<FileKind, std::shared_ptr<Exporter>> m_exporters;
};

} // namespace exporting
