#pragma once

#include <QStringList>

#include "export/exporter.h"
#include "export/feed_generators.h"
#include "workbook/workbook_writer.h"

// The HU price-comparison feeds: Árukereső and ShopMania as CSV files, Árgép as XML,
// Olcsóbbat as a workbook for its converter. Each row is built from the shared feed
// generators with the run's readers; products kept for the Grando feed are skipped.
namespace exporting {

class ArukeresoExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::Arukereso; }
    std::unique_ptr<KindPass> startPass(ExportJob& job) override;
};

class ShopManiaExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::ShopMania; }
    std::unique_ptr<KindPass> startPass(ExportJob& job) override;
};

class ArgepExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::Argep; }
    std::unique_ptr<KindPass> startPass(ExportJob& job) override;
};

class OlcsobbatExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::Olcsobbat; }
    std::unique_ptr<KindPass> startPass(ExportJob& job) override;
};

// Grando (XML, HU), Heureka (XML, SK) and Vatera (semicolon-separated, HU).
class GrandoExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::Grando; }
    std::unique_ptr<KindPass> startPass(ExportJob& job) override;
};

class HeurekaExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::Heureka; }
    std::unique_ptr<KindPass> startPass(ExportJob& job) override;
};

class VateraExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::Vatera; }
    std::unique_ptr<KindPass> startPass(ExportJob& job) override;
};

// The column names (row 0) of the two table feeds.
const QStringList& argepColumns();
const QStringList& olcsobbatColumns();
// The Árgép table as argep.xml's lines: a record per data row, the known columns as
// their elements, every record closed by the fixed delivery cost.
QStringList argep2xml(const workbook::Table& table);
const XmlFeedLayout& argepLayout();

} // namespace exporting
