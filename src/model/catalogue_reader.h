#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The one way generators read the catalogue. The live reader runs a statement per
// question; an export may use the caching reader, which loads what a run needs in a
// few statements and answers from memory with the same results.
namespace model {

struct TranslationLookup {
    enum class Status {
        Found,   // text is the newest translation (it may be empty)
        Missing, // no row for the phrase and language
        Failed,  // the statement failed and has been reported
    };
    Status status = Status::Missing;
    QString text;

    bool found() const { return status == Status::Found; }
};

// Any single-value lookup: found (text), no row, or a failed statement (reported).
using Lookup = TranslationLookup;

// Columns of one product row, in the order asked for.
struct FieldsLookup {
    Lookup::Status status = Lookup::Status::Missing;
    QStringList values;

    bool found() const { return status == Lookup::Status::Found; }
    QString value(int index) const { return values.value(index); }
};

// Several rows of a side table, each with its columns in the order asked for. A failed
// statement (reported) gives no rows.
struct RowsLookup {
    Lookup::Status status = Lookup::Status::Missing;
    QList<QStringList> rows;

    bool failed() const { return status == Lookup::Status::Failed; }
};

class CatalogueReader {
public:
    virtual ~CatalogueReader() = default;

    // Where failed statements are reported and questions are asked.
    virtual shell::Interaction& interaction() = 0;

    // The newest dictionary row of a phrase for a language code (as stored: upper case).
    virtual TranslationLookup translation(const QString& phrase, const QString& language) = 0;
    // Stores a new dictionary row; false when the statement failed (reported).
    virtual bool addTranslation(const QString& phrase, const QString& language, const QString& text) = 0;

    // Columns of a laptop_adatbazis row ("SELECT <columns> ... WHERE id='<id>';", with
    // "ORDER BY id DESC LIMIT 1" when newestFirst), and of a stuff_adatbazis row.
    virtual FieldsLookup productFields(const QString& id, const QStringList& columns,
                                       bool newestFirst = false) = 0;
    virtual FieldsLookup stuffFields(const QString& id, const QStringList& columns) = 0;

    // Price inputs, each the newest row of its table. language: hu, sk or cz.
    virtual Lookup fixPrice(const QString& id, const QString& language) = 0;
    virtual Lookup tax(const QString& language) = 0;
    virtual Lookup currency(const QString& id) = 0;
    virtual Lookup exchangeRate(const QString& from, const QString& to) = 0;
    virtual Lookup profitMargin(const QString& from, const QString& to) = 0;

    // Tells the user about a problem once in this reader's life (one run), however
    // many products run into it.
    virtual void reportOnce(const QString& message);

private:
    QSet<QString> m_reported;

public:
    // A laptop's description rows (product type 0). site: the lower-case code.
    // Parameters: key, value, newest first.
    virtual RowsLookup parameters(const QString& id) = 0;
    // Extra texts of the site (ex_text), oldest first.
    virtual RowsLookup extraTexts(const QString& id, const QString& site) = 0;
    // Modules of the site (hu, sk, cz) at a position: caption, caption visible, text.
    virtual RowsLookup modules(const QString& id, const QString& site, const QString& position) = 0;
    // The blog ids linked to the product, in linking order.
    virtual RowsLookup productBlogIds(const QString& id) = 0;
    // The blog of the site: title, url, text (at most one row).
    virtual RowsLookup blog(const QString& blogId, const QString& site) = 0;

    // The newest data-sheet flag of a laptop (pa_adatlap as stored: "1" or "0").
    virtual Lookup dataSheet(const QString& id) = 0;
    // The oldest stored description of a type ("SD" short, "LD" long) for a site
    // code as stored (upper case).
    virtual Lookup storedDescription(const QString& id, const QString& type, const QString& site) = 0;
};

// Passes every question on to another reader; a decorator overrides what it changes.
class ForwardingCatalogueReader : public CatalogueReader {
public:
    explicit ForwardingCatalogueReader(CatalogueReader& inner) : m_inner(inner) {}

    shell::Interaction& interaction() override { return m_inner.interaction(); }
    void reportOnce(const QString& message) override { m_inner.reportOnce(message); }
    TranslationLookup translation(const QString& phrase, const QString& language) override
    {
        return m_inner.translation(phrase, language);
    }
    bool addTranslation(const QString& phrase, const QString& language, const QString& text) override
    {
        return m_inner.addTranslation(phrase, language, text);
    }
    FieldsLookup productFields(const QString& id, const QStringList& columns, bool newestFirst = false) override
    {
        return m_inner.productFields(id, columns, newestFirst);
    }
    FieldsLookup stuffFields(const QString& id, const QStringList& columns) override
    {
        return m_inner.stuffFields(id, columns);
    }
    Lookup fixPrice(const QString& id, const QString& language) override { return m_inner.fixPrice(id, language); }
    Lookup tax(const QString& language) override { return m_inner.tax(language); }
    Lookup currency(const QString& id) override { return m_inner.currency(id); }
    Lookup exchangeRate(const QString& from, const QString& to) override { return m_inner.exchangeRate(from, to); }
    Lookup profitMargin(const QString& from, const QString& to) override { return m_inner.profitMargin(from, to); }
    RowsLookup parameters(const QString& id) override { return m_inner.parameters(id); }
    RowsLookup extraTexts(const QString& id, const QString& site) override { return m_inner.extraTexts(id, site); }
    RowsLookup modules(const QString& id, const QString& site, const QString& position) override
    {
        return m_inner.modules(id, site, position);
    }
    RowsLookup productBlogIds(const QString& id) override { return m_inner.productBlogIds(id); }
    RowsLookup blog(const QString& blogId, const QString& site) override { return m_inner.blog(blogId, site); }
    Lookup dataSheet(const QString& id) override { return m_inner.dataSheet(id); }
    Lookup storedDescription(const QString& id, const QString& type, const QString& site) override
    {
        return m_inner.storedDescription(id, type, site);
    }

protected:
    CatalogueReader& inner() { return m_inner; }

private:
    CatalogueReader& m_inner;
};

class LiveCatalogueReader final : public CatalogueReader {
public:
    LiveCatalogueReader(shell::Connection& connection, shell::Interaction& io);

    shell::Interaction& interaction() override { return m_io; }
    TranslationLookup translation(const QString& phrase, const QString& language) override;
    bool addTranslation(const QString& phrase, const QString& language, const QString& text) override;
    FieldsLookup productFields(const QString& id, const QStringList& columns, bool newestFirst = false) override;
    FieldsLookup stuffFields(const QString& id, const QStringList& columns) override;
    Lookup fixPrice(const QString& id, const QString& language) override;
    Lookup tax(const QString& language) override;
    Lookup currency(const QString& id) override;
    Lookup exchangeRate(const QString& from, const QString& to) override;
    Lookup profitMargin(const QString& from, const QString& to) override;

private:
    Lookup single(const QString& sql);
    FieldsLookup fields(const QString& sql, qsizetype count);

    shell::Connection& m_connection;
    shell::Interaction& m_io;

public:
    RowsLookup parameters(const QString& id) override;
    RowsLookup extraTexts(const QString& id, const QString& site) override;
    RowsLookup modules(const QString& id, const QString& site, const QString& position) override;
    RowsLookup productBlogIds(const QString& id) override;
    RowsLookup blog(const QString& blogId, const QString& site) override;
    Lookup dataSheet(const QString& id) override;
    Lookup storedDescription(const QString& id, const QString& type, const QString& site) override;

private:
    RowsLookup rows(const QString& sql, int columns);
};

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

    // One statement for the whole dictionary; false when it failed (reported).
    bool loadDictionary();
    bool dictionaryLoaded() const { return m_tables.dictionaryLoaded; }

    // One statement for every laptop_adatbazis row; false when it failed (reported).
    bool loadProducts();
    // The fixed prices, currencies, taxes, exchange rates and margins, one statement
    // each; false when one failed (reported; that table is then read live).
    bool loadPricing();
    // Parameters, extra texts, the three sites' modules, blog links and blogs, one
    // statement each; false when one failed (reported; that table is then read live).
    bool loadDescriptionTables();
    // The data-sheet flags and the stored descriptions, one statement each; false when
    // one failed (reported; that table is then read live).
    bool loadExportTables();

    shell::Interaction& interaction() override { return m_io; }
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

private:
    using Key = std::pair<QString, QString>; // phrase, language as the server matches it
    static Key keyOf(const QString& phrase, const QString& language);
    // A text key as the catalogue's collation compares it: case and trailing blanks ignored.
    static QString folded(const QString& text);
    using Table = QHash<QString, QString>;
    // Rows grouped by a key made of leading columns; the remaining columns are the row.
    using RowGroups = QHash<QString, QList<QStringList>>;
    bool loadTable(const QString& sql, int keyColumns, std::optional<Table>& table);
    bool loadGroups(const QString& sql, const QList<bool>& keyFolded, int columns, std::optional<RowGroups>& groups);
    static RowsLookup fromGroups(const RowGroups& groups, const QString& key);
    // Where a question the tables cannot answer goes: the live reader, or, in a
    // helper's copy, nowhere (NeedsOwnThread).
    CatalogueReader& live();
    shell::Connection& session();

    // What the loads read. Each table is implicitly shared, so a copy costs nothing.
    struct Tables {
        bool dictionaryLoaded = false;
        QHash<Key, QString> dictionary;
        std::optional<QHash<qint64, QStringList>> products; // every column, by id
        QHash<QString, int> productColumns;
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
    };

    std::unique_ptr<LiveCatalogueReader> m_live; // none in a helper's copy
    shell::Connection* m_connection = nullptr;   // likewise
    shell::Interaction& m_io;
    Tables m_tables;
};

} // namespace model
