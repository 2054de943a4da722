#pragma once

#include <optional>
#include <vector>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What an export changes in the shops' product files: each file is read before the run
// (a key and a hash per field for each line, not the lines themselves) and compared
// with the file that replaced it, line by line, by the line's first field (the SKU).
namespace exporting {

class FileSnapshot {
public:
    // nullopt when the file is not there (every line of the new one is then added).
    static std::optional<FileSnapshot> read(const QString& path);
    const QStringList& header() const { return m_header; }

private:
    friend struct ChangeComparison;
    QStringList m_header;
    QHash<QString, std::vector<size_t>> m_lines; // key -> hash of each field
};

struct ProductChange {
    enum class Kind { Added, Removed, Changed };
    QString key;       // the line's first field: the product's SKU
    QString file;      // as the summary names it: "hu/products.csv"
    Kind kind = Kind::Changed;
    QStringList fields; // changed: the header's names of the fields that differ
};

QString changeKindText(ProductChange::Kind kind);

// The new file at path against the snapshot of the one it replaced (none: all added).
QList<ProductChange> compareFile(const std::optional<FileSnapshot>& before, const QString& path,
                                 const QString& file);

// Per file "FILE: N added, N removed, N changed" (files listed in order), or one line
// saying the run changed nothing.
QStringList changeSummary(const QStringList& files, const QList<ProductChange>& changes);

} // namespace exporting
