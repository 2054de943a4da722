#pragma once

#include <QString>
#include <QStringList>

#include "export/exporter.h"

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The storefront's filter files of a site: one "filter_<category>.csv" per main
// category with every product's 24 filter values, and "filter_parameters.csv" with
// each category's parameters and all their values.
namespace exporting {

class FilterFilesExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::Filters; }
    std::unique_ptr<KindPass> startPass(ExportJob& job) override;
};

// The 24 column names of the site (hu; sk and cz share theirs).
const QStringList& filterHeader(const QString& language);
// The parameter name prefix of a category ("laptop_"); empty for no known category.
QString GetPreHeader(const QString& category, const QString& language);
// The parameter label of a column: the HU labels; any other name unchanged.
QString ChangeNameForSite(const QString& language, const QString& column);
// The file of a category. Path separators and control characters of the name become
// "_", so no category writes outside the site's folder.
QString filterFileName(const QString& category);
// A value as the shop's importer can read it: it knows no escape, so a "~" (the field
// delimiter) becomes "-" and a line break a blank. listed: the value is one of those
// filter_parameters.csv joins with ";", so a ";" becomes "," as well.
QString mendedFilterValue(const QString& value, bool listed);

// The filter files of job.ids alone (a pass of their own) into job.files.
void Generate_FILTER(ExportJob& job);

// What a stand-alone filter run did, for the window and the tests.
struct FixFiltersOutcome {
    bool confirmed = false;
    QStringList written; // paths, in name order
};

// The "Filters" menu's command: after a Yes, every product's filter files of one site
// (hu, sk, cz) under exportRoot/<language>/, on a working connection of its own. Ends
// with "Finished: FIXFilters for site: <language>", also after a failure.
FixFiltersOutcome FIXFilters(const shell::Connection& main, shell::Interaction& io, const QString& language,
                             const QString& exportRoot);

} // namespace exporting
