#include "model/value_lists.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <QSqlRecord>

#include "model/product_columns.h"
#include "model/listing.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {

bool lessIgnoringCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

const std::array<const char*, facetCount> captions = {
    "ID", "Sorszám", "Nagyraktár", "Beszerzési link", "Gyártó", "Product Number", "Típusmegnevezés", "Név",
    "Típus", "Processzor", "Kijelző", "Memória", "Merevlemez", "Grafikus kártya", "Optikai meghajtó", "WiFi",
    "USB", "Kártyaolvasó", "HDMI", "VGA", "Webkamera", "e-SATA", "Express Card", "BlueTooth", "LAN", "TV", "3G",
    "Ujjlenyomat olvasó", "Különlegességek", "Kiegészítők", "Akkumulátor", "Operációs rendszer", "Garancia",
    "Státusz", "Nettó darabár", "Új nettó darabár", "Többletnyereségek", "Kedvezmények", "Published",
    "OnSpecial", "Billentyűzet", "Extra mező a termék neve mellett", "A betűvel megjelölt gépek",
    "Raktáron van a típusból", "Kategóriák"};

// The column a list is loaded from, by the names GetFieldList knows.
QString loadName(int index)
{
    if (index == aMarkerFacet)
        return u"a_betu"_s;
    if (index == stockFacet)
        return u"raktaron"_s;
    return GetFieldName(index);
}

bool isFlag(const QString& column)
{
    return column == u"published"_s || column == u"special"_s;
}

} // namespace

bool ValueList::add(const QString& value)
{
    // One look-up: the set grows exactly when the key is new.
    const qsizetype known = m_keys.size();
    m_keys.insert(value.toCaseFolded());
    if (m_keys.size() == known)
        return false;
    if (m_sorted)
        m_values.insert(std::upper_bound(m_values.begin(), m_values.end(), value, lessIgnoringCase), value);
    else
        m_values.append(value);
    return true;
}

bool ValueList::contains(const QString& value) const
{
    return m_keys.contains(value.toCaseFolded());
}

void ValueList::clear()
{
    m_values.clear();
    m_keys.clear();
    m_sorted = false;
}

void ValueList::markSorted()
{
    // Compared by their case-folded forms, folded once each rather than at every
    // comparison (the same order: comparing ignoring case folds letter by letter).
    std::vector<std::pair<QString, qsizetype>> keyed;
    keyed.reserve(std::size_t(m_values.size()));
    for (qsizetype i = 0; i < m_values.size(); ++i)
        keyed.emplace_back(m_values.at(i).toCaseFolded(), i);
    std::sort(keyed.begin(), keyed.end()); // the index keeps equal keys in their order
    QStringList sorted;
    sorted.reserve(m_values.size());
    for (const auto& entry : keyed)
        sorted.append(m_values.at(entry.second));
    m_values = std::move(sorted);
    m_sorted = true;
}

void InitializeLists(ValueLists& lists)
{
    for (int i = 0; i < valueListCount; ++i)
        lists.list(i).clear();
}

void UnInitializeLists(ValueLists& lists)
{
    InitializeLists(lists);
}

const QStringList& GetList(const ValueLists& lists, int index)
{
    if (index >= 1 && index <= aMarkerFacet)
        return lists.list(index).values();
    return lists.list(0).values();
}

QString facetCaption(int index)
{
    if (index < 0 || index >= facetCount)
        return {};
    return QString::fromUtf8(captions.at(std::size_t(index)));
}

QString groupCaption(int index)
{
    switch (index) {
    case 34: return u"Nettó darabűr"_s;
    case 41: return u"Extra mező a termék neve mellett:"_s;
    case 43: return u"Raktáron van a készülék"_s;
    default: return facetCaption(index);
    }
}

QString loadingStepName(int index)
{
    switch (index) {
    case wholesalerFacet: return u"Nagyraktár lista"_s;
    case 38: return u"Publishing Options"_s;
    case 39: return u"Special Options"_s;
    default: return facetCaption(index);
    }
}

bool GetFieldList(shell::Query& query, const QString& column, ValueList& list, const LoadGauge& gauge)
{
    const auto report = [&](int percent) {
        if (gauge)
            gauge({}, percent);
    };
    report(0);
    if (column == u"nagyraktar"_s) {
        list.clear();
        if (!query.exec(u"SELECT id, megnevezes FROM nagyraktarak ORDER BY id DESC;"_s))
            return false;
        while (query.next())
            list.add(query.text(1) + u'|' + query.text(0));
        return true;
    }
    if (column != u"a_betu"_s && column != u"raktaron"_s)
        return readProductColumns(query, {{column, &list}}, gauge);
    const QString sql = column == u"a_betu"_s
        ? u"SELECT a_product_id FROM a_betu ORDER BY a_id ASC;"_s
        : u"SELECT prod_rak_product_id FROM product_raktaron WHERE prod_rak_product_type_id='0'  ORDER BY prod_rak_id ASC;"_s;
    if (!query.exec(sql))
        return false;
    const int rows = std::max(query.size(), 1);
    int row = 0;
    int shown = -1;
    while (query.next()) {
        list.add(query.text(0));
        // The gauge moves in whole percents; telling it more often only costs time.
        const int percent = int(qint64(++row) * 100 / rows);
        if (percent != shown) {
            shown = percent;
            report(percent);
        }
    }
    list.markSorted();
    return true;
}

QString productColumnsPageSql(const QStringList& columns, qint64 after, int pageSize)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(u'`' + column + u'`');
    return u"SELECT id, "_s + quoted.join(u", "_s) + u" FROM laptop_adatbazis WHERE id > "_s + QString::number(after)
        + u" ORDER BY id ASC LIMIT "_s + QString::number(pageSize) + u";"_s;
}

bool readProductColumns(shell::Query& query, const QList<std::pair<QString, ValueList*>>& targets,
                        const LoadGauge& gauge, int pageSize, const std::atomic_bool* stop)
{
    const auto report = [&](int percent) {
        if (gauge)
            gauge({}, percent);
    };
    QStringList columns;
    for (const auto& target : targets)
        columns.append(target.first);
    // How far the pages have come, told by the ids (they grow with the products).
    if (!query.exec(u"SELECT MAX(id) FROM laptop_adatbazis;"_s))
        return false;
    const qint64 lastId = query.next() ? query.value(0).toLongLong() : 0;
    // Each spelling met once already needs no second look: most values repeat exactly,
    // and only a new spelling is compared ignoring case.
    std::vector<QSet<QString>> met(std::size_t(targets.size()));
    qint64 after = std::numeric_limits<qint64>::min() + 1; // below every id, negative ones too
    int shown = -1;
    for (;;) {
        if (stop && *stop)
            return true;
        if (!query.exec(productColumnsPageSql(columns, after, pageSize)))
            return false;
        int rows = 0;
        while (query.next()) {
            ++rows;
            after = query.value(0).toLongLong();
            for (qsizetype i = 0; i < targets.size(); ++i) {
                const QString& column = targets.at(i).first;
                const QString value = isFlag(column) ? (query.value(int(i) + 1).toInt() != 0 ? u"1"_s : u"0"_s)
                                                     : query.text(int(i) + 1);
                QSet<QString>& seen = met[std::size_t(i)];
                if (column != u"id"_s) { // the ids are all different
                    const qsizetype known = seen.size();
                    seen.insert(value);
                    if (seen.size() == known)
                        continue;
                }
                targets.at(i).second->add(value);
            }
        }
        const int percent = lastId > 0 ? int(std::clamp<qint64>(after * 100 / lastId, 0, 100)) : 100;
        if (percent != shown) {
            shown = percent;
            report(percent);
        }
        if (rows < pageSize)
            break;
    }
    for (const auto& target : targets)
        target.second->markSorted();
    report(100);
    return true;
}

int ValueLists::addFrom(const ValueLists& other, ValueLists* added)
{
    int fresh = 0;
    for (int index = 0; index < valueListCount; ++index) {
        for (const QString& value : other.list(index).values()) {
            if (!list(index).add(value))
                continue;
            ++fresh;
            if (added)
                added->list(index).add(value);
        }
    }
    return fresh;
}

void ValueLists::detach()
{
    for (ValueList& one : m_lists)
        one.detach();
}

bool GetFieldLists(shell::Connection& working, shell::Interaction& io, ValueLists& lists, const LoadGauge& gauge)
{
    const std::optional<FailedStatement> failed = loadFieldLists(working, lists, gauge);
    if (failed)
        shell::Exception_Found(io, failed->sql, failed->error);
    return !failed;
}

std::optional<FailedStatement> loadFieldLists(shell::Connection& working, ValueLists& lists, const LoadGauge& gauge)
{
    shell::Query query(working);
    std::optional<FailedStatement> failed;
    loadFieldLists(query, lists, gauge, [](int) {}, [&](const FailedStatement& statement) { failed = statement; });
    return failed;
}

void loadFieldLists(shell::Query& query, ValueLists& lists, const LoadGauge& gauge,
                    const std::function<void(int index)>& loaded,
                    const std::function<void(const FailedStatement&)>& failed,
                    const std::atomic_bool* stop)
{
    const auto step = [&](const QString& label) {
        return [&gauge, label](const QString&, int percent) {
            if (gauge)
                gauge(label, percent);
        };
    };
    // The short lists first (the in-stock ids colour the grid), then the product
    // columns in one pass over the products.
    if (!GetFieldList(query, loadName(wholesalerFacet), lists.list(wholesalerFacet),
                      step(u"Lista letöltése: "_s + loadingStepName(wholesalerFacet)))) {
        failed({query.lastSql(), query.errorText()});
        return;
    }
    loaded(wholesalerFacet);
    for (int index : {aMarkerFacet, stockFacet}) {
        if (!GetFieldList(query, loadName(index), lists.list(index),
                          step(u"Lista letöltése: "_s + loadingStepName(index)))) {
            failed({query.lastSql(), query.errorText()});
            return;
        }
        loaded(index);
    }
    // The columns in two halves, read at once on two sessions: the work on the values
    // is this side's, and two processors halve the wait.
    std::array<QList<std::pair<QString, ValueList*>>, 2> halves;
    for (int index = 0; index < model::productColumnCount; ++index) {
        if (index != wholesalerFacet)
            halves.at(std::size_t(index % 2)).append({loadName(index), &lists.list(index)});
    }
    std::optional<FailedStatement> secondFailed;
    bool secondRead = false;
    // A session belongs to the thread that opens it.
    std::thread other([&, settings = query.connection().settings(), limits = query.connection().limits()] {
        shell::Connection second;
        second.setLimits(limits);
        if (!second.open(settings))
            return; // read after the first half instead
        shell::Query secondQuery(second);
        if (!readProductColumns(secondQuery, halves[1], {}, productPageSize, stop))
            secondFailed = FailedStatement{secondQuery.lastSql(), secondQuery.errorText()};
        secondRead = true;
    });
    const bool firstRead = readProductColumns(query, halves[0], step(u"Lista letöltése: termékek"_s), productPageSize, stop);
    other.join();
    if (firstRead && !secondRead && !readProductColumns(query, halves[1], {}, productPageSize, stop))
        secondFailed = FailedStatement{query.lastSql(), query.errorText()};
    if (!firstRead) {
        failed({query.lastSql(), query.errorText()});
        return;
    }
    if (secondFailed) {
        failed(*secondFailed);
        return;
    }
    if (stop && *stop)
        return;
    for (int index = 0; index < model::productColumnCount; ++index) {
        if (index != wholesalerFacet)
            loaded(index);
    }
}

QStringList SearchInList(const QString& text, const QStringList& list)
{
    if (text.isEmpty())
        return list;
    QStringList shown;
    for (const QString& value : list) {
        if (value.contains(text, Qt::CaseInsensitive))
            shown.append(value);
    }
    return shown;
}

QString topUpPageSql(qint64 before)
{
    // Every id is below the first page's bound, zero and negative ones too.
    const QString below = before != topUpFromNewest ? u"WHERE id < "_s + QString::number(before) + u" "_s : QString();
    return u"SELECT * FROM laptop_adatbazis "_s + below + u"ORDER BY id DESC LIMIT "_s
        + QString::number(topUpPageSize) + u";"_s;
}

int topUpPage(shell::Query& query, qint64& before, ValueLists& lists)
{
    if (!query.exec(topUpPageSql(before)))
        return -1;
    // Result columns by name, so the table's own column order does not matter.
    std::array<int, model::productColumnCount> at{};
    const QSqlRecord record = query.sqlQuery().record();
    for (int i = 0; i < model::productColumnCount; ++i)
        at[std::size_t(i)] = record.indexOf(model::productColumnName(i));
    const int idAt = record.indexOf(u"id"_s);
    int rows = 0;
    while (query.next()) {
        ++rows;
        before = query.value(idAt).toLongLong();
        for (int i = 0; i < model::productColumnCount; ++i) {
            if (at[std::size_t(i)] < 0 || isFlag(model::productColumnName(i)))
                continue; // the flags' lists hold "1" and "0" only
            lists.list(i).add(query.text(at[std::size_t(i)]));
        }
    }
    return rows;
}

void topUpMarkersAndStock(shell::Query& query, ValueLists& lists, TopUpMarks& seen)
{
    // Rows are only ever inserted (with growing ids) or deleted: what was read once
    // needs no second reading in the same update.
    const auto readNew = [&](const QString& sql, qint64& above, ValueList& list) {
        if (!query.exec(sql.arg(above)))
            return;
        bool first = true;
        while (query.next()) {
            if (first)
                above = std::max(above, query.value(0).toLongLong()); // newest first
            first = false;
            list.add(query.text(1));
        }
    };
    readNew(u"SELECT a_id, a_product_id FROM a_betu WHERE a_id > %1 ORDER BY a_id DESC;"_s, seen.marker,
            lists.list(aMarkerFacet));
    readNew(u"SELECT prod_rak_id, prod_rak_product_id FROM product_raktaron WHERE prod_rak_id > %1 "
            u"ORDER BY prod_rak_id DESC;"_s,
            seen.stock, lists.stock());
}

QString topUpPanelText(int offset)
{
    return u"Currently updating items: "_s + QString::number(offset + 1) + u" - "_s
        + QString::number(offset + topUpPageSize);
}

} // namespace productlist
