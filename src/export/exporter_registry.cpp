#include "export/exporter.h"

#include "export/feed_exporters.h"
#include "export/filter_exporter.h"
#include "export/product_exporter.h"

namespace exporting {

void ExporterRegistry::add(std::unique_ptr<Exporter> exporter)
{
    const FileKind kind = exporter->kind();
    m_exporters[kind] = std::shared_ptr<Exporter>(std::move(exporter));
}

Exporter* ExporterRegistry::find(FileKind kind) const
{
    const auto found = m_exporters.find(kind);
    return found == m_exporters.end() ? nullptr : found->second.get();
}

const ExporterRegistry& ExporterRegistry::standard()
{
    static const ExporterRegistry registry = [] {
        ExporterRegistry r;
        r.add(std::make_unique<ProductFilesExporter>());
        r.add(std::make_unique<FilterFilesExporter>());
        r.add(std::make_unique<ArukeresoExporter>());
        r.add(std::make_unique<ArgepExporter>());
        r.add(std::make_unique<ShopManiaExporter>());
        r.add(std::make_unique<OlcsobbatExporter>());
        r.add(std::make_unique<GrandoExporter>());
        r.add(std::make_unique<VateraExporter>());
        r.add(std::make_unique<HeurekaExporter>());
        return r;
    }();
    return registry;
}

} // namespace exporting
