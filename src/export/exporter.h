#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QSet>
#include <QString>
#include <QStringList>

#include "export/file_kinds.h"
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
    // The descriptions' form for this file (the feeds of a listing set the toggle
    // script for themselves).
    textgen::DescriptionOptions description = sources.description;
};

// One file's part of a pass over a list of one site. A pass makes each product's rows
// of every file in it together, on one thread, so that the texts they share are made
// once (LineSources::shared); then it hands them to the files in list order.
class KindPass {
public:
    virtual ~KindPass() = default;
    // The product's rows for the file, made from sources alone: this may run on a
    // helper thread, and touches nothing but what it returns.
    virtual std::any make(LineSources& sources, qsizetype index) = 0;
    // On the run's thread, in list order: what make() returned for the index.
    virtual void take(qsizetype index, std::any& made) = 0;
    // After the last product.
    virtual void finish() {}
};

// Runs the passes' files over one list together; each part's rows are made with its
// own description form. The lists of the jobs the passes were started with are ids.
struct PassPart {
    std::unique_ptr<KindPass> pass;
    textgen::DescriptionOptions description;
};
void runPass(ExportJob& job, std::vector<PassPart>& parts);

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
    // The file written alone: by default a pass of its own.
    virtual void run(ExportJob& job);
    // The file's part of a pass over job.ids (its progress window opened, its file
    // started); nullptr when the list gives it nothing to write. A kind that makes no
    // rows per product leaves this alone and overrides run().
    virtual std::unique_ptr<KindPass> startPass(ExportJob& job);
    // Made a product at a time (startPass): it joins a pass with the other files of its list.
    virtual bool joinsPasses() const { return true; }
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
