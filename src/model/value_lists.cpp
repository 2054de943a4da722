#include "model/value_lists.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <QSqlRecord>

#include "model/product_columns.h"
#include "model/listing.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/streaming_query.h"

using namespace Qt::StringLiterals;

namespace model {

namespace {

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

namespace {

// The spellings of one column met so far, by their bytes: a look-up converts and
// allocates nothing (an open-addressed table of hashes and pointers), and the bytes of
// a new spelling are kept in large blocks that go together when the pass ends.
class MetBytes {
public:
    // True when bytes were not met before.
    bool insert(std::string_view bytes)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        const std::size_t hash = std::hash<std::string_view>{}(bytes);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (!slot.data) {
                slot = {keep(bytes), bytes.size(), hash};
                ++m_used;
                return true;
            }
            if (slot.hash == hash && std::string_view(slot.data, slot.size) == bytes)
                return false;
        }
    }
    std::size_t size() const { return m_used; }
    void clear()
    {
        m_slots = std::vector<Slot>();
        m_blocks.clear();
        m_used = 0;
        m_next = nullptr;
        m_free = 0;
    }

private:
    struct Slot {
        const char* data = nullptr; // null: free
        std::size_t size = 0;
        std::size_t hash = 0;
    };
    static constexpr std::size_t blockSize = 1 << 20;

    void grow()
    {
        const std::size_t slots = std::max<std::size_t>(64, m_slots.size() * 2);
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slots));
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.data)
                continue;
            std::size_t i = slot.hash & mask;
            while (m_slots[i].data)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    const char* keep(std::string_view bytes)
    {
        static const char none = 0; // an empty spelling still needs a place
        if (bytes.empty())
            return &none;
        if (bytes.size() > m_free) {
            const std::size_t size = std::max(blockSize, bytes.size());
            m_blocks.push_back(std::make_unique<char[]>(size));
            m_next = m_blocks.back().get();
            m_free = size;
        }
        char* kept = m_next;
        std::copy(bytes.begin(), bytes.end(), kept);
        m_next += bytes.size();
        m_free -= bytes.size();
        return kept;
    }

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    std::size_t m_free = 0;
};

} // namespace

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
    // Hundreds of thousands of rows at a million products: read straight from the
    // client library, repeats turned away by their bytes.
    shell::StreamingQuery rows(query.connection());
    if (!rows.exec(sql)) {
        query.noteFailure(sql, rows.errorText());
        return false;
    }
    MetBytes met;
    while (rows.next()) {
        if (met.insert(rows.bytes(0)))
            list.add(rows.text(0));
    }
    if (rows.failed()) {
        query.noteFailure(sql, rows.errorText());
        return false;
    }
    list.markSorted();
    report(100);
    return true;
}

QString productColumnsPageSql(const QStringList& columns, qint64 after, int pageSize, qint64 last)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(u'`' + column + u'`');
    return u"SELECT id, "_s + quoted.join(u", "_s) + u" FROM laptop_adatbazis WHERE id > "_s + QString::number(after)
        + u" AND id <= "_s + QString::number(last) + u" ORDER BY id ASC LIMIT "_s + QString::number(pageSize) + u";"_s;
}

std::optional<IdRange> productIdRange(shell::Query& query)
{
    if (!query.exec(u"SELECT MIN(id), MAX(id) FROM laptop_adatbazis;"_s))
        return std::nullopt;
    if (!query.next() || query.value(0).isNull())
        return IdRange{0, 0}; // no product
    return IdRange{query.value(0).toLongLong() - 1, query.value(1).toLongLong()};
}

bool readProductColumns(shell::Query& query, const QList<std::pair<QString, ValueList*>>& targets,
                        const LoadGauge& gauge, int pageSize, const std::atomic_bool* stop)
{
    const std::optional<IdRange> range = productIdRange(query);
    if (!range || !readProductRange(query, targets, *range, gauge, pageSize, stop))
        return false;
    if (stop && *stop)
        return true;
    for (const auto& target : targets)
        target.second->markSorted();
    if (gauge)
        gauge({}, 100);
    return true;
}

bool readProductRange(shell::Query& query, const QList<std::pair<QString, ValueList*>>& targets, IdRange range,
                      const LoadGauge& gauge, int pageSize, const std::atomic_bool* stop, ListFill fill)
{
    const auto keep = [fill](ValueList& list, const QString& value) {
        if (fill == ListFill::Collect)
            list.collect(value);
        else
            list.add(value);
    };
    const auto report = [&](int percent) {
        if (gauge)
            gauge({}, percent);
    };
    QStringList columns;
    for (const auto& target : targets)
        columns.append(target.first);
    // The rows come straight from the client library. Most values repeat exactly: a
    // spelling already met needs no second look and is never even turned into text;
    // only a new one is, and compared ignoring case by its list.
    enum class Kind { Text, Flag, Key };
    std::vector<Kind> kinds;
    for (const QString& column : columns)
        kinds.push_back(column == u"id"_s ? Kind::Key : isFlag(column) ? Kind::Flag : Kind::Text);
    std::vector<MetBytes> met(std::size_t(targets.size()));
    // A column whose values are nearly all different (serials, links) gains nothing from
    // the look-up: after the first rows it hands every value to its list directly, which
    // turns exact repeats away just the same.
    constexpr int judgedAfterRows = 2000;
    std::vector<bool> direct(std::size_t(targets.size()), false);
    int rowsRead = 0;
    shell::StreamingQuery rows(query.connection());
    qint64 after = range.after;
    int shown = -1;
    while (after < range.last) {
        if (stop && *stop)
            return true;
        const QString sql = productColumnsPageSql(columns, after, pageSize, range.last);
        if (!rows.exec(sql)) {
            query.noteFailure(sql, rows.errorText());
            return false;
        }
        int read = 0;
        while (rows.next()) {
            ++read;
            if (++rowsRead == judgedAfterRows) {
                for (std::size_t i = 0; i < kinds.size(); ++i) {
                    if (met[i].size() * 2 > std::size_t(judgedAfterRows)) {
                        direct[i] = true;
                        met[i].clear();
                    }
                }
            }
            after = rows.integer(0).value_or(after);
            for (std::size_t i = 0; i < kinds.size(); ++i) {
                const int field = int(i) + 1;
                ValueList& list = *targets.at(qsizetype(i)).second;
                switch (kinds[i]) {
                case Kind::Key: // the ids are all different
                    keep(list, rows.text(field));
                    break;
                case Kind::Flag: {
                    const bool set = rows.flag(field);
                    if (met[i].insert(set ? "1" : "0"))
                        keep(list, set ? u"1"_s : u"0"_s);
                    break;
                }
                case Kind::Text:
                    if (direct[i] || met[i].insert(rows.bytes(field)))
                        keep(list, rows.text(field));
                    break;
                }
            }
        }
        if (rows.failed()) {
            query.noteFailure(sql, rows.errorText());
            return false;
        }
        // How far the pages have come, told by the ids.
        const int percent = int(std::clamp<qint64>((after - range.after) * 100 / (range.last - range.after), 0, 100));
        if (percent != shown) {
            shown = percent;
            report(percent);
        }
        if (read < pageSize)
            break;
    }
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
    // The products in two halves by id, read at once on two sessions: the server reads
    // each row once, and two processors halve the work. Each half only collects the
    // values as met (exact repeats left out); then each list takes the first half's
    // values and the second's in that order, which keeps the spellings met first, a
    // share of the columns on each thread.
    QList<std::pair<QString, ValueList*>> firstTargets;
    QList<std::pair<QString, ValueList*>> secondTargets;
    ValueLists first;
    ValueLists second;
    for (int index = 0; index < model::productColumnCount; ++index) {
        if (index == wholesalerFacet)
            continue;
        firstTargets.append({loadName(index), &first.list(index)});
        secondTargets.append({loadName(index), &second.list(index)});
    }
    const std::optional<IdRange> range = productIdRange(query);
    if (!range) {
        failed({query.lastSql(), query.errorText()});
        return;
    }
    const qint64 middle = range->after + (range->last - range->after) / 2;
    std::optional<FailedStatement> secondFailed;
    bool secondRead = false;
    // A session belongs to the thread that opens it.
    std::thread reader([&, settings = query.connection().settings(), limits = query.connection().limits()] {
        shell::Connection other;
        other.setLimits(limits);
        if (!other.open(settings))
            return; // read after the first half instead
        shell::Query otherQuery(other);
        if (!readProductRange(otherQuery, secondTargets, {middle, range->last}, {}, productPageSize, stop,
                              ListFill::Collect))
            secondFailed = FailedStatement{otherQuery.lastSql(), otherQuery.errorText()};
        secondRead = true;
    });
    // The short lists meanwhile (the in-stock ids colour the grid), then the first half.
    const auto shortLists = [&] {
        if (!GetFieldList(query, loadName(wholesalerFacet), lists.list(wholesalerFacet),
                          step(u"Lista letöltése: "_s + loadingStepName(wholesalerFacet))))
            return false;
        loaded(wholesalerFacet);
        for (int index : {aMarkerFacet, stockFacet}) {
            if (!GetFieldList(query, loadName(index), lists.list(index),
                              step(u"Lista letöltése: "_s + loadingStepName(index))))
                return false;
            loaded(index);
        }
        return true;
    };
    if (!shortLists()) {
        const FailedStatement statement{query.lastSql(), query.errorText()};
        reader.join();
        failed(statement);
        return;
    }
    const bool firstRead = readProductRange(query, firstTargets, {range->after, middle},
                                            step(u"Lista letöltése: termékek"_s), productPageSize, stop,
                                            ListFill::Collect);
    reader.join();
    if (firstRead && !secondRead
        && !readProductRange(query, secondTargets, {middle, range->last}, {}, productPageSize, stop,
                             ListFill::Collect))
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
    // The columns that hold
    // a value of their own for nearly every product (ids, serials, links, part numbers,
    // type names) make most of that work and are shared out first.
    std::array<std::vector<int>, 2> shares;
    static constexpr std::array ownValueColumns{0, 1, 3, 5, 6};
    std::size_t turn = 0;
    for (int index : ownValueColumns)
        shares.at(turn++ % 2).push_back(index);
    for (int index = 0; index < model::productColumnCount; ++index) {
        if (index != wholesalerFacet && !std::ranges::count(ownValueColumns, index))
            shares.at(turn++ % 2).push_back(index);
    }
    const auto joinAndSort = [&](const std::vector<int>& share) {
        for (int index : share) {
            ValueList& list = lists.list(index);
            for (ValueLists* half : {&first, &second}) {
                for (const QString& value : half->list(index).values())
                    list.add(value);
                half->list(index).clear();
            }
            list.markSorted();
        }
    };
    std::thread sorter(joinAndSort, std::cref(shares[1]));
    joinAndSort(shares[0]);
    sorter.join();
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

} // namespace model
