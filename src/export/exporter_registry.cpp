/*
 * Runs an export as passes over the catalogue's products and keeps a registry that maps each file
 * kind to its exporter. Exporter::run wraps the single pass from startPass into one part and hands
 * it to runPass. For each product, runPass asks every part to make its output, then hands each
 * result back to the same part. It goes window by window and finishes every part at the end. The
 * standard registry is built once, from fileKinds().
 */
#include "export/exporter.h"

#include "common/numbers.h"
#include "export/export_files.h"
#include "export/generation_threads.h"
#include "model/catalogue_reader.h"
#include "shell/interaction.h"

namespace exporting {

// The progress is set to 0 of 100 before the file starts, so percentages from gaugePercent fit its
// range; the caller owns what is returned.
std::unique_ptr<shell::Progress> startExporterFile(ExportJob& job, const QString& caption, const QString& name,
                                                   const QString& header)
{
    std::unique_ptr<shell::Progress> progress = job.io.progress(caption);
    progress->setRange(0, 100);
    progress->setValue(0);
    job.files.start(job.language, name, header);
    return progress;
}

// n of count as a percentage, rounded by common::roundHalfEven: 1 of 8 is 12.5 before rounding,
// and 8 of 8 is 100.
int gaugePercent(qsizetype n, qsizetype count)
{
    return int(common::roundHalfEven(double(n) / double(count) * 100.0));
}

void Exporter::run(ExportJob& job)
{
    std::vector<PassPart> parts;
    // A null pass means this exporter writes nothing, and runPass then returns at once on the
    // empty list.
    if (std::unique_ptr<KindPass> pass = startPass(job))
        parts.push_back({std::move(pass), job.description});
    runPass(job, parts);
}

// By default there is no pass, so run does nothing for an exporter that does not override this.
std::unique_ptr<KindPass> Exporter::startPass(ExportJob&)
{
    return nullptr;
}

void runPass(ExportJob& job, std::vector<PassPart>& parts)
{
    if (parts.empty())
        return;
    using Made = std::vector<std::any>;
    // Makes one product's results, one std::any per part in parts order, so that take can hand
    // made[k] back to parts[k].
    const auto make = [&parts](LineSources& sources, qsizetype i) {
        // The texts several files write are made for the first and kept for the rest.
        SharedTexts shared;
        // The copy lets shared and description be set for this item without changing the sources
        // it was given.
        LineSources mine = sources;
        mine.shared = &shared;
        Made made(parts.size());
        for (size_t k = 0; k < parts.size(); ++k) {
            mine.description = parts[k].description;
            made[k] = parts[k].pass->make(mine, i);
        }
        return made;
    };
    const auto take = [&parts](qsizetype i, Made& made) {
        for (size_t k = 0; k < parts.size(); ++k)
            parts[k].pass->take(i, made[k]);
    };
    // On a catalogue held a window of products at a time, the helpers start again with
    // each window: their copies hold the window this thread has just loaded.
    const qsizetype count = job.ids.size();
    const qsizetype window = job.sources.reader.productWindow();
    // With no window the whole catalogue is one step: count 250 with window 100 gives windows at
    // 0, 100 and 200 of sizes 100, 100 and 50, while window 0 gives one step of 250.
    const qsizetype step = window > 0 ? window : std::max<qsizetype>(1, count);
    for (qsizetype from = 0; from < count; from += step) {
        // The window is loaded before its items are made; i counts from the window's start, hence
        // from + i.
        enterProductWindow(job.sources, job.ids, from);
        generateItemsInOrder<Made>(
            job.threads, job.sources, std::min(step, count - from),
            [&](LineSources& sources, qsizetype i) { return make(sources, from + i); },
            [&](qsizetype i, Made& made) { take(from + i, made); });
    }
    // Each part is finished once, after every window.
    for (PassPart& part : parts)
        part.pass->finish();
}

void ExporterRegistry::add(std::unique_ptr<Exporter> exporter)
{
    const FileKind kind = exporter->kind();
    // A second exporter of the same kind replaces the first.
    m_exporters[kind] = std::shared_ptr<Exporter>(std::move(exporter));
}

Exporter* ExporterRegistry::find(FileKind kind) const
{
    const auto found = m_exporters.find(kind);
    return found == m_exporters.end() ? nullptr : found->second.get();
}

const ExporterRegistry& ExporterRegistry::standard()
{
    // A function-local static, so the registry is built on first use and only once.
    static const ExporterRegistry registry = [] {
        ExporterRegistry r;
        for (const FileKindInfo& info : fileKinds())
            r.add(info.exporter());
        return r;
    }();
    return registry;
}

} // namespace exporting
