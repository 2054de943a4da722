/*
 * Compares a supplier's price list with the catalogue and writes the changes the user accepts.
 * REFRESH_ATC drives one run: it downloads the configured archive, unpacks its CSV members into a
 * temporary folder, reads the chosen member, and passes the list to buildRefreshReport, which
 * reads products and stock once and matches them in memory by product number. The run's review
 * callback sees the report, and reportLines can turn it into text. applyRefresh writes prices,
 * stock flags and A markers in one transaction under the catalogue lock only when review returns
 * true and changeCount is above zero. MatchedProduct's predicates decide what is written for each
 * product, and the change column, the count and the writer all use them, so they agree.
 */
#include "import/supplier_refresh.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include "common/numeric.h"
#include "common/text.h"
#include "import/price_jump.h"
#include "import/refresh_sql.h"
#include "import/supplier_archive.h"
#include "model/marker_sql.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/row_batches.h"
#include "shell/transaction.h"

using namespace Qt::StringLiterals;

namespace import {

namespace {

// Key that list numbers and catalogue numbers meet on: trimmed and lower-cased, so " AB-12 " and
// "ab-12" match. buildRefreshReport never indexes an empty key, so products without a number match
// no list line.
QString matchKey(const QString& productNumber)
{
    return common::trim(productNumber).toLower();
}

// The warehouse's name in a stored nagyraktar text "name|id".
QString warehouseName(const QString& nagyraktar)
{
    // section takes the text before the first '|'. A text without '|' is returned whole, so "ATC"
    // and "ATC|17" both give "ATC".
    return common::trim(nagyraktar.section(u'|', 0, 0));
}

bool samePrice(const QString& stored, const QString& listed)
{
    bool storedOk = false;
    const double a = common::MakeValidNumericValue_save(stored).toDouble(&storedOk);
    return storedOk ? a == listed.toDouble() : stored == listed;
}

// With INI files, QSettings splits an unquoted value at commas into a QStringList, and joining
// with ',' restores the text as written. A missing key gives the fallback. A key that is present
// but empty gives an empty string.
QString settingText(const QSettings& settings, const QString& key, const QString& fallback)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return fallback;
    // A value with a comma comes back as a list.
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
}

// "Lenovo ThinkPad T440s": maker and model, whichever are there.
QString productName(const QString& maker, const QString& model)
{
    // Trimmed blank parts become empty and are removed, so a missing maker gives just the model
    // with no leading blank.
    QStringList parts{common::trim(maker), common::trim(model)};
    parts.removeAll(QString());
    return parts.join(u' ');
}

// Fills the report's change column. Products outside the warehouse are only said to be left alone.
// For the others, the price and stock differences are listed whether or not their ticks are
// chosen. Only the jump note and "held back" depend on the choice.
QString changeText(const MatchedProduct& m, const ApplyChoice& choice)
{
    if (!m.ofWarehouse)
        return u"left as it is: bought from "_s + (m.warehouse.isEmpty() ? u"no warehouse"_s : m.warehouse);
    QStringList parts;
    if (m.priceChanges())
        parts.append(u"price "_s + m.netPrice + u" -> "_s + m.entry.price
                     + (m.priceJump(choice) ? u" ("_s + priceJumpText(m.netPrice, m.entry.price, choice.maxChangePercent)
                                                  + (m.heldBack(choice) ? u", held back)"_s : u")"_s)
                                            : QString()));
    if (m.stockChanges())
        parts.append(*m.entry.inStock ? u"in stock"_s : u"out of stock"_s);
    return parts.isEmpty() ? u"no change"_s : parts.join(u", "_s);
}

} // namespace

QString refreshSettingsPath(const QString& applicationPath)
{
    return QDir(applicationPath).filePath(u"varnoka.ini"_s);
}

// A missing file gives the defaults and no problems. The address and warehouse are trimmed, and
// the warehouse keeps its default when its key is absent.
RefreshSettings readRefreshSettings(const QString& path)
{
    RefreshSettings result;
    if (!QFile::exists(path))
        return result;
    const QSettings settings(path, QSettings::IniFormat);
    result.atcAddress = common::trim(settingText(settings, u"ATC/address"_s, QString()));
    result.atcWarehouse = common::trim(settingText(settings, u"ATC/warehouse"_s, result.atcWarehouse));
    // Pairs each setting key with a pointer to the PriceListColumns member it sets, so one loop
    // reads all three column positions.
    const struct {
        const char* key;
        int PriceListColumns::*field;
    } columns[] = {{"number_column", &PriceListColumns::number},
                   {"price_column", &PriceListColumns::price},
                   {"stock_column", &PriceListColumns::stock}};
    for (const auto& c : columns) {
        const QString key = u"ATC/"_s + QLatin1StringView(c.key);
        // An absent key keeps its default silently. Only a value that is present but unusable
        // becomes a problem.
        if (!settings.contains(key))
            continue;
        bool ok = false;
        const int position = settingText(settings, key, QString()).trimmed().toInt(&ok);
        // Positions count from 1. A value such as "0", "-2" or "B" is rejected: the default stays,
        // and a problem line names the key and the file.
        if (ok && position >= 1)
            result.atcColumns.*c.field = position;
        else
            result.problems.append(key + u" in "_s + QDir::toNativeSeparators(path)
                                   + u" is not a field position from 1; the default is used"_s);
    }
    return result;
}

bool MatchedProduct::priceChanges() const
{
    // An empty listed price means the list says nothing about the price, not that the price
    // changed.
    return !entry.price.isEmpty() && !samePrice(netPrice, entry.price);
}

bool MatchedProduct::stockChanges() const
{
    // A list entry without a stock value (nullopt) never changes stock.
    return entry.inStock.has_value() && *entry.inStock != inStock;
}

bool MatchedProduct::priceJump(const ApplyChoice& choice) const
{
    return priceChanges() && isPriceJump(netPrice, entry.price, choice.maxChangePercent);
}

bool MatchedProduct::heldBack(const ApplyChoice& choice) const
{
    // Held back only when the product may be touched, prices are ticked and jumps are not allowed.
    // Because changes() tests this first, a held-back product also loses any stock change.
    return ofWarehouse && choice.prices && !choice.allowJumps && priceJump(choice);
}

bool MatchedProduct::changes(const ApplyChoice& choice) const
{
    // Example: with only stock ticked, a product whose price would jump is not held back
    // (choice.prices is false). Its stock change is written and its price is left as it is.
    return ofWarehouse && !heldBack(choice)
        && ((choice.prices && priceChanges()) || (choice.stock && stockChanges()));
}

int RefreshReport::changeCount(const ApplyChoice& choice) const
{
    // Counts the same products that applyRefresh writes. The dialog and REFRESH_ATC use this count
    // to decide whether there is anything to apply.
    return int(std::count_if(matched.begin(), matched.end(),
                             [&choice](const MatchedProduct& m) { return m.changes(choice); }));
}

std::optional<RefreshReport> buildRefreshReport(shell::Interaction& io, shell::Connection& connection,
                                                const PriceList& list, const QString& warehouse)
{
    RefreshReport report;
    report.list = list;
    report.warehouse = warehouse;
    shell::Query query(connection);
    // The first column of selectInStock is read as the id of a product in stock. Loading these ids
    // into a set first makes each product's flag a single lookup.
    if (!shell::RunQuery(io, query, refresh_sql::selectInStock()))
        return std::nullopt;
    QSet<QString> inStock;
    while (query.next())
        inStock.insert(query.text(0));
    if (!shell::RunQuery(io, query, refresh_sql::selectProducts()))
        return std::nullopt;
    // byNumber keeps every product under its key, so a number shared by several products matches
    // all of them. ofWarehouse feeds the missing list. nameOf holds every product, but only
    // matched or missing ones are copied into the report.
    QHash<QString, QList<MatchedProduct>> byNumber;
    QList<MatchedProduct> ofWarehouse;
    QHash<QString, QString> nameOf;
    while (query.next()) {
        MatchedProduct p;
        p.id = query.text(0);
        p.productNumber = query.text(1);
        p.published = query.text(2);
        p.netPrice = query.text(3);
        p.warehouse = query.text(4);
        nameOf.insert(p.id, productName(query.text(5), query.text(6)));
        p.inStock = inStock.contains(p.id);
        // An empty warehouse matches no product, so then nothing may be changed and nothing is
        // reported missing.
        p.ofWarehouse = !warehouse.isEmpty() && warehouseName(p.warehouse).compare(warehouse, Qt::CaseInsensitive) == 0;
        if (!matchKey(p.productNumber).isEmpty())
            byNumber[matchKey(p.productNumber)].append(p);
        if (p.ofWarehouse)
            ofWarehouse.append(p);
    }
    QSet<QString> listed;
    // Each list line is handled separately, so two lines with the same number each add their own
    // matched rows. A blank number is never a key of byNumber, so its entry ends up unmatched.
    for (const PriceListEntry& entry : list.entries) {
        const QString key = matchKey(entry.number);
        listed.insert(key);
        const auto found = byNumber.constFind(key);
        if (found == byNumber.constEnd()) {
            report.unmatched.append(entry);
            continue;
        }
        // m is a copy: each match gets the entry, while byNumber keeps the catalogue values for
        // later lines.
        for (MatchedProduct m : *found) {
            m.entry = entry;
            report.names.insert(m.id, nameOf.value(m.id));
            report.matched.append(m);
        }
    }
    // Only the warehouse's own products count as missing. Products bought elsewhere are not
    // expected in this supplier's list.
    for (const MatchedProduct& p : ofWarehouse) {
        if (!listed.contains(matchKey(p.productNumber))) {
            report.names.insert(p.id, nameOf.value(p.id));
            report.missing.append({p.id, p.productNumber});
        }
    }
    return report;
}

QStringList reportLines(const RefreshReport& report, const ApplyChoice& choice)
{
    QStringList lines;
    lines.append(report.supplier + u" price list: "_s + QDir::toNativeSeparators(report.source)
                 + u"; %1 lines; columns: "_s.arg(report.list.lines) + describeColumns(report.columns)
                 + u"; warehouse "_s + report.warehouse);
    // headerLine above 0 means a line was taken as column names rather than data.
    if (report.list.headerLine > 0)
        lines.append(u"line %1 names the columns and was skipped"_s.arg(report.list.headerLine));
    // The problems first: after hundreds of product lines nobody reads them.
    lines.append(u"Lines or fields not used: %1"_s.arg(report.list.rejected.size()));
    lines.append(report.list.rejected);
    lines.append(u"Matched products: %1"_s.arg(report.matched.size()));
    lines.append(u"id\tproduct number\tname\tpublished\tnet price\tlist price\tlist stock\tchange"_s);
    for (const MatchedProduct& m : report.matched)
        lines.append(QStringList{m.id, m.productNumber, report.names.value(m.id), m.published, m.netPrice,
                                 m.entry.price, m.entry.stockText, changeText(m, choice)}
                         .join(u'\t'));
    lines.append(u"Product numbers matching no product: %1"_s.arg(report.unmatched.size()));
    for (const PriceListEntry& e : report.unmatched)
        lines.append(u"line %1\t"_s.arg(e.line) + e.number);
    lines.append(u"Products of warehouse %1 missing from the list: %2"_s.arg(report.warehouse).arg(report.missing.size()));
    if (!report.missing.isEmpty())
        lines.append(u"id\tproduct number\tname"_s);
    for (const auto& [id, number] : report.missing)
        lines.append(id + u'\t' + number + u'\t' + report.names.value(id));
    // The closing line names the ticks that are set and how many products changes() picks. With
    // neither tick set, no count is shown, since nothing can be written.
    QStringList chosen;
    if (choice.prices)
        chosen.append(u"prices"_s);
    if (choice.stock)
        chosen.append(u"availability"_s);
    lines.append(chosen.isEmpty() ? u"Changes chosen: none"_s
                                  : u"Products to change (%1): %2"_s.arg(chosen.join(u", "_s)).arg(report.changeCount(choice)));
    lines += heldBackLines(report, choice);
    return lines;
}

ApplyOutcome applyRefresh(shell::Interaction& io, shell::Connection& connection, const RefreshReport& report,
                          const ApplyChoice& choice)
{
    ApplyOutcome outcome;
    // The lock is taken before the transaction begins. If it is refused, the refusal text is shown
    // and returned with ok still false.
    shell::CatalogueLock lock(connection, shell::CatalogueWriter::Refresh);
    if (!lock.isHeld()) {
        outcome.refused = lock.refusal();
        io.message(outcome.refused);
        return outcome;
    }
    shell::Transaction transaction(connection);
    if (!transaction.isActive()) {
        shell::Exception_Found(io, u"START TRANSACTION;"_s, transaction.errorText());
        return outcome;
    }
    // Many products per statement: prices, stock flags taken away and given, then the A
    // marker of every changed product.
    QList<std::pair<QString, QString>> prices;
    QStringList outOfStock;
    QStringList inStock;
    QStringList marked;
    // Uses changes() so exactly the counted products are written. marked gets each product once,
    // even when both its price and its stock change.
    for (const MatchedProduct& m : report.matched) {
        if (!m.changes(choice))
            continue;
        if (choice.prices && m.priceChanges())
            prices.append({m.id, m.entry.price});
        if (choice.stock && m.stockChanges())
            (*m.entry.inStock ? inStock : outOfStock).append(m.id);
        marked.append(m.id);
    }
    // Ids are split into chunks of 1000: 2500 new prices give three update statements, of 1000,
    // 1000 and 500.
    constexpr qsizetype perStatement = 1000;
    QStringList statements;
    for (qsizetype first = 0; first < prices.size(); first += perStatement)
        statements.append(refresh_sql::updateNetPrices(prices.mid(first, perStatement)));
    for (qsizetype first = 0; first < outOfStock.size(); first += perStatement)
        statements.append(refresh_sql::deleteInStock(outOfStock.mid(first, perStatement)));
    // Given stock and A markers keep a row that is there already.
    shell::MergedInserts rows;
    for (const QString& id : std::as_const(inStock))
        rows.add(model::marker_sql::inStockKind(), model::marker_sql::inStockRow(id));
    for (const QString& id : std::as_const(marked))
        rows.add(model::marker_sql::markerAOnceKind(), model::marker_sql::markerAOnceRow(id));
    statements += rows.take();
    shell::Query query(connection);
    for (const QString& sql : std::as_const(statements)) {
        if (!shell::RunQuery(io, query, sql))
            return outcome; // rolled back: nothing of the refresh stands
        io.pump();
    }
    // The reported count is the number of products marked, one per changed product.
    const int changed = int(marked.size());
    // The lock is checked again after the writes. If it was lost meanwhile, the work is not
    // committed.
    if (!lock.stillHeld()) {
        shell::Exception_Found(io, QString(), shell::catalogueLockLostText());
        return outcome;
    }
    if (!transaction.commit()) {
        shell::Exception_Found(io, u"COMMIT;"_s, transaction.errorText());
        return outcome;
    }
    outcome.ok = true;
    outcome.products = changed;
    return outcome;
}

// Only a file that cannot be opened returns nullopt, after telling the user. Lines that don't
// parse come back in the list's rejected lines instead.
std::optional<PriceList> readPriceListFile(shell::Interaction& io, const QString& path, const PriceListColumns& columns)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        io.message(u"Cannot read "_s + QDir::toNativeSeparators(path) + u": "_s + file.errorString());
        return std::nullopt;
    }
    return readPriceList(file.readAll(), columns);
}

// extracted holds every CSV member unpacked. All of them are named only when there is more than
// one, e.g. ", member b.csv (the last of its 2 CSV members: a.csv, b.csv)".
QString unpackedSourceText(const QString& archive, const QString& memberPath, const QStringList& extracted)
{
    const QString member = QFileInfo(memberPath).fileName();
    QString text = QDir::toNativeSeparators(archive) + u", member "_s + member;
    if (extracted.size() > 1) {
        QStringList names;
        for (const QString& path : extracted)
            names.append(QFileInfo(path).fileName());
        text += u" (the last of its %1 CSV members: %2)"_s.arg(extracted.size()).arg(names.join(u", "_s));
    }
    return text;
}

// Adds at most the first 20 rejected lines, each on its own line after '\r' like the other
// messages.
QString noUsableLineText(const QString& source, const PriceList& list)
{
    QString text = u"The price list "_s + source + u" holds no line that could be used (%1 lines read); nothing "
                                                     u"was compared."_s.arg(list.lines);
    if (!list.rejected.isEmpty())
        text += u"\r"_s + list.rejected.mid(0, 20).join(u"\r"_s);
    return text;
}

QString cannotDownloadText(const QString& address)
{
    return u"Can't download: \r\r"_s + address + u"\r\rMaybe network is down?"_s;
}

QString notConfiguredText(const QString& settingsPath)
{
    return u"The ATC download address is not configured: set address in the [ATC] section of "_s
        + QDir::toNativeSeparators(settingsPath) + u"."_s;
}

void REFRESH_AGEM(shell::Interaction&, shell::Connection&, const RefreshRun&) {}
void REFRESH_eDSystem(shell::Interaction&, shell::Connection&, const RefreshRun&) {}
void REFRESH_Asbis(shell::Interaction&, shell::Connection&, const RefreshRun&) {}

// Returns true also when the user declines or nothing would change. It returns false on every
// failure, each one reported through io first.
bool REFRESH_ATC(shell::Interaction& io, shell::Connection& connection, const RefreshRun& run)
{
    const RefreshSettings& settings = run.settings;
    // Settings problems are shown, but the run goes on with the defaults.
    if (!settings.problems.isEmpty())
        io.message(settings.problems.join(u"\r"_s));
    if (settings.atcAddress.isEmpty()) {
        io.message(notConfiguredText(run.settingsPath));
        return false;
    }
    const QString archive = QDir(run.workDirectory).filePath(u"atc.zip"_s);
    {
        // Works on a copy, so a progress callback given by the caller is kept. Otherwise this
        // block's progress shows KiB received, and a total of 0 or less sets the range to 0..0.
        DownloadOptions download = run.download;
        std::unique_ptr<shell::Progress> progress = io.progress(u"Downloading the ATC price list"_s);
        if (!download.progress)
            download.progress = [&progress](qint64 received, qint64 total) {
                progress->setRange(0, total > 0 ? int(total / 1024) : 0);
                progress->setValue(int(received / 1024));
            };
        if (!downloadFile(settings.atcAddress, archive, download).ok) {
            io.message(cannotDownloadText(settings.atcAddress));
            return false;
        }
    }
    // Unpacked into a folder of the run's own, removed with it: members keep their
    // paths there, and nothing lands beside the program or in its export folders.
    const QTemporaryDir unpackDirectory;
    if (!unpackDirectory.isValid()) {
        io.message(u"The ATC price list cannot be unpacked: no temporary folder ("_s + unpackDirectory.errorString()
                   + u")."_s);
        return false;
    }
    const UnpackOutcome unpacked = unpackCsvMembers(archive, unpackDirectory.path(), true);
    if (!unpacked.problems.isEmpty()) {
        io.message(u"The ATC price list was not used:\r\r"_s + unpacked.problems.join(u"\r"_s));
        return false;
    }
    // No problems and no path means the archive held no CSV member.
    if (unpacked.path.isEmpty()) {
        io.message(u"The ATC price list archive holds no CSV file."_s);
        return false;
    }
    const std::optional<PriceList> list = readPriceListFile(io, unpacked.path, settings.atcColumns);
    if (!list)
        return false;
    const QString source = unpackedSourceText(settings.atcAddress, unpacked.path, unpacked.extracted);
    if (list->entries.isEmpty()) {
        io.message(noUsableLineText(source, *list));
        return false;
    }
    std::optional<RefreshReport> report = buildRefreshReport(io, connection, *list, settings.atcWarehouse);
    if (!report)
        return false;
    report->supplier = u"ATC"_s;
    report->source = source;
    report->columns = settings.atcColumns;
    // Without a review callback the run only builds the report. A declined review, or a change
    // count of zero, also ends with true and nothing written.
    if (!run.review || !run.review(*report) || report->changeCount(run.choice) == 0)
        return true;
    const ApplyOutcome applied = applyRefresh(io, connection, *report, run.choice);
    if (applied.ok)
        io.message(u"Finished: %1 products changed and marked \"A\"."_s.arg(applied.products));
    return applied.ok;
}

// Every chosen procedure gets the same working connection and run. Their results are not looked
// at, so one supplier's failure does not stop the next.
void refreshAll(shell::Interaction& io, const shell::Connection& mainConnection, const SupplierChoice& suppliers,
                const RefreshRun& run)
{
    if (!io.confirm(u"Proceed With REFRESH?"_s))
        return;
    // The refresh runs on a working connection of its own, separate from the main one. The
    // unique_ptr releases it when refreshAll returns.
    const std::unique_ptr<shell::Connection> connection = mainConnection.openWorkingConnection();
    if (!connection->isConnected()) {
        io.message(u"Can't connect to server"_s);
        return;
    }
    if (suppliers.agem)
        REFRESH_AGEM(io, *connection, run);
    if (suppliers.atc)
        REFRESH_ATC(io, *connection, run);
    if (suppliers.edSystem)
        REFRESH_eDSystem(io, *connection, run);
    if (suppliers.asbis)
        REFRESH_Asbis(io, *connection, run);
}

} // namespace import
