#pragma once

#include "export/exporter.h"

namespace exporting {

// The product file and the four picture files of a site. Several
// runs of one site and set append to the same files, the header written once.
class ProductFilesExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::Products; }
    std::unique_ptr<KindPass> startPass(ExportJob& job) override;

    // The five file names of a set.
    static QStringList fileNames(bool adatlap);
};

} // namespace exporting
