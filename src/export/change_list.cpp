/*
 * Finds which products changed in the export files a run replaced, and ties those changes to
 * database product ids. compareRunFiles orders the replaced files by site and layout and shows
 * progress. It hands them to compareReplaced, which compares each file with its previous version
 * side by side and gathers counts, changes and failures in file order. changeSummary turns the
 * result into log lines. resolveProductIds fills each change's product id from laptop_adatbazis,
 * and changeListCsv writes the changes out.
 */
#include "export/change_list.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>

#include "common/text.h"
#include "export/change_records.h"
#include "export/export_texts.h"
#include "export/side_by_side.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// The serial a key starts with: up to its first "/" or "-".
QString serialOf(const QString& key)
{
    // Example: "AB12-3/x" gives "AB12". A key with neither character is returned whole.
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key.at(i) == u'/' || key.at(i) == u'-')
            return key.first(i);
    }
    return key;
}

// A key as the tracking value writes a SKU: lower case A-Z, "/" as "-".
QString machineForm(const QString& text)
{
    return common::asciiLower(text).replace(u'/', u'-');
}

} // namespace

QString changeKindText(ProductChange::Kind kind)
{
    // Changed, and any value outside the listed kinds, is reported as "changed".
    switch (kind) {
    case ProductChange::Kind::Added:
        return u"added"_s;
    case ProductChange::Kind::Removed:
        return u"removed"_s;
    case ProductChange::Kind::Changed:
        break;
    }
    return u"changed"_s;
}

QStringList changeSummary(const ChangeList& list)
{
    QStringList lines;
    qsizetype all = 0;
    for (const ChangeCounts& c : list.counts)
        all += c.total();
    // When files were compared but nothing changed, a single line replaces the per-file lines.
    // When there were no files at all, only failures are listed.
    if (all == 0 && !list.files.isEmpty()) {
        lines.append(u"No product changed in the files this run replaced."_s);
    } else {
        for (qsizetype i = 0; i < list.files.size(); ++i) {
            // value() yields zero counts if the counts list is shorter than the file list.
            const ChangeCounts c = list.counts.value(i);
            lines.append(list.files.at(i) + u": "_s + QString::number(c.added) + u" added, "_s
                         + QString::number(c.removed) + u" removed, "_s + QString::number(c.changed) + u" changed"_s);
        }
    }
    lines.append(list.failures);
    return lines;
}

ChangeList compareReplaced(std::vector<ReplacedFile>& files, const std::function<void()>& waiting,
                           const std::function<void(const QString& file)>& done, bool keepChanges)
{
    // Results and failures are stored by file index, so the list below keeps the input order
    // whichever comparison finishes first.
    std::vector<RecordComparison> found(files.size());
    std::vector<QString> failed(files.size());
    const auto size = [&](size_t i) {
        // A file's weight is its new size plus the previous size. A file with no previous version
        // adds nothing for that part.
        return files[i].placed->size() + (files[i].previous ? files[i].previous->size() : 0);
    };
    const auto compare = [&](size_t i) {
        ReplacedFile& f = files[i];
        try {
            found[i] = compareFileRecords(*f.layout, f.previous.get(), *f.placed, f.file, keepChanges);
        } catch (const std::exception& error) {
            failed[i] = f.file + u": not compared: "_s + QString::fromLocal8Bit(error.what());
        }
        f.previous.reset(); // the files are let go as soon as they are read
        f.placed.reset();
    };
    // This thread only waits (a window keeps going), and tells the files in their order.
    sideBySide(files.size(), size, compare, waiting ? waiting : [] {}, [&](size_t i) {
        if (done)
            done(files[i].file);
    });
    ChangeList list;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!failed[i].isEmpty()) {
            list.failures.append(failed[i]);
            continue;
        }
        list.files.append(files[i].file);
        list.counts.append(found[i].counts);
        list.changes.append(found[i].changes);
    }
    return list;
}

bool comparesChanges(const QString& path)
{
    return changeLayoutOf(QFileInfo(path).fileName()) != nullptr;
}

ChangeList compareRunFiles(std::vector<ExportFiles::Replaced> replaced, const QString& root,
                           const QStringList& sites, shell::Interaction& io, bool keepChanges)
{
    if (replaced.empty())
        return {};
    const QDir folder(root);
    // A file is ranked by the index of its first path segment in sites, then by its layout's
    // position in changeLayouts(). With sites {HU, SK}, "SK/x.csv" ranks (1, its layout index). A
    // first segment not in sites ranks -1 and comes first.
    const auto rank = [&](const ExportFiles::Replaced& r) {
        const QString file = folder.relativeFilePath(r.target);
        const ChangeLayout* layout = changeLayoutOf(QFileInfo(file).fileName());
        return std::pair{sites.indexOf(file.section(u'/', 0, 0)), layout - changeLayouts().constData()};
    };
    // A stable sort keeps equal-ranked files in the order they were replaced.
    std::stable_sort(replaced.begin(), replaced.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    std::vector<ReplacedFile> files;
    for (ExportFiles::Replaced& r : replaced) {
        const QString file = folder.relativeFilePath(r.target);
        files.push_back({file, changeLayoutOf(QFileInfo(file).fileName()), std::move(r.previous), std::move(r.placed)});
    }
    const std::unique_ptr<shell::Progress> progress = io.progress(texts::changesCaption);
    // The progress range is the file count, and each compared file advances it by one.
    progress->setRange(0, int(files.size()));
    progress->log(texts::comparingFiles(files.size()));
    int done = 0;
    ChangeList list = compareReplaced(
        files, [&io] { io.pump(); },
        [&](const QString& file) {
            progress->setValue(++done);
            progress->log(file + u": compared"_s);
        },
        keepChanges);
    for (const QString& line : changeSummary(list))
        progress->log(line);
    io.pump(); // the window shows the summary before it closes
    return list;
}

bool resolveProductIds(shell::Interaction& io, shell::Connection& connection, QList<ProductChange>& changes)
{
    QStringList serials;
    for (const ProductChange& c : std::as_const(changes))
        serials.append(serialOf(c.key));
    // Each serial is queried only once, however many changes share it.
    serials.removeDuplicates();
    // Per serial its products, newest first, each as its SKU's machine form.
    QHash<QString, QList<std::pair<QString, QString>>> products;
    shell::Query query(connection);
    // Serials go in batches of 1000 per IN list, so 2500 serials take three queries. A failing
    // query returns false before any change is touched.
    for (qsizetype start = 0; start < serials.size(); start += 1000) {
        const QString sql = u"SELECT id, sorszam, gyarto FROM laptop_adatbazis WHERE sorszam IN ("_s
            + shell::sqlQuoteList(serials.mid(start, 1000)) + u") ORDER BY id DESC;"_s;
        if (!shell::RunQuery(io, query, sql))
            return false;
        while (query.next())
            products[query.text(1)].append({machineForm(query.text(1) + u'/' + query.text(2)), query.text(0)});
    }
    for (ProductChange& c : changes) {
        const QString key = machineForm(c.key);
        // The whole key, the SKU and a blank before what a feed adds (Grando's type), or
        // the serial alone (Grando's AKC products).
        const QString serial = serialOf(c.key);
        for (const auto& [sku, id] : products.value(serial)) {
            // Example: key "AB12/Foo X" becomes "ab12-foo x", and the row with sorszam "AB12" and
            // gyarto "Foo" gives SKU "ab12-foo". The key starts with "ab12-foo ", so it matches. A
            // change that finds no match keeps the productId it had.
            if (key == sku || key.startsWith(sku + u' ') || c.key == serial) {
                c.productId = id;
                break;
            }
        }
    }
    return true;
}

QByteArray changeListCsv(const QList<ProductChange>& changes)
{
    // A quoted field doubles its quotes, so He said "x" becomes "He said ""x""". The product id
    // and change kind are written unquoted.
    const auto field = [](QString text) -> QString { return u'"' + text.replace(u'"', u"\"\""_s) + u'"'; };
    QByteArray bytes = "product id,key,file,change,fields\r\n";
    for (const ProductChange& c : changes)
        bytes += (QStringList{c.productId, field(c.key), field(c.file), changeKindText(c.kind),
                              field(c.fields.join(u';'))}
                      .join(u',')
                  + u"\r\n"_s)
                     .toUtf8();
    return bytes;
}

} // namespace exporting
