/*
 * Validates a product from the record window and writes it to the database in one transaction.
 * writeProductRecord refuses unusable amounts or a "~" through refusedValue, hands out a serial
 * for a new product, and builds the row values with productRowValues. It then inserts or updates
 * the product row, replaces its category rows, and writes fixed prices, currency, the data-sheet
 * flag, the a_betu marker and the stock row. For a new product it also moves side rows from the
 * temporary id before committing. Any failed statement is reported and returns before the commit,
 * and category themes run only after a commit that replaced the category rows.
 */
#include "editing/record_save.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "categories/category_operations.h"
#include "common/numeric.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "components/component_records.h"
#include "editing/record_sql.h"
#include "editing/serial_numbers.h"
#include "editing/side_records.h"
#include "model/catalogue_reader.h"
#include "model/side_tables.h"
#include "pricing/price_rules.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "shell/transaction.h"
#include "textgen/dictionary.h"

using namespace Qt::StringLiterals;

namespace editing {

namespace {

const QString dataSheetQuestion = u"Nincs bepipálva az adatlap kapcsoló. Nem lehet, hogy csak elfelejtetted "
                                  u"bekapcsolni... Bekapcsoljam?"_s;
const QString notConnected = u"Not connected to server."_s;
const QString fixCompleted = u"Association FIX Completed"_s;
const QString categoryTable = u"product_categories"_s;

// Three HU|SK|CZ parts, each storable and trimmed.
QString storableParts(const QString& joined)
{
    // StringExtract's parts are read with value(i), so an input with fewer than three parts still
    // yields three. For example, "100|5" gets a third part made from an empty string.
    const QStringList parts = common::StringExtract(joined, u'|');
    QStringList stored;
    for (int i = 0; i < 3; ++i)
        stored.append(common::trim(common::MakeValidNumericValue_save(parts.value(i))));
    return stored.join(u'|');
}

// With conversion off the text is kept as typed, apart from the operating system's quoting. With
// conversion on, the column's converter is used only when the column is a component column and has
// one.
QString storedComponent(const QString& column, const QString& text, bool conversionOn)
{
    // The operating system passes MagicQuotes whether converted or not.
    const QString input = column == u"operacios_rendszer"_s ? common::MagicQuotes(text) : text;
    if (!conversionOn)
        return input;
    const components::ComponentColumn* c = components::componentColumn(column);
    return c && c->convert ? c->convert(input) : input;
}

// An empty factory is replaced by one making QuietObserver, so fixAssociations always gets a
// usable factory.
categories::ObserverFactory observersOr(const categories::ObserverFactory& observers)
{
    if (observers)
        return observers;
    return [] { return std::make_unique<categories::QuietObserver>(); };
}

// Runs a statement of a save; a failure is reported with the server message and, when
// given, the save's own text behind it.
class SaveStatements {
public:
    // Every statement of one save goes through this single query, so later reads see the rows that
    // earlier statements wrote on the same connection.
    SaveStatements(shell::Connection& connection, shell::Interaction& io) : m_query(connection), m_io(io) {}

    bool run(const QString& sql, const QString& note = {})
    {
        if (m_query.exec(sql))
            return true;
        QString message = m_query.errorText();
        // The note follows the server text after two carriage returns.
        if (!note.isEmpty())
            message += u"\r\r"_s + note;
        shell::Exception_Found(m_io, sql, message);
        return false;
    }
    // A read: whether it found a row; nullopt after a failure (reported).
    std::optional<bool> exists(const QString& sql, const QString& note = {})
    {
        if (!run(sql, note))
            return std::nullopt;
        // True when the statement returned at least one row.
        return m_query.next();
    }
    shell::Query& query() { return m_query; }

private:
    shell::Query m_query;
    shell::Interaction& m_io;
};

} // namespace

// Gives one value per recordColumns entry in the same order, so the insert and update builders can
// pair values with column names by position. sorszam takes the serial argument, not the form's
// own. nagyraktar is a component column but skips conversion and is kept as is. published and
// special are normalised through StrToBool and BoolToStr.
QStringList productRowValues(const ProductRecord& form, const QString& serial, bool conversionOn)
{
    QStringList values;
    for (const RecordColumn& c : recordColumns()) {
        const QString& text = form.*c.field;
        const QString& column = c.column;
        if (column == u"sorszam"_s)
            values.append(serial);
        else if (components::componentColumn(column) && column != u"nagyraktar"_s)
            values.append(storedComponent(column, text, conversionOn));
        else if (column == u"kulonlegessegek"_s || column == u"kiegeszitok"_s || column == u"garancia"_s
                 || column == u"status"_s || column == u"extra_mezo"_s)
            values.append(common::MagicQuotes(text));
        else if (column == u"netto_darabar"_s || column == u"uj_netto_darabar"_s)
            values.append(common::MakeValidNumericValue_save(text));
        else if (column == u"tobbletnyeresegek"_s || column == u"kedvezmenyek"_s)
            values.append(storableParts(text));
        else if (column == u"published"_s || column == u"special"_s)
            values.append(common::BoolToStr(common::StrToBool(text)));
        else
            values.append(text);
    }
    return values;
}

// A ticked data sheet passes without asking; otherwise the user's answer decides.
bool confirmDataSheet(shell::Interaction& io, bool ticked)
{
    if (ticked)
        return true;
    return io.confirm(dataSheetQuestion);
}

// Each of the four free-text fields, once quoted and non-empty, is looked up in the Hungarian and
// Slovak dictionaries. The lookups' results are not kept here.
void checkFreeTextTranslations(model::CatalogueReader& reader, const ProductRecord& form)
{
    for (const QString* text : {&form.kulonlegessegek, &form.kiegeszitok, &form.garancia, &form.extra_mezo}) {
        // The exports look up the stored text, so that is the one to check.
        const QString phrase = common::MagicQuotes(*text);
        if (phrase.isEmpty())
            continue;
        textgen::GetTranslation(reader, phrase, shell::Site::hu.languageCode());
        textgen::GetTranslation(reader, phrase, shell::Site::sk.languageCode());
    }
}

// A negative site gives the bare trimmed caption. Otherwise the site's upper-case name is
// appended, with the index clamped to the last site: with three sites, site 5 uses sites[2].
QString amountCaption(const QString& field, int site)
{
    const QString caption = common::trim(recordCaption(field));
    if (site < 0)
        return caption;
    const auto& sites = shell::Site::all();
    return caption + u' ' + sites[size_t(std::min(site, int(sites.size()) - 1))].upperName();
}

// Empty when the typed text is a calculable amount; otherwise a message naming the field, the text
// and largestAmount.
QString amountRefusal(const QString& caption, const QString& typed)
{
    if (pricing::isCalculableAmount(typed))
        return {};
    return caption + u" \""_s + typed + u"\" is not an amount prices can be calculated with (a number of at most "_s
        + QString::number(qint64(pricing::largestAmount)) + u" either way)."_s;
}

// Checks the two net unit prices first, then each of the three site parts of the surcharge,
// discount and fixed-price groups. A missing part is checked as an empty string, and the first
// refusal found is returned.
QString refusedAmount(const ProductRecord& form)
{
    for (const QString& field : {u"netto_darabar"_s, u"uj_netto_darabar"_s}) {
        for (const RecordColumn& c : recordColumns()) {
            if (c.column != field)
                continue;
            if (const QString refusal = amountRefusal(amountCaption(field), form.*c.field); !refusal.isEmpty())
                return refusal;
        }
    }
    const std::pair<QString, const QString*> groups[] = {{u"tobbletnyeresegek"_s, &form.tobbletnyeresegek},
                                                         {u"kedvezmenyek"_s, &form.kedvezmenyek},
                                                         {u"fix_ar"_s, &form.fix_ar}};
    for (const auto& [field, joined] : groups) {
        const QStringList parts = common::StringExtract(*joined, u'|');
        for (int site = 0; site < 3; ++site) {
            if (const QString refusal = amountRefusal(amountCaption(field, site), parts.value(site));
                !refusal.isEmpty())
                return refusal;
        }
    }
    return {};
}

// Takes the first field in column order that holds a "~". Its caption is trimmed and loses a
// trailing colon, so "Price:" becomes "Price"; an empty caption falls back to the column name.
QString refusedText(const ProductRecord& form)
{
    for (const RecordColumn& c : recordColumns()) {
        if (!(form.*c.field).contains(u'~'))
            continue;
        QString caption = common::trim(recordCaption(c.column));
        if (caption.endsWith(u':'))
            caption.chop(1);
        return (caption.isEmpty() ? c.column : caption)
            + u" holds a \"~\": the shops' importer would cut the product's line there. Please remove it."_s;
    }
    return {};
}

QString refusedValue(const ProductRecord& form)
{
    const QString amount = refusedAmount(form);
    // Amount problems are reported before "~" problems, and only one message is returned.
    return amount.isEmpty() ? refusedText(form) : amount;
}

// Resolves all ids before touching any rows. NotChosen means some level is empty, and Unresolved
// means a level's id came back as "-1"; in both cases nothing is deleted. A sale category that
// cannot be found is skipped rather than refused.
CategoryRows replaceProductCategories(shell::Query& query, shell::Interaction& io, const QString& id,
                                      const CategoryChoice& choice)
{
    if (!choice.complete())
        return CategoryRows::NotChosen;
    // Every id first: a lookup that finds nothing must not cost the product its rows.
    const QString firstId = categories::GetCategoryIDFromNameAndLevel(io, query, choice.first, 0);
    if (firstId == u"-1"_s) {
        io.message(u"Cant't find First LEVEL category ID"_s);
        return CategoryRows::Unresolved;
    }
    const QString secondId = categories::GetCategoryIDFromNameAndLevel(io, query, choice.second, 1);
    if (secondId == u"-1"_s) {
        io.message(u"Can't find Second LEVEL Category ID"_s);
        return CategoryRows::Unresolved;
    }
    // The third level is looked up by name under the second level's id, not by name and level
    // alone.
    const QString thirdId =
        categories::GetCategoryIDFromNameAndLevelAndParentID(io, query, choice.third, 2, secondId);
    if (thirdId == u"-1"_s) {
        io.message(u"Can't find Third LEVEL Category ID"_s);
        return CategoryRows::Unresolved;
    }
    QStringList ids{firstId, secondId, thirdId};
    if (choice.sale) {
        const QString saleId =
            categories::GetCategoryIDFromNameAndLevel(io, query, saleCategoryName(choice.first), 0);
        if (saleId != u"-1"_s)
            ids.append(saleId);
    }

    const auto run = [&](const QString& sql) {
        if (query.exec(sql))
            return true;
        shell::Exception_Found(io, sql, query.errorText());
        return false;
    };
    // All of the product's category rows are deleted, then one row is inserted per id. A failure
    // partway through returns Failed and leaves the rollback to the caller's transaction.
    if (!run(record_sql::deleteLaptopCategories(id)))
        return CategoryRows::Failed;
    for (const QString& categoryId : ids) {
        if (!run(record_sql::insertLaptopCategory(id, categoryId)))
            return CategoryRows::Failed;
    }
    return CategoryRows::Replaced;
}

namespace {

void runThemes(shell::Connection& connection, shell::Interaction& io, const QString& id,
               const categories::ObserverFactory& observers)
{
    categories::fixAssociations(categories::allAssociationThemes(), {id}, connection, io, observersOr(observers));
    io.message(fixCompleted);
}

} // namespace

bool FixCategoryAssociations(shell::Connection& connection, shell::Interaction& io, const QString& id,
                             const CategoryChoice& choice, const categories::ObserverFactory& observers)
{
    // An incomplete choice returns false before a transaction is started.
    if (!choice.complete())
        return false;
    shell::Transaction transaction(connection);
    if (!transaction.isActive()) {
        shell::Exception_Found(io, u"START TRANSACTION;"_s, transaction.errorText());
        return false;
    }
    shell::Query query(connection);
    if (replaceProductCategories(query, io, id, choice) != CategoryRows::Replaced)
        return false;
    if (!transaction.commit()) {
        shell::Exception_Found(io, u"COMMIT;"_s, transaction.errorText());
        return false;
    }
    // Themes run only after the commit, so they work on committed category rows.
    runThemes(connection, io, id, observers);
    return true;
}

// Every failure returns a default SaveOutcome; success returns true with the product's id, which
// for Add is the newly inserted id.
SaveOutcome writeProductRecord(shell::Connection& connection, shell::Interaction& io, const SaveRequest& request,
                               const categories::ObserverFactory& observers)
{
    if (!connection.isConnected()) {
        io.message(notConnected);
        return {};
    }
    const ProductRecord& form = request.form;
    const bool adding = request.mode == RecordMode::Add;
    if (const QString refusal = refusedValue(form); !refusal.isEmpty()) {
        io.message(refusal);
        return {};
    }

    QString serial = form.sorszam;
    // A new serial is drawn only in Add mode, and only when the form's serial does not contain
    // "AKC" in any case; otherwise the typed serial is written. An empty result counts as a
    // failure.
    if (adding && !common::containsCI(form.sorszam, u"AKC")) {
        // The number shown may have been taken meanwhile: the serial is handed out now.
        const std::optional<QString> next = GetNextSorszam(connection, io);
        if (!next || next->isEmpty())
            return {};
        serial = *next;
    }
    const QStringList values = productRowValues(form, serial, request.conversionOn);

    shell::Transaction transaction(connection);
    if (!transaction.isActive()) {
        shell::Exception_Found(io, u"START TRANSACTION;"_s, transaction.errorText());
        return {};
    }
    SaveStatements s(connection, io);
    // Edit mode adds its own notes to the server message; Add reports it plain.
    const auto note = [adding](const QString& text) { return adding ? QString() : text; };

    QString id = form.id;
    CategoryChoice categories = request.categories;
    if (adding) {
        if (!s.run(record_sql::insertProduct(values)))
            return {};
        // A non-positive insert id is reported as a failure and the save stops.
        const qint64 newId = connection.lastInsertId();
        if (newId <= 0) {
            shell::Exception_Found(io, u"SELECT LAST_INSERT_ID();"_s, connection.errorText());
            return {};
        }
        id = QString::number(newId);
        // The category rows first: the category choice below replaces them.
        if (!request.temporaryId.isEmpty()
            && !s.run(record_sql::rekeySideRows(model::sideTable(categoryTable), id, request.temporaryId)))
            return {};
        // After side rows are copied, the categories are re-read from those copies and replace the
        // window's choice.
        if (!request.copySideRowsFrom.isEmpty()) {
            if (!copySideRecords(s.query(), io, request.copySideRowsFrom, id))
                return {};
            // The same session sees the copies before the commit.
            categories = productCategoryChoice(connection, io, id);
        }
    } else {
        QStringList columns;
        // The update names every column in recordColumns order, matching the order of the values.
        for (const RecordColumn& c : recordColumns())
            columns.append(c.column);
        if (!s.run(record_sql::updateProduct(columns, values, id), u"Error in updating record."_s))
            return {};
    }
    // Only Failed stops the save; NotChosen and Unresolved keep the product's current rows and
    // skip the themes.
    const CategoryRows categoryRows = replaceProductCategories(s.query(), io, id, categories);
    if (categoryRows == CategoryRows::Failed)
        return {};

    // Fixed prices and currency: updated when the product has a row, inserted otherwise,
    // so typed values are never dropped.
    const QStringList fix = common::StringExtract(form.fix_ar, u'|');
    QStringList prices;
    // Always three prices; missing parts come from empty strings.
    for (int i = 0; i < 3; ++i)
        prices.append(common::MakeValidNumericValue_save(fix.value(i)));
    const std::optional<bool> hasFix =
        s.exists(record_sql::selectFixPrice(id), note(u"Fix arak error."_s));
    if (!hasFix)
        return {};
    const bool fixWritten = *hasFix
        ? s.run(record_sql::updateFixPrices(id, prices), note(u"Fix arak error."_s))
        : s.run(record_sql::insertFixPrices(id, prices), note(u"Fix arak error."_s));
    if (!fixWritten)
        return {};

    // The currency is stored trimmed and in ASCII upper case.
    const QString currency = common::asciiUpper(common::trim(form.valuta));
    const std::optional<bool> hasCurrency =
        s.exists(record_sql::selectCurrency(id), note(u"Updating valuta error."_s));
    if (!hasCurrency)
        return {};
    const bool currencyWritten = *hasCurrency
        ? s.run(record_sql::updateCurrency(id, currency), note(u"Updating valuta error."_s))
        : s.run(record_sql::insertCurrency(id, currency), note(u"Updating valuta error."_s));
    if (!currencyWritten)
        return {};

    const QString sheet = common::BoolToStr(form.adatlap);
    // The data-sheet statements carry no note in either mode.
    const std::optional<bool> hasSheet = s.exists(record_sql::selectDataSheet(id));
    if (!hasSheet)
        return {};
    if (!(*hasSheet ? s.run(record_sql::updateDataSheet(id, sheet)) : s.run(record_sql::insertDataSheet(id, sheet))))
        return {};

    const std::optional<bool> marked =
        s.exists(record_sql::selectMarkerA(id), note(u"Error checking existing entry"_s));
    if (!marked)
        return {};
    // The marker row is added only when it is missing and is never removed here.
    if (!*marked && !s.run(record_sql::insertMarkerA(id), note(u"Inserting a_betu."_s)))
        return {};

    // An in-stock product is published and gets a stock row if it has none; otherwise its stock
    // row is deleted.
    if (common::StrToBool(form.raktaron)) {
        if (!s.run(record_sql::publishProduct(id)))
            return {};
        const std::optional<bool> inStock = s.exists(record_sql::selectInStock(id));
        if (!inStock)
            return {};
        if (!*inStock && !s.run(record_sql::insertInStock(id)))
            return {};
    } else if (!s.run(record_sql::deleteInStock(id))) {
        return {};
    }

    // Moves the remaining side tables' rows to the new id. The category table is skipped because
    // it was moved before the category replacement, and tables whose rekey is None are left alone.
    if (adding && !request.temporaryId.isEmpty()) {
        for (const model::SideTable& t : model::sideTables()) {
            if (t.rekey == model::SideRows::None || t.name == categoryTable)
                continue;
            if (!s.run(record_sql::rekeySideRows(t, id, request.temporaryId)))
                return {};
        }
    }

    if (!transaction.commit()) {
        shell::Exception_Found(io, u"COMMIT;"_s, transaction.errorText());
        return {};
    }
    // Themes are skipped unless the category rows were replaced during this save.
    if (categoryRows == CategoryRows::Replaced)
        runThemes(connection, io, id, observers);
    return {true, id};
}

// Lists each side table whose discard rule is not None, with its product column and the condition
// built from that rule.
QList<TemporaryRowTable> temporaryRowTables()
{
    QList<TemporaryRowTable> tables;
    for (const model::SideTable& t : model::sideTables()) {
        if (t.discard != model::SideRows::None)
            tables.append({t.name, t.productColumn, model::laptopCondition(t, t.discard)});
    }
    return tables;
}

// Deletes a temporary id's rows from each listed table in one transaction. The first failed delete
// stops the work before the commit.
bool DeleteWithId(shell::Connection& connection, shell::Interaction& io, const QString& temporaryId)
{
    shell::Transaction transaction(connection);
    if (!transaction.isActive()) {
        shell::Exception_Found(io, u"START TRANSACTION;"_s, transaction.errorText());
        return false;
    }
    SaveStatements s(connection, io);
    for (const TemporaryRowTable& t : temporaryRowTables()) {
        if (!s.run(record_sql::deleteTemporaryRows(t.table, t.idColumn, t.condition, temporaryId)))
            return false;
    }
    if (!transaction.commit()) {
        shell::Exception_Found(io, u"COMMIT;"_s, transaction.errorText());
        return false;
    }
    return true;
}

} // namespace editing
