#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "export/export_files.h"

class QIODevice;

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// What an export changed in the files that list products (the shops' product files and
// the feeds): each file the run replaced is compared with the file it replaced, product
// by product, by the key the file carries for a product (change_records.h).
namespace exporting {

struct ChangeLayout;

struct ProductChange {
    enum class Kind { Added, Removed, Changed };
    QString key;        // the file's key of the product: its SKU, feed id or page's tracking value
    QString file;       // as the summary names it: "hu/products.csv"
    Kind kind = Kind::Changed;
    QStringList fields; // changed: the names of the fields (columns, child elements) that differ
    QString productId;  // set by resolveProductIds(); empty: not known (no longer in the catalogue)
};

QString changeKindText(ProductChange::Kind kind);

// Per file compared: how many of its products were added, removed and changed.
struct ChangeCounts {
    qsizetype added = 0;
    qsizetype removed = 0;
    qsizetype changed = 0;
    qsizetype total() const { return added + removed + changed; }
};

struct ChangeList {
    QStringList files;            // the files compared, in the summary's order
    QList<ChangeCounts> counts;   // per file, in that order
    QList<ProductChange> changes; // file by file, in that order; only when asked to keep them
    QStringList failures;         // files that could not be compared, and why
};

// Per file "FILE: N added, N removed, N changed" (files listed in order), or one line
// saying the run changed nothing; then the files that could not be compared. Nothing
// when no file was compared.
QStringList changeSummary(const ChangeList& list);

// A file the run put into place, opened with the one it replaced before that one went.
struct ReplacedFile {
    QString file; // "hu/products.csv"
    const ChangeLayout* layout = nullptr;
    std::unique_ptr<QIODevice> previous; // null: the file is new
    std::unique_ptr<QIODevice> placed;
};

// Compares the files side by side on helper threads; waiting is called on the calling
// thread every 10 ms or so until they are done (a window keeps going), and done(file)
// there as each file is compared.
// keepChanges false: only the counts are kept.
ChangeList compareReplaced(std::vector<ReplacedFile>& files, const std::function<void()>& waiting = {},
                           const std::function<void(const QString& file)>& done = {}, bool keepChanges = true);

// Whether the file at path lists products that are compared (told by its name).
bool comparesChanges(const QString& path);

// The files a run put into place (ExportFiles::takeReplaced) against those they
// replaced, in the order of the sites, then of changeLayouts(); root: the export folder.
// A progress window tells the files as they are compared, then the summary.
ChangeList compareRunFiles(std::vector<ExportFiles::Replaced> replaced, const QString& root,
                           const QStringList& sites, shell::Interaction& io, bool keepChanges = true);

// Sets each change's product id: the catalogue's product whose serial and maker start
// its key, or whose serial is the whole key (the newest one of them). False when a statement failed (told).
bool resolveProductIds(shell::Interaction& io, shell::Connection& connection, QList<ProductChange>& changes);

// The list as CSV (UTF-8, CR LF): "product id,key,file,change,fields", the fields joined by ";".
QByteArray changeListCsv(const QList<ProductChange>& changes);

} // namespace exporting
