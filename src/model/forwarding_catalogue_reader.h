/*
 * Implements every CatalogueReader call by passing the same arguments to a wrapped reader and
 * returning its answer unchanged. A decorator derives from it, overrides only the calls it alters
 * and reaches the wrapped reader through inner(). Every call it leaves alone, interaction,
 * reportOnce and keptTexts among them, goes straight through, so state such as the kept texts is
 * the wrapped reader's. Only the reference is stored.
 */
#pragma once

#include "model/catalogue_reader.h"

namespace model {

// Passes every question on to another reader; a decorator overrides what it changes.
class ForwardingCatalogueReader : public CatalogueReader {
public:
    // The wrapped reader is held by reference and must outlive this one.
    explicit ForwardingCatalogueReader(CatalogueReader& inner) : m_inner(inner) {}

    shell::Interaction& interaction() override { return m_inner.interaction(); }
    void reportOnce(const QString& message) override { m_inner.reportOnce(message); }
    KeptTexts* keptTexts() override { return m_inner.keptTexts(); }
    TranslationLookup translation(const QString& phrase, const QString& language) override
    {
        return m_inner.translation(phrase, language);
    }
    bool addTranslation(const QString& phrase, const QString& language, const QString& text) override
    {
        return m_inner.addTranslation(phrase, language, text);
    }
    // Default arguments of virtual functions bind to the static type: this false applies only when
    // the call is made through this class or a subclass.
    FieldsLookup productFields(const QString& id, const QStringList& columns, bool newestFirst = false) override
    {
        return m_inner.productFields(id, columns, newestFirst);
    }
    FieldsLookup stuffFields(const QString& id, const QStringList& columns) override
    {
        return m_inner.stuffFields(id, columns);
    }
    void productColumn(const QStringList& ids, const QString& column,
                       const std::function<void(qsizetype, const FieldsLookup&)>& each) override
    {
        m_inner.productColumn(ids, column, each);
    }
    // m_inner is a reference, so its const member can be called here.
    qsizetype productWindow() const override { return m_inner.productWindow(); }
    bool loadProductWindow(const QStringList& ids) override { return m_inner.loadProductWindow(ids); }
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
    RowsLookup customFieldLinks(const QString& id, const QString& site) override
    {
        return m_inner.customFieldLinks(id, site);
    }
    RowsLookup customField(const QString& fieldId, const QString& site) override
    {
        return m_inner.customField(fieldId, site);
    }
    RowsLookup relatedProducts(const QString& id) override { return m_inner.relatedProducts(id); }
    RowsLookup relatedCategoryIds(const QString& id, const QString& type) override
    {
        return m_inner.relatedCategoryIds(id, type);
    }
    Lookup stuffMainCategory(const QString& id) override { return m_inner.stuffMainCategory(id); }

protected:
    // Lets a decorator ask the wrapped reader directly, for example to look a value up and then
    // change it.
    CatalogueReader& inner() { return m_inner; }

private:
    // A reference member implicitly deletes copy assignment, so a forwarding reader cannot be
    // reassigned.
    CatalogueReader& m_inner;
};

} // namespace model
