#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QHash>

#include "model/catalogue_reader.h"
#include "model/kept_texts.h"
#include "model/plain_key.h"
#include "model/live_catalogue_reader.h"

namespace model {

// A phrase and a language as the server matches them (see CachingCatalogueReader).
struct DictionaryKey {
    QString phrase;
    QString language;
    bool operator==(const DictionaryKey& other) const
    {
        return phrase == other.phrase && language == other.language;
    }
};
size_t qHash(const DictionaryKey& key, size_t seed = 0) noexcept;

// For one export run: the dictionary is read once; a phrase added during the run is
// stored as by the live reader and remembered. Until loadDictionary() succeeds it
// answers live, so a failed load never turns every phrase into a question.
class CachingCatalogueReader final : public CatalogueReader {
public:
    CachingCatalogueReader(shell::Connection& connection, shell::Interaction& io);
    // A copy for a helper thread: it shares the loaded tables (nothing is copied, and
    // what the original stores later stays out of the copy) and answers from them
    // only. A question they cannot answer raises shell::NeedsOwnThread instead of
    // being read live; io is the helper's own (see shell::HelperThreadInteraction).
    CachingCatalogueReader(const CachingCatalogueReader& loaded, shell::Interaction& io);

    // On a catalogue of more than wholeLimit products, the product-keyed tables (the
    // products, their fixed prices and currencies, description rows, data sheets, stored
    // descriptions and side-file links) are held a window of products at a time: the
    // loads below then read the other tables only, and loadProductWindow reads these
    // for each window. Asked before the loads; one statement, false when it failed
    // (reported: the tables are then held whole).
    bool holdProductsInWindows(qsizetype wholeLimit, qsizetype window);
    qsizetype productWindow() const override { return m_windowSize; }
    bool loadProductWindow(const QStringList& ids) override;
    void productColumn(const QStringList& ids, const QString& column,
                       const std::function<void(qsizetype, const FieldsLookup&)>& each) override;

    // One statement for the whole dictionary; false when it failed (reported).
    bool loadDictionary();
    bool dictionaryLoaded() const { return m_tables.dictionaryLoaded; }

    // Every laptop_adatbazis row, read in pages of pageRows in id order (a statement
    // each); false when one failed (reported). With columns (id among them), only those
    // are kept: a question about another column is read live.
    bool loadProducts(int pageRows = 20000, const QStringList& columns = {});
    // The fixed prices, currencies, taxes, exchange rates and margins, one statement
    // each; false when one failed (reported; that table is then read live).
    bool loadPricing();
    // Parameters, extra texts, the three sites' modules, blog links and blogs, one
    // statement each; false when one failed (reported; that table is then read live).
    bool loadDescriptionTables();
    // The data-sheet flags and the stored descriptions, one statement each; false when
    // one failed (reported; that table is then read live).
    bool loadExportTables();
    // What the custom-field and related-products files read: the links, the three
    // sites' custom fields, the related products and categories, the accessories and
    // their root categories, one statement each; false when one failed (reported;
    // that table is then read live).
    bool loadSideFileTables();

    shell::Interaction& interaction() override { return m_io; }
    // Each copy keeps its own (one per helper thread), bounded in size (see KeptTexts).
    KeptTexts* keptTexts() override { return &m_keptTexts; }
    TranslationLookup translation(const QString& phrase, const QString& language) override;
    bool addTranslation(const QString& phrase, const QString& language, const QString& text) override;
    FieldsLookup productFields(const QString& id, const QStringList& columns, bool newestFirst = false) override;
    FieldsLookup stuffFields(const QString& id, const QStringList& columns) override;
    Lookup fixPrice(const QString& id, const QString& language) override;
    Lookup tax(const QString& language) override;
    Lookup currency(const QString& id) override;
    Lookup exchangeRate(const QString& from, const QString& to) override;
    Lookup profitMargin(const QString& from, const QString& to) override;
    RowsLookup parameters(const QString& id) override;
    RowsLookup extraTexts(const QString& id, const QString& site) override;
    RowsLookup modules(const QString& id, const QString& site, const QString& position) override;
    RowsLookup productBlogIds(const QString& id) override;
    RowsLookup blog(const QString& blogId, const QString& site) override;
    Lookup dataSheet(const QString& id) override;
    Lookup storedDescription(const QString& id, const QString& type, const QString& site) override;
    RowsLookup customFieldLinks(const QString& id, const QString& site) override;
    RowsLookup customField(const QString& fieldId, const QString& site) override;
    RowsLookup relatedProducts(const QString& id) override;
    RowsLookup relatedCategoryIds(const QString& id, const QString& type) override;
    Lookup stuffMainCategory(const QString& id) override;

private:
    using Key = DictionaryKey;
    static Key keyOf(const QString& phrase, const QString& language);
    // A text key as the catalogue's collation compares it: case and trailing blanks ignored.
    static QString folded(const QString& text);
    using Table = QHash<PlainKey, QString>;
    // Rows grouped by a key made of leading columns; the remaining columns are the row.
    using RowGroups = QHash<PlainKey, QList<QStringList>>;
    bool loadTable(const QString& sql, int keyColumns, std::optional<Table>& table);
    bool loadGroups(const QString& sql, const QList<bool>& keyFolded, int columns, std::optional<RowGroups>& groups);
    // Every row of a product table, by id, with its column positions. Most values repeat
    // from product to product (makers, components, flags): each distinct value is kept
    // once in values, and a row is its columns' places there, so a big catalogue stays
    // small. Everything is implicitly shared: a helper's copy costs nothing.
    struct ProductRows {
        QHash<qint64, qsizetype> rows; // id: where its row starts in cells
        QList<quint32> cells;          // each row's columns in turn, as places in values
        QList<QString> values;
        QHash<PlainKey, int> columns; // asked for by name several times per product and file
    };
    bool loadProductRows(const QString& table, std::optional<ProductRows>& into, int pageRows = 20000,
                         const QStringList& columns = {}, const QString& idsIn = {});
    bool loadFixPrices(const QString& idsIn);
    // A product-keyed table's load (idsIn: see catalogue_sql::idList): run now for the
    // whole table, or kept for each window.
    using WindowLoad = std::function<bool(const QString& idsIn)>;
    bool productKeyed(WindowLoad load);
    // Lets every product-keyed table go, before the next window is read.
    void dropProductKeyed();
    // The key of a product whose product-keyed rows are held: nullopt for one the server
    // reads in its own way or one outside the window in hand (both read live).
    std::optional<qint64> heldId(const QString& id) const;
    bool holds(qint64 key) const;
    // The columns of a loaded row; nullopt when a column is not among the loaded ones.
    static std::optional<FieldsLookup> fieldsOf(const ProductRows& loaded, qint64 id, const QStringList& columns);
    static RowsLookup fromGroups(const RowGroups& groups, const QString& key);
    // Where a question the tables cannot answer goes: the live reader, or, in a
    // helper's copy, nowhere (NeedsOwnThread).
    CatalogueReader& live();
    shell::Connection& session();

    // What the loads read. Each table is implicitly shared, so a copy costs nothing.
    struct Tables {
        bool dictionaryLoaded = false;
        QHash<Key, QString> dictionary;
        std::optional<ProductRows> products; // laptop_adatbazis
        std::optional<ProductRows> stuff;    // stuff_adatbazis
        std::optional<QHash<qint64, QStringList>> fixPrices; // hu, sk, cz by product id
        std::optional<Table> taxes;
        std::optional<Table> currencies;
        std::optional<Table> exchangeRates; // key: from + '\n' + to
        std::optional<Table> profitMargins;
        std::optional<RowGroups> parameters;   // product id
        std::optional<RowGroups> extraTexts;   // product id, site
        std::optional<RowGroups> modules[3];   // hu, sk, cz: product id, position
        std::optional<RowGroups> productBlogs; // product id
        std::optional<RowGroups> blogs;        // blog id, site
        std::optional<Table> dataSheets;         // product id
        std::optional<Table> storedDescriptions; // product id, type, site
        std::optional<RowGroups> customFieldLinks;   // product id, site
        std::optional<RowGroups> customFields[3];    // hu, sk, cz: cf_id
        std::optional<RowGroups> relatedProducts;    // product id
        std::optional<RowGroups> relatedCategoryIds; // product id, category type
        std::optional<Table> stuffMainCategories;    // accessory id
        // The products of the window in hand; none while the tables are held whole.
        std::optional<QSet<qint64>> window;
    };

    std::unique_ptr<LiveCatalogueReader> m_live; // none in a helper's copy
    shell::Connection* m_connection = nullptr;   // likewise
    shell::Interaction& m_io;
    Tables m_tables;
    KeptTexts m_keptTexts;
    // The price of every product asks for the same few rates, margins and taxes: the
    // last answer of each is kept with what it was asked for.
    struct LastLookup {
        template <typename Find>
        Lookup get(const QString& first, const QString& second, Find&& find)
        {
            if (!known || first != askedFirst || second != askedSecond) {
                value = find();
                askedFirst = first;
                askedSecond = second;
                known = true;
            }
            return value;
        }
        bool known = false;
        QString askedFirst;
        QString askedSecond;
        Lookup value;
    };
    LastLookup m_lastTax;
    LastLookup m_lastRate;
    LastLookup m_lastMargin;
    qsizetype m_windowSize = 0;        // 0: held whole
    QList<WindowLoad> m_windowLoads; // the product-keyed loads to run for each window
};

} // namespace model
