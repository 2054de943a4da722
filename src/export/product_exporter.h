#pragma once

#include "export/exporter.h"

namespace exporting {

// The product file and the four picture files of a site (Generate_EXPORT). Several
// runs of one site and set append to the same files, the header written once.
class ProductFilesExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::Products; }
    void run(ExportJob& job) override;

    // The five file names of a set.
    static QStringList fileNames(bool adatlap);
};

void Generate_EXPORT(ExportJob& job);

} // namespace exporting
