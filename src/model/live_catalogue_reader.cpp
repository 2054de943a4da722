/*
 * Answers each CatalogueReader question by building its statement through catalogue_sql or
 * dictionary_sql and running it on the stored connection. Three helpers do the reading: single
 * takes the first column of the first row, fields takes a given number of columns from the first
 * row, and rows takes a fixed column count from every row. Each run goes through shell::RunQuery
 * with the stored Interaction, and a failed run becomes Status::Failed. The connection and
 * interaction are held by reference, so they must outlive the reader.
 */
#include "model/live_catalogue_reader.h"

#include <QSqlRecord>

#include "common/text.h"
#include "model/catalogue_sql.h"
#include "model/dictionary_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace model {

namespace {

// Table name passed to the product field statement; stuffFields names its own table directly.
const QString productTable = u"laptop_adatbazis"_s;

} // namespace

LiveCatalogueReader::LiveCatalogueReader(shell::Connection& connection, shell::Interaction& io)
    : m_connection(connection), m_io(io)
{
}

// Found carries the first column of the first matching row. An empty result is Missing, which is
// kept distinct from a failed run.
TranslationLookup LiveCatalogueReader::translation(const QString& phrase, const QString& language)
{
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, dictionary_sql::selectTranslation(phrase, language)))
        return {TranslationLookup::Status::Failed, {}};
    if (!query.next())
        return {TranslationLookup::Status::Missing, {}};
    return {TranslationLookup::Status::Found, query.text(0)};
}

// Returns only whether the insert ran; nothing is read back.
bool LiveCatalogueReader::addTranslation(const QString& phrase, const QString& language,
                                         const QString& text)
{
    shell::Query query(m_connection);
    return shell::RunQuery(m_io, query, dictionary_sql::insertTranslation(phrase, language, text));
}

// Found, Missing and Failed tell apart a present value, an empty result and a failed statement.
// Only the first row's first column is read; later rows are ignored.
Lookup LiveCatalogueReader::single(const QString& sql)
{
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, sql))
        return {Lookup::Status::Failed, {}};
    if (!query.next())
        return {Lookup::Status::Missing, {}};
    return {Lookup::Status::Found, query.text(0)};
}

FieldsLookup LiveCatalogueReader::fields(const QString& sql, qsizetype count)
{
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, sql))
        return {Lookup::Status::Failed, {}};
    if (!query.next())
        return {Lookup::Status::Missing, {}};
    FieldsLookup result{Lookup::Status::Found, {}};
    // count comes from the caller's column list. With three columns asked, values holds texts 0..2
    // of the first row, in that order.
    for (int i = 0; i < count; ++i)
        result.values.append(query.text(i));
    return result;
}

FieldsLookup LiveCatalogueReader::productFields(const QString& id, const QStringList& columns, bool newestFirst)
{
    return fields(catalogue_sql::selectProductFields(productTable, columns, id, newestFirst), columns.size());
}

FieldsLookup LiveCatalogueReader::stuffFields(const QString& id, const QStringList& columns)
{
    // Same column handling as productFields, but read from stuff_adatbazis instead of the product
    // table.
    return fields(catalogue_sql::selectProductFields(u"stuff_adatbazis"_s, columns, id), columns.size());
}

Lookup LiveCatalogueReader::fixPrice(const QString& id, const QString& language)
{
    // There are fixed-price columns for the three sites only.
    const std::optional<QString> sql = catalogue_sql::selectFixPrice(id, language);
    // No fixed-price statement for this language is reported as Missing, not Failed, so callers
    // treat it like an absent value.
    if (!sql)
        return {Lookup::Status::Missing, {}};
    return single(*sql);
}

Lookup LiveCatalogueReader::tax(const QString& language)
{
    return single(catalogue_sql::selectTax(language));
}

Lookup LiveCatalogueReader::currency(const QString& id)
{
    return single(catalogue_sql::selectCurrency(id));
}

Lookup LiveCatalogueReader::exchangeRate(const QString& from, const QString& to)
{
    return single(catalogue_sql::selectExchangeRate(from, to));
}

Lookup LiveCatalogueReader::profitMargin(const QString& from, const QString& to)
{
    return single(catalogue_sql::selectProfitMargin(from, to));
}

RowsLookup LiveCatalogueReader::rows(const QString& sql, int columns)
{
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, sql))
        return {Lookup::Status::Failed, {}};
    // Unlike single, an empty result stays Found with no rows, so a RowsLookup from here is never
    // Missing.
    RowsLookup result{Lookup::Status::Found, {}};
    while (query.next()) {
        QStringList row;
        // Every row gets exactly columns texts, from index 0 upwards.
        for (int i = 0; i < columns; ++i)
            row.append(query.text(i));
        result.rows.append(std::move(row));
    }
    return result;
}

RowsLookup LiveCatalogueReader::parameters(const QString& id)
{
    return rows(catalogue_sql::selectParameters(id), 2);
}

RowsLookup LiveCatalogueReader::extraTexts(const QString& id, const QString& site)
{
    return rows(catalogue_sql::selectExtraTexts(id, site), 1);
}

RowsLookup LiveCatalogueReader::modules(const QString& id, const QString& site, const QString& position)
{
    // Only the three sites have module tables.
    const std::optional<QString> sql = catalogue_sql::selectModules(id, site, position);
    // A site without a module statement gives an empty Found result, the same as a site that has
    // no modules.
    if (!sql)
        return {Lookup::Status::Found, {}};
    return rows(*sql, 3);
}

RowsLookup LiveCatalogueReader::productBlogIds(const QString& id)
{
    return rows(catalogue_sql::selectProductBlogIds(id), 1);
}

RowsLookup LiveCatalogueReader::blog(const QString& blogId, const QString& site)
{
    RowsLookup found = rows(catalogue_sql::selectBlog(blogId, site), 3);
    // The key is unique: one row at most, as the newest-first order would give it.
    if (found.rows.size() > 1)
        found.rows.resize(1);
    return found;
}

Lookup LiveCatalogueReader::dataSheet(const QString& id)
{
    return single(catalogue_sql::selectDataSheet(id));
}

Lookup LiveCatalogueReader::storedDescription(const QString& id, const QString& type, const QString& site)
{
    return single(catalogue_sql::selectStoredDescription(id, type, site));
}

RowsLookup LiveCatalogueReader::customFieldLinks(const QString& id, const QString& site)
{
    return rows(catalogue_sql::selectCustomFieldLinks(id, site), 1);
}

RowsLookup LiveCatalogueReader::customField(const QString& fieldId, const QString& site)
{
    const std::optional<QString> sql = catalogue_sql::selectCustomField(fieldId, site);
    // As with modules, a site with no statement yields Found with no rows.
    if (!sql)
        return {Lookup::Status::Found, {}};
    return rows(*sql, 3);
}

RowsLookup LiveCatalogueReader::relatedProducts(const QString& id)
{
    return rows(catalogue_sql::selectRelatedProducts(id), 2);
}

RowsLookup LiveCatalogueReader::relatedCategoryIds(const QString& id, const QString& type)
{
    return rows(catalogue_sql::selectRelatedCategoryIds(id, type), 1);
}

Lookup LiveCatalogueReader::stuffMainCategory(const QString& id)
{
    return single(catalogue_sql::selectStuffMainCategory(id));
}

} // namespace model
