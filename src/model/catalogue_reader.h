#pragma once

#include <functional>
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

class KeptTexts;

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

    // Texts made from the product's values alone that a run over loaded tables may keep
    // and give again for the same values (the dictionary does not change under it);
    // nullptr where nothing may be kept (a live reader sees every change).
    virtual KeptTexts* keptTexts() { return nullptr; }

    // The newest dictionary row of a phrase for a language code (as stored: upper case).
    virtual TranslationLookup translation(const QString& phrase, const QString& language) = 0;
    // Stores a new dictionary row; false when the statement failed (reported).
    virtual bool addTranslation(const QString& phrase, const QString& language, const QString& text) = 0;

    // Columns of a laptop_adatbazis row ("SELECT <columns> ... WHERE id='<id>';", with
    // "ORDER BY id DESC LIMIT 1" when newestFirst), and of a stuff_adatbazis row.
    virtual FieldsLookup productFields(const QString& id, const QStringList& columns,
                                       bool newestFirst = false) = 0;
    virtual FieldsLookup stuffFields(const QString& id, const QStringList& columns) = 0;
    // One column of many products: each(i, the column of ids[i]) in the list's order.
    // This one asks productFields for each; a reader holding its products a window at a
    // time reads the rest of a long list in a few statements.
    virtual void productColumn(const QStringList& ids, const QString& column,
                               const std::function<void(qsizetype, const FieldsLookup&)>& each);

    // A catalogue too big to hold whole is held a window of products at a time: a loop
    // over a long list loads the window that starts at each multiple of productWindow()
    // (see enterProductWindow). 0: no windows (held whole, or read live).
    virtual qsizetype productWindow() const { return 0; }
    // Holds the product-keyed tables of these products (at most productWindow() of them)
    // in place of the last window's; a product outside it is read live. False when a
    // statement failed (reported; that table is then read live).
    virtual bool loadProductWindow(const QStringList& ids)
    {
        Q_UNUSED(ids);
        return true;
    }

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

    // The storefront's side files. A laptop's custom-field links of a site (pcf_cf_id),
    // oldest link first.
    virtual RowsLookup customFieldLinks(const QString& id, const QString& site) = 0;
    // A custom field of the site (hu, sk, cz): cf_title, cf_items, cf_values.
    virtual RowsLookup customField(const QString& fieldId, const QString& site) = 0;
    // A laptop's related products: related id, related type ("0" laptop, "1" accessory),
    // in linking order.
    virtual RowsLookup relatedProducts(const QString& id) = 0;
    // A laptop's related category ids of one type ("0" categories, "1" stuff_categories),
    // in linking order.
    virtual RowsLookup relatedCategoryIds(const QString& id, const QString& type) = 0;
    // The name of the accessory's root category with the highest id; Missing without one.
    virtual Lookup stuffMainCategory(const QString& id) = 0;
};

// Loops over a long list of products call this before using ids[i]: where the reader
// holds its products a window at a time, the window that starts at i is loaded (false
// when a statement failed: reported, and those products are read live).
bool enterProductWindow(CatalogueReader& reader, const QStringList& ids, qsizetype i);

} // namespace model
