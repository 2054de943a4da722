/*
 * Declares the reader that answers every CatalogueReader question against a live database
 * connection, reporting through the given Interaction. The public overrides each build one
 * statement; the private single, fields and rows helpers run it and shape the result.
 */
#pragma once

#include "model/catalogue_reader.h"

namespace model {

// Runs the statement of each question on the connection it was given.
class LiveCatalogueReader final : public CatalogueReader {
public:
    // Both references are stored, not copied, so the connection and interaction must outlive the
    // reader.
    LiveCatalogueReader(shell::Connection& connection, shell::Interaction& io);

    // Hands back the same Interaction that every query reports to.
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
    RowsLookup customFieldLinks(const QString& id, const QString& site) override;
    RowsLookup customField(const QString& fieldId, const QString& site) override;
    RowsLookup relatedProducts(const QString& id) override;
    RowsLookup relatedCategoryIds(const QString& id, const QString& type) override;
    Lookup stuffMainCategory(const QString& id) override;

private:
    Lookup single(const QString& sql);
    // count is how many leading columns of the first row go into values.
    FieldsLookup fields(const QString& sql, qsizetype count);
    // columns is the number of texts read from each row; the result is Found or Failed.
    RowsLookup rows(const QString& sql, int columns);

    // Bound at construction and never reseated; every Query is built on it.
    shell::Connection& m_connection;
    shell::Interaction& m_io;
};

} // namespace model
