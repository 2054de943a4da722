/*
 * Answers an export run's catalogue questions from tables read into memory once, and sends any
 * question those tables cannot answer to a live reader that queries the database. The load methods
 * fill Tables. Lookups rebuild the key the load built (numbers through canonicalId, text through
 * folded or keyOf) and fall back to live() when the table is absent, the id is unusual, or the
 * product is outside the window in hand. On big catalogues holdProductsInWindows must run before
 * the loads: product-keyed loads are then kept in m_windowLoads and replayed by loadProductWindow
 * for each batch of ids. Helper copies share the tables but have neither live reader nor session.
 */
#include "model/caching_catalogue_reader.h"

#include <QSqlRecord>
#include <QVarLengthArray>

#include "common/text.h"
#include "model/catalogue_sql.h"
#include "model/dictionary_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace model {

namespace {

// Counted by holdProductsInWindows, paged by loadProducts and read column by column in
// productColumn.
const QString productTable = u"laptop_adatbazis"_s;

// The id the server would compare with, for the plain whole numbers the program
// passes; anything unusual is left to the server.
std::optional<qint64> canonicalId(const QString& id)
{
    // Only base-10 digits that parse with no blank or control character at either end give a key.
    // For example "42" gives 42, while " 42", "42 " and "" give nullopt and are answered live.
    bool ok = false;
    const qint64 value = id.toLongLong(&ok, 10);
    if (!ok || id.isEmpty() || id.at(0).unicode() <= 0x20 || id.back().unicode() <= 0x20)
        return std::nullopt;
    return value;
}

} // namespace


namespace {

Lookup fromTable(const std::optional<QHash<PlainKey, QString>>& table, const QString& key)
{
    // Callers check the table is loaded first; the optional is dereferenced unchecked here.
    const auto found = table->constFind(PlainKey{key});
    if (found == table->cend())
        return {Lookup::Status::Missing, {}};
    return {Lookup::Status::Found, *found};
}

} // namespace

Lookup CachingCatalogueReader::tax(const QString& language)
{
    if (!m_tables.taxes)
        return live().tax(language);
    // The last answer is remembered under the raw language, with an empty second part; the table
    // itself is searched by the folded language.
    return m_lastTax.get(language, {}, [&] { return fromTable(m_tables.taxes, folded(language)); });
}

// Only this constructor has a live reader and a session; both are what the fallbacks and loads
// need.
CachingCatalogueReader::CachingCatalogueReader(shell::Connection& connection, shell::Interaction& io)
    : m_live(std::make_unique<LiveCatalogueReader>(connection, io)), m_connection(&connection), m_io(io)
{
}

// Copies the tables and window size but neither the live reader, the connection nor m_windowLoads.
// Any load or live question on this copy therefore throws NeedsOwnThread.
CachingCatalogueReader::CachingCatalogueReader(const CachingCatalogueReader& loaded, shell::Interaction& io)
    : m_io(io), m_tables(loaded.m_tables), m_windowSize(loaded.m_windowSize)
{
}

bool CachingCatalogueReader::holdProductsInWindows(qsizetype wholeLimit, qsizetype window)
{
    shell::Query query(session());
    if (!shell::RunQuery(m_io, query, u"SELECT COUNT(*) FROM "_s + productTable + u';'))
        return false;
    // Example: wholeLimit 50000, window 10000 and 120000 products give windows of 10000; a window
    // of 0 becomes 1. No row, or a count within the limit, leaves 0 (held whole).
    m_windowSize = query.next() && query.value(0).toLongLong() > wholeLimit ? std::max<qsizetype>(1, window) : 0;
    return true;
}

// Decides by m_windowSize at call time, which is why the window decision has to come first. Whole:
// the load runs now with an empty idsIn. Windowed: it is only stored, and true means nothing has
// failed yet.
bool CachingCatalogueReader::productKeyed(WindowLoad load)
{
    if (m_windowSize == 0)
        return load({});
    m_windowLoads.append(std::move(load));
    return true;
}

void CachingCatalogueReader::dropProductKeyed()
{
    // Only product-keyed tables go. The dictionary, taxes, exchange rates, margins, blogs, custom
    // fields, accessories and their categories stay for the whole run.
    Tables& t = m_tables;
    t.window.reset();
    t.products.reset();
    t.fixPrices.reset();
    for (std::optional<Table>* table : {&t.currencies, &t.dataSheets, &t.storedDescriptions})
        table->reset();
    for (std::optional<RowGroups>* groups :
         {&t.parameters, &t.extraTexts, &t.modules[0], &t.modules[1], &t.modules[2], &t.productBlogs,
          &t.customFieldLinks, &t.relatedProducts, &t.relatedCategoryIds})
        groups->reset();
}

std::optional<qint64> CachingCatalogueReader::heldId(const QString& id) const
{
    // Both an unusual id and a product outside the window give nullopt, so the caller asks live
    // either way.
    const std::optional<qint64> key = canonicalId(id);
    if (key && !holds(*key))
        return std::nullopt;
    return key;
}

bool CachingCatalogueReader::holds(qint64 key) const
{
    // Windowed with no window read yet (or just dropped), nothing is held.
    return m_windowSize == 0 || (m_tables.window && m_tables.window->contains(key));
}

bool CachingCatalogueReader::loadProductWindow(const QStringList& ids)
{
    if (m_windowSize == 0)
        return true;
    // This must come before dropProductKeyed, so that a helper's copy throws without losing the
    // tables it shares.
    session(); // a helper's copy loads nothing: its window is the one it was made with
    // The last window goes before the next is read: never two in memory.
    dropProductKeyed();
    QList<qint64> keys;
    keys.reserve(ids.size());
    for (const QString& id : ids) {
        // Unusual ids are left out of the window; their questions go live anyway.
        if (const std::optional<qint64> key = canonicalId(id))
            keys.append(*key);
    }
    m_tables.window = QSet<qint64>(keys.cbegin(), keys.cend());
    // An empty window holds no product, so every product question goes live.
    if (keys.isEmpty())
        return true;
    const QString idsIn = catalogue_sql::idList(keys);
    bool ok = true;
    for (const WindowLoad& load : std::as_const(m_windowLoads))
        ok = load(idsIn) && ok;
    return ok;
}

void CachingCatalogueReader::productColumn(const QStringList& ids, const QString& column,
                                           const std::function<void(qsizetype, const FieldsLookup&)>& each)
{
    // The column name is pasted into the statement text, so only ASCII letters, digits and
    // underscores take the batched path.
    const bool plainName = !column.isEmpty() && std::all_of(column.cbegin(), column.cend(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_');
    });
    // Held whole, an unusual column name, or a helper's copy: the base class answers id by id.
    if (m_windowSize == 0 || !plainName || !m_connection) {
        CatalogueReader::productColumn(ids, column, each);
        return;
    }
    // The products outside the window in hand, a statement per many of them.
    constexpr qsizetype chunk = 10000;
    const QStringList columns{column};
    // Example: with window {5} and ids "5", "7", " 9", one statement reads product 7. Index 0 and
    // index 2 are answered by productFields (held, and unusual). Index 1 is answered from read, or
    // as Missing when the server has no row.
    for (qsizetype from = 0; from < ids.size(); from += chunk) {
        const qsizetype end = std::min(ids.size(), from + chunk);
        QList<qint64> keys;
        for (qsizetype i = from; i < end; ++i) {
            const std::optional<qint64> key = canonicalId(ids.at(i));
            if (key && !holds(*key))
                keys.append(*key);
        }
        // Keyed by the id the server returned, which matches canonicalId's key for plain numbers.
        QHash<qint64, QString> read;
        bool failed = false;
        if (!keys.isEmpty()) {
            shell::Query query(session());
            failed = !shell::RunQuery(m_io, query,
                                      u"SELECT id, "_s + column + u" FROM "_s + productTable + u" WHERE id IN "_s
                                          + catalogue_sql::idList(keys) + u';');
            while (!failed && query.next())
                read.insert(query.value(0).toLongLong(), query.text(1));
        }
        for (qsizetype i = from; i < end; ++i) {
            const QString& id = ids.at(i);
            const std::optional<qint64> key = canonicalId(id);
            if (!key || holds(*key)) {
                each(i, productFields(id, columns));
            } else if (failed) {
                each(i, FieldsLookup{Lookup::Status::Failed, {}}); // reported once above
            } else {
                const auto found = read.constFind(*key);
                each(i, found == read.cend() ? FieldsLookup{Lookup::Status::Missing, {}}
                                             : FieldsLookup{Lookup::Status::Found, {*found}});
            }
        }
    }
}

CatalogueReader& CachingCatalogueReader::live()
{
    // A helper's copy has no live reader, so a question its tables lack cannot be answered on its
    // thread.
    if (!m_live)
        throw shell::NeedsOwnThread("the loaded tables do not answer this question");
    return *m_live;
}

shell::Connection& CachingCatalogueReader::session()
{
    if (!m_connection)
        throw shell::NeedsOwnThread("a helper's copy has no database session");
    return *m_connection;
}

CachingCatalogueReader::Key CachingCatalogueReader::keyOf(const QString& phrase, const QString& language)
{
    // Phrases compare exactly (binary collation). The language column compares
    // ignoring case and trailing blanks, so "sk " finds the rows of "SK".
    QString code = common::asciiUpper(language);
    // Only spaces are trimmed, not tabs; the phrase itself is left as it came.
    while (code.endsWith(u' '))
        code.chop(1);
    return {phrase, code};
}

bool CachingCatalogueReader::loadDictionary()
{
    shell::Query query(session());
    if (!shell::RunQuery(m_io, query, dictionary_sql::selectAllTranslations()))
        return false;
    QHash<Key, QString> dictionary;
    // size() can be -1 when the driver cannot tell, so reserve only on a known count.
    if (query.size() > 0)
        dictionary.reserve(query.size());
    // Oldest first: a newer row of the same phrase and language replaces an older one.
    while (query.next())
        dictionary.insert(keyOf(query.text(0), query.text(1)), query.text(2));
    // On failure this is never reached, dictionaryLoaded stays false and translations keep going
    // live.
    m_tables.dictionary = std::move(dictionary);
    m_tables.dictionaryLoaded = true;
    return true;
}

TranslationLookup CachingCatalogueReader::translation(const QString& phrase, const QString& language)
{
    if (!m_tables.dictionaryLoaded)
        return live().translation(phrase, language);
    const auto found = m_tables.dictionary.constFind(keyOf(phrase, language));
    if (found == m_tables.dictionary.cend())
        return {TranslationLookup::Status::Missing, {}};
    return {TranslationLookup::Status::Found, *found};
}

bool CachingCatalogueReader::addTranslation(const QString& phrase, const QString& language,
                                            const QString& text)
{
    // The phrase is stored live first, and is remembered only once that succeeded. In a helper's
    // copy live() throws before anything is remembered.
    if (!live().addTranslation(phrase, language, text))
        return false;
    // Without a loaded dictionary nothing is remembered, because lookups go live and find the new
    // row there.
    if (m_tables.dictionaryLoaded)
        m_tables.dictionary.insert(keyOf(phrase, language), text);
    return true;
}

QString CachingCatalogueReader::folded(const QString& text)
{
    // Example: "HU  " becomes "hu".
    QString key = text.toCaseFolded();
    while (key.endsWith(u' '))
        key.chop(1);
    return key;
}

bool CachingCatalogueReader::loadTable(const QString& sql, int keyColumns, std::optional<Table>& table)
{
    shell::Query query(session());
    if (!shell::RunQuery(m_io, query, sql))
        return false;
    Table loaded;
    // Oldest first: the newest row of a key is the one that stays.
    while (query.next()) {
        QString key = folded(query.text(0));
        // Example: keyColumns 2 with the row "EUR", "HUF", "400" stores "eur\nhuf" with the value
        // "400". Only the column right after the key is kept.
        for (int k = 1; k < keyColumns; ++k)
            key += u'\n' + folded(query.text(k));
        loaded.insert(PlainKey{key}, query.text(keyColumns));
    }
    // A failed statement returns before this, leaving the table as it was; unset tables are
    // answered live.
    table = std::move(loaded);
    return true;
}

bool CachingCatalogueReader::loadProductRows(const QString& table, std::optional<ProductRows>& into, int pageRows,
                                             const QStringList& columns, const QString& idsIn)
{
    // Read in pages: the client library holds a whole result at once, and the whole
    // table would be most of the run's memory on a big catalogue.
    ProductRows loaded;
    QHash<PlainKey, quint32> places; // each distinct value: its place in values
    std::optional<qint64> last;
    int width = 0;
    int idColumn = 0;
    for (;;) {
        shell::Query query(session());
        // Keyset paging: each page starts after the last id read, so no page repeats or skips a
        // row.
        if (!shell::RunQuery(m_io, query, catalogue_sql::selectProductPage(table, last, pageRows, columns, idsIn)))
            return false;
        // The first page fixes the column positions. When there is no "id" column, the first
        // column is taken as the id.
        if (!last) {
            const QSqlRecord record = query.sqlQuery().record();
            width = int(record.count());
            for (int i = 0; i < width; ++i)
                loaded.columns.insert(PlainKey{record.fieldName(i)}, i);
            idColumn = loaded.columns.value(PlainKey{u"id"_s}, 0);
        }
        int rows = 0;
        while (query.next()) {
            ++rows;
            const qsizetype start = loaded.cells.size();
            for (int i = 0; i < width; ++i) {
                // Example: width 3 and rows (1, A, x), (2, A, y) give values [1, A, x, 2, y],
                // cells [0,1,2,3,1,4] and rows {1:0, 2:3}. The repeated A is stored once.
                PlainKey value{query.text(i)};
                auto place = places.constFind(value);
                if (place == places.cend()) {
                    loaded.values.append(value.text);
                    place = places.insert(std::move(value), quint32(loaded.values.size() - 1));
                }
                loaded.cells.append(*place);
            }
            last = query.value(idColumn).toLongLong();
            // A repeated id points at its later row.
            loaded.rows.insert(*last, start);
        }
        // A short page is the last one. A full last page costs one more statement that returns no
        // rows.
        if (rows < pageRows)
            break;
    }
    // Releases the spare capacity left by growing while appending, which counts on big catalogues.
    loaded.cells.squeeze();
    loaded.values.squeeze();
    into = std::move(loaded);
    return true;
}

bool CachingCatalogueReader::loadProducts(int pageRows, const QStringList& columns)
{
    // columns is captured by value because a windowed load runs again for each window, long after
    // this call returns.
    return productKeyed([this, pageRows, columns](const QString& idsIn) {
        return loadProductRows(productTable, m_tables.products, pageRows, columns, idsIn);
    });
}

bool CachingCatalogueReader::loadPricing()
{
    // Taxes, exchange rates and margins are always read whole; only currencies and fixed prices
    // follow the window. Each load runs even when an earlier one failed.
    bool ok = loadTable(catalogue_sql::selectAllTaxes(), 1, m_tables.taxes);
    ok = loadTable(catalogue_sql::selectAllExchangeRates(), 2, m_tables.exchangeRates) && ok;
    ok = loadTable(catalogue_sql::selectAllProfitMargins(), 2, m_tables.profitMargins) && ok;
    ok = productKeyed([this](const QString& idsIn) {
        return loadTable(catalogue_sql::selectAllCurrencies(idsIn), 1, m_tables.currencies);
    }) && ok;
    ok = productKeyed([this](const QString& idsIn) { return loadFixPrices(idsIn); }) && ok;
    return ok;
}

bool CachingCatalogueReader::loadFixPrices(const QString& idsIn)
{
    shell::Query query(session());
    if (!shell::RunQuery(m_io, query, catalogue_sql::selectAllFixPrices(idsIn)))
        return false;
    QHash<qint64, QStringList> prices;
    while (query.next())
        prices.insert(query.value(0).toLongLong(), {query.text(1), query.text(2), query.text(3)});
    m_tables.fixPrices = std::move(prices);
    return true;
}


size_t qHash(const DictionaryKey& key, size_t seed) noexcept
{
    // Hashes the phrase, then seeds the language hash with it, consistent with operator== on both
    // fields.
    return plainHash(key.language, plainHash(key.phrase, seed));
}

std::optional<FieldsLookup> CachingCatalogueReader::fieldsOf(const ProductRows& loaded, qint64 id,
                                                          const QStringList& columns)
{
    // Up to 16 columns fit without a heap allocation.
    QVarLengthArray<int, 16> positions;
    for (const QString& column : columns) {
        const auto index = loaded.columns.constFind(PlainKey{column});
        // An unloaded column makes the whole question go live, even for a product that has no row.
        if (index == loaded.columns.cend())
            return std::nullopt;
        positions.append(*index);
    }
    const auto row = loaded.rows.constFind(id);
    if (row == loaded.rows.cend())
        return FieldsLookup{Lookup::Status::Missing, {}};
    FieldsLookup result{Lookup::Status::Found, {}};
    result.values.reserve(positions.size());
    for (const int position : positions)
        result.values.append(loaded.values.at(loaded.cells.at(*row + position)));
    return result;
}

FieldsLookup CachingCatalogueReader::productFields(const QString& id, const QStringList& columns, bool newestFirst)
{
    const std::optional<qint64> key = heldId(id);
    std::optional<FieldsLookup> found;
    // A product missing from a loaded table answers Missing without going live. newestFirst only
    // reaches the live reader.
    if (m_tables.products && key)
        found = fieldsOf(*m_tables.products, *key, columns);
    return found ? *found : live().productFields(id, columns, newestFirst);
}

FieldsLookup CachingCatalogueReader::stuffFields(const QString& id, const QStringList& columns)
{
    // Accessories are loaded whole and never windowed, so no window check.
    const std::optional<qint64> key = canonicalId(id);
    std::optional<FieldsLookup> found;
    if (m_tables.stuff && key)
        found = fieldsOf(*m_tables.stuff, *key, columns);
    return found ? *found : live().stuffFields(id, columns);
}

Lookup CachingCatalogueReader::fixPrice(const QString& id, const QString& language)
{
    const std::optional<qint64> key = heldId(id);
    const std::optional<shell::Site> site = shell::Site::fromCode(language);
    // An unknown site code also goes live, because only known sites index the three prices.
    if (!m_tables.fixPrices || !key || !site)
        return live().fixPrice(id, language);
    const auto row = m_tables.fixPrices->constFind(*key);
    if (row == m_tables.fixPrices->cend())
        return {Lookup::Status::Missing, {}};
    return {Lookup::Status::Found, row->at(site->index())};
}

Lookup CachingCatalogueReader::currency(const QString& id)
{
    const std::optional<qint64> key = heldId(id);
    if (!m_tables.currencies || !key)
        return live().currency(id);
    // QString::number turns the key back into the digits the table was keyed by, so "42" finds the
    // row loaded for 42.
    return fromTable(m_tables.currencies, QString::number(*key));
}

Lookup CachingCatalogueReader::exchangeRate(const QString& from, const QString& to)
{
    if (!m_tables.exchangeRates)
        return live().exchangeRate(from, to);
    // The remembered answer is keyed on the raw texts, so "EUR" and "eur" each cause a search,
    // though both find the same folded key.
    return m_lastRate.get(from, to, [&] { return fromTable(m_tables.exchangeRates, folded(from) + u'\n' + folded(to)); });
}

Lookup CachingCatalogueReader::profitMargin(const QString& from, const QString& to)
{
    if (!m_tables.profitMargins)
        return live().profitMargin(from, to);
    return m_lastMargin.get(from, to, [&] { return fromTable(m_tables.profitMargins, folded(from) + u'\n' + folded(to)); });
}

bool CachingCatalogueReader::loadGroups(const QString& sql, const QList<bool>& keyFolded, int columns,
                                        std::optional<RowGroups>& groups)
{
    shell::Query query(session());
    if (!shell::RunQuery(m_io, query, sql))
        return false;
    RowGroups loaded;
    // keyFolded gives both the number of key columns and whether each one is folded. Example:
    // {false, true} with 1 column turns the row "12", "HU ", "text" into key "12\nhu" holding
    // ["text"].
    const int keyColumns = int(keyFolded.size());
    while (query.next()) {
        QString key;
        for (int k = 0; k < keyColumns; ++k) {
            if (k > 0)
                key += u'\n';
            key += keyFolded.at(k) ? folded(query.text(k)) : query.text(k);
        }
        QStringList row;
        for (int i = keyColumns; i < keyColumns + columns; ++i)
            row.append(query.text(i));
        // Rows of one key keep the order the statement returned them in.
        loaded[PlainKey{key}].append(std::move(row));
    }
    groups = std::move(loaded);
    return true;
}

bool CachingCatalogueReader::loadDescriptionTables()
{
    bool ok = productKeyed([this](const QString& idsIn) {
        return loadGroups(catalogue_sql::selectAllParameters(idsIn), {false}, 2,
                          m_tables.parameters);
    });
    ok = productKeyed([this](const QString& idsIn) {
        return loadGroups(catalogue_sql::selectAllExtraTexts(idsIn), {false, true}, 1,
                          m_tables.extraTexts);
    }) && ok;
    for (const shell::Site site : shell::Site::all()) {
        // This reference into m_tables is captured, so a windowed replay fills the same site's
        // slot; site is captured by value.
        std::optional<RowGroups>& modules = m_tables.modules[site.index()];
        ok = productKeyed([this, site, &modules](const QString& idsIn) {
            return loadGroups(*catalogue_sql::selectAllModules(site.code(), idsIn), {false, true},
                              3, modules);
        }) && ok;
    }
    ok = productKeyed([this](const QString& idsIn) {
        return loadGroups(catalogue_sql::selectAllProductBlogIds(idsIn), {false}, 1,
                          m_tables.productBlogs);
    }) && ok;
    // Blogs are keyed by blog id, not product, so they are read whole.
    ok = loadGroups(catalogue_sql::selectAllBlogs(), {false, true}, 3, m_tables.blogs) && ok;
    return ok;
}

RowsLookup CachingCatalogueReader::fromGroups(const RowGroups& groups, const QString& key)
{
    // A key with no rows answers Found with an empty list, never Missing: having no rows is a full
    // answer.
    return {Lookup::Status::Found, groups.value(PlainKey{key})};
}

RowsLookup CachingCatalogueReader::parameters(const QString& id)
{
    const std::optional<qint64> key = heldId(id);
    if (!m_tables.parameters || !key)
        return live().parameters(id);
    return fromGroups(*m_tables.parameters, QString::number(*key));
}

RowsLookup CachingCatalogueReader::extraTexts(const QString& id, const QString& site)
{
    const std::optional<qint64> key = heldId(id);
    if (!m_tables.extraTexts || !key)
        return live().extraTexts(id, site);
    return fromGroups(*m_tables.extraTexts, QString::number(*key) + u'\n' + folded(site));
}

RowsLookup CachingCatalogueReader::modules(const QString& id, const QString& site, const QString& position)
{
    const std::optional<qint64> key = heldId(id);
    const std::optional<shell::Site> known = shell::Site::fromCode(site);
    // The site must be known and that site's table loaded; any other site goes live.
    if (!known || !m_tables.modules[known->index()] || !key)
        return live().modules(id, site, position);
    return fromGroups(*m_tables.modules[known->index()], QString::number(*key) + u'\n' + folded(position));
}

RowsLookup CachingCatalogueReader::productBlogIds(const QString& id)
{
    const std::optional<qint64> key = heldId(id);
    if (!m_tables.productBlogs || !key)
        return live().productBlogIds(id);
    return fromGroups(*m_tables.productBlogs, QString::number(*key));
}

RowsLookup CachingCatalogueReader::blog(const QString& blogId, const QString& site)
{
    // Blogs are never windowed, so any plain number is looked up, not only held products.
    const std::optional<qint64> key = canonicalId(blogId);
    if (!m_tables.blogs || !key)
        return live().blog(blogId, site);
    return fromGroups(*m_tables.blogs, QString::number(*key) + u'\n' + folded(site));
}

bool CachingCatalogueReader::loadExportTables()
{
    bool ok = productKeyed([this](const QString& idsIn) {
        return loadTable(catalogue_sql::selectAllDataSheets(idsIn), 1, m_tables.dataSheets);
    });
    ok = productKeyed([this](const QString& idsIn) {
        // Three key columns: product id, type and site, folded as storedDescription folds them.
        return loadTable(catalogue_sql::selectAllStoredDescriptions(idsIn), 3,
                         m_tables.storedDescriptions);
    }) && ok;
    return ok;
}

Lookup CachingCatalogueReader::dataSheet(const QString& id)
{
    const std::optional<qint64> key = heldId(id);
    if (!m_tables.dataSheets || !key)
        return live().dataSheet(id);
    return fromTable(m_tables.dataSheets, QString::number(*key));
}

Lookup CachingCatalogueReader::storedDescription(const QString& id, const QString& type, const QString& site)
{
    const std::optional<qint64> key = heldId(id);
    if (!m_tables.storedDescriptions || !key)
        return live().storedDescription(id, type, site);
    return fromTable(m_tables.storedDescriptions, QString::number(*key) + u'\n' + folded(type) + u'\n' + folded(site));
}

bool CachingCatalogueReader::loadSideFileTables()
{
    bool ok = productKeyed([this](const QString& idsIn) {
        return loadGroups(catalogue_sql::selectAllCustomFieldLinks(idsIn), {false, true}, 1,
                          m_tables.customFieldLinks);
    });
    for (const shell::Site site : shell::Site::all()) {
        // Custom fields are keyed by field id, not product, so each site's table is read whole.
        ok = loadGroups(*catalogue_sql::selectAllCustomFields(site.code()), {false}, 3,
                        m_tables.customFields[site.index()])
            && ok;
    }
    ok = productKeyed([this](const QString& idsIn) {
        return loadGroups(catalogue_sql::selectAllRelatedProducts(idsIn), {false}, 2,
                          m_tables.relatedProducts);
    }) && ok;
    ok = productKeyed([this](const QString& idsIn) {
        return loadGroups(catalogue_sql::selectAllRelatedCategoryIds(idsIn), {false, false}, 1,
                          m_tables.relatedCategoryIds);
    }) && ok;
    // The accessory table is read whole, in default pages, with all columns; it does not follow
    // the window.
    ok = loadProductRows(u"stuff_adatbazis"_s, m_tables.stuff) && ok;
    ok = loadTable(catalogue_sql::selectAllStuffMainCategories(), 1, m_tables.stuffMainCategories) && ok;
    return ok;
}

RowsLookup CachingCatalogueReader::customFieldLinks(const QString& id, const QString& site)
{
    const std::optional<qint64> key = heldId(id);
    if (!m_tables.customFieldLinks || !key)
        return live().customFieldLinks(id, site);
    return fromGroups(*m_tables.customFieldLinks, QString::number(*key) + u'\n' + folded(site));
}

RowsLookup CachingCatalogueReader::customField(const QString& fieldId, const QString& site)
{
    const std::optional<qint64> key = canonicalId(fieldId);
    const std::optional<shell::Site> known = shell::Site::fromCode(site);
    // canonicalId rather than heldId: custom fields are not product-keyed, so the window does not
    // matter.
    if (!known || !m_tables.customFields[known->index()] || !key)
        return live().customField(fieldId, site);
    return fromGroups(*m_tables.customFields[known->index()], QString::number(*key));
}

RowsLookup CachingCatalogueReader::relatedProducts(const QString& id)
{
    const std::optional<qint64> key = heldId(id);
    if (!m_tables.relatedProducts || !key)
        return live().relatedProducts(id);
    return fromGroups(*m_tables.relatedProducts, QString::number(*key));
}

RowsLookup CachingCatalogueReader::relatedCategoryIds(const QString& id, const QString& type)
{
    const std::optional<qint64> key = heldId(id);
    const std::optional<qint64> typeKey = canonicalId(type);
    // The type must also be a plain number. Both parts are rebuilt with QString::number to match
    // the unfolded key, for example id "7" and type "2" giving "7\n2".
    if (!m_tables.relatedCategoryIds || !key || !typeKey)
        return live().relatedCategoryIds(id, type);
    return fromGroups(*m_tables.relatedCategoryIds, QString::number(*key) + u'\n' + QString::number(*typeKey));
}

Lookup CachingCatalogueReader::stuffMainCategory(const QString& id)
{
    const std::optional<qint64> key = canonicalId(id);
    // Accessories are held whole, so any plain number is looked up.
    if (!m_tables.stuffMainCategories || !key)
        return live().stuffMainCategory(id);
    return fromTable(m_tables.stuffMainCategories, QString::number(*key));
}

} // namespace model
