/*
 * Runs the product list's bulk commands: marking the current or every listed product through
 * model::AddToABetu, deleting one product or the whole product table with its side rows and
 * markers, filling product data sheets, and removing stock rows of unpublished products. Each
 * command opens its own working connection from the given one and runs its statements through
 * shell::Query, with messages and questions going through the Interaction. Grid-bound commands
 * check the GridState first with hasCurrentRow. Multi-statement deletes go through runNested,
 * which stops at the first failing statement.
 */
#include "productlist/bulk_commands.h"

#include <QHash>

#include "model/markers.h"
#include "model/side_tables.h"
#include "productlist/bulk_sql.h"
#include "productlist/bulk_texts.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/deployment.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace productlist {

// Builds the Delete All question from the base text, a carriage return and the count, singular
// only for exactly 1: 3 gives "3 products will be deleted.", 1 gives "1 product will be deleted."
QString texts::confirmDeleteAllCount(qint64 products)
{
    return confirmDeleteAll + u"\r"_s + QString::number(products)
        + (products == 1 ? u" product will be deleted."_s : u" products will be deleted."_s);
}

namespace {

// One statement of a chain run by runNested; failure is the text shown after the server's error
// when that statement fails.
struct Step {
    QString sql;
    QString failure;
};

// Runs the steps in order; the first failure is reported with its text and skips the
// rest, so a half-deleted product is never deleted further.
bool runNested(shell::Interaction& io, shell::Query& query, const QList<Step>& steps)
{
    for (const Step& step : steps) {
        if (!query.exec(step.sql)) {
            shell::Exception_Found(io, step.sql, query.errorText() + u"\r\r"_s + step.failure);
            return false;
        }
    }
    return true;
}

// What Delete All says when it cannot empty a side table.
QString deleteAllFailure(const QString& table)
{
    // Built once on first use. A table missing from the map gets the general form: a table named
    // "xyz" gives "Couldn't delete assigned xyz!".
    static const QHash<QString, QString> failures{
        {u"product_categories"_s, u"Couldn't delete assigned categories!"_s},
        {u"fix_arak"_s, u"Couldn't delete assigned fix_arak!"_s},
        {u"product_raktaron"_s, u"Couldn't delete assigned raktaron!"_s},
        {u"extra_jellemzo"_s, u"Couldn't delete assigned extra jellemzok!"_s},
        {u"modules"_s, u"Couldn't delete assigned modules!"_s},
        {u"product_valuta"_s, u"Couldn't delete assigned valuta!"_s},
        {u"laptop_description"_s, u"Couldn't delete product descriptions!"_s},
        {u"product_adatlap"_s, u"Couldn't delete product adatlap!"_s},
        {u"modules_hu"_s, u"Couldn't delete assigned modules_hu!"_s},
        {u"modules_sk"_s, u"Couldn't delete assigned modules_sk!"_s},
        {u"modules_cz"_s, u"Couldn't delete assigned modules_cz!"_s},
        {u"parameters"_s, u"Couldn't delete assigned parameters!"_s},
        {u"product_custom_fields"_s, u"Couldn't delete assigned custom fields!"_s},
        {u"product_blogs"_s, u"Couldn't delete assigned blogs!"_s},
        {u"related_products"_s, u"Couldn't delete related products!"_s},
        {u"related_categories"_s, u"Couldn't delete related categories!"_s},
    };
    return failures.value(table, u"Couldn't delete assigned "_s + table + u"!"_s);
}

// Says why there is nothing to act on: no rows listed, or no current row.
bool hasCurrentRow(shell::Interaction& io, const GridState& grid, const QString& noRows, const QString& noCurrent)
{
    // An empty grid is reported before a missing current row; a currentRow below zero means no row
    // is current.
    if (grid.rowCount == 0) {
        io.message(noRows);
        return false;
    }
    if (grid.currentRow < 0) {
        io.message(noCurrent);
        return false;
    }
    return true;
}

} // namespace

void addSelectedToA(shell::Interaction& io, shell::Connection& connection, const GridState& grid)
{
    // Only the grid's current id is marked; this function shows no summary of its own.
    if (!hasCurrentRow(io, grid, texts::noItemsListed, texts::noItemSelected))
        return;
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    model::AddToABetu(io, query, grid.currentId);
}

void addListedToA(shell::Interaction& io, shell::Connection& connection, const GridState& grid,
                  const QStringList& listedIds, const std::function<void(int row)>& moveTo)
{
    // The current-row check only guards the command. The loop then goes over every listed id from
    // row 0, whichever row is current.
    if (!hasCurrentRow(io, grid, texts::noRecordsListed, texts::noRecordSelected))
        return;
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    int errors = 0;
    for (int row = 0; row < listedIds.size(); ++row) {
        // moveTo is optional; when given, it follows the row being marked.
        if (moveTo)
            moveTo(row);
        // A failed mark is counted and the loop goes on; the count is reported once at the end
        // through withErrors.
        if (!model::AddToABetu(io, query, listedIds.at(row)))
            ++errors;
        io.pump();
    }
    io.message(model::texts::withErrors(model::texts::finished, errors));
}

bool deleteProduct(shell::Interaction& io, shell::Connection& connection, const GridState& grid)
{
    if (!grid.connected) {
        io.message(texts::notConnected);
        return false;
    }
    if (!hasCurrentRow(io, grid, texts::noRecordsInDatabase, texts::noRecordIsSelected))
        return false;
    // Nothing is deleted unless the user confirms the destructive question.
    if (!io.confirmDestructive(texts::confirmDelete))
        return false;
    const QString& id = grid.currentId;
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    const QString product = bulk_sql::deleteProduct(id);
    // The product row goes first. If it cannot be deleted, no side row is touched and false is
    // returned.
    if (!query.exec(product)) {
        io.message(u"Couldn't delete record with id: "_s + grid.currentId + u"\r\rTry again later..."_s);
        return false;
    }
    // The side rows are removed in this order. A failure here is reported, but the function still
    // returns true, because the product row is already gone.
    runNested(io, query,
              {{bulk_sql::deleteProductCategories(id), u"Couldn't delete assigned categories!"_s},
               {bulk_sql::deleteProductFixPrices(id), u"Couldn't delete assigned fix arak!"_s},
               {bulk_sql::deleteProductCurrency(id), u"Couldn't delete assigned valuta"_s},
               {bulk_sql::deleteProductStock(id), u"Couldn't delete assigned raktaron"_s},
               {bulk_sql::deleteProductExtraTexts(id), u"Couldn't delete extra jellemzok"_s},
               {bulk_sql::deleteProductModules(id), u"Couldn't delete modules"_s},
               {bulk_sql::deleteProductDescriptions(id), u"Couldn't delete product description"_s},
               {bulk_sql::deleteProductDataSheet(id), u"Couldn't delete product adatlap"_s}});
    return true;
}

// Chooses the row to select after a delete. With 5 rows, a remembered row of 2 stays 2, and a
// remembered row of 5 wraps to 0. With no rows left the result is -1.
int rowAfterDelete(int rememberedRow, int rowCount)
{
    if (rowCount <= 0)
        return -1;
    return rememberedRow < rowCount ? rememberedRow : 0;
}

bool deleteAllProducts(shell::Interaction& io, shell::Connection& connection, const GridState& grid)
{
    if (!grid.connected) {
        io.message(texts::notConnected);
        return false;
    }
    // The grid's row count decides this check, while the count shown in the question comes from
    // the table itself.
    if (grid.rowCount == 0) {
        io.message(texts::noRecordsInDatabase);
        return false;
    }
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    // The whole table goes, not only the rows listed: the question says how much.
    if (!shell::RunQuery(io, query, bulk_sql::countProducts()) || !query.next())
        return false;
    // The first column of the count query is read as a 64-bit number for the question.
    if (!io.confirmDestructive(texts::confirmDeleteAllCount(query.value(0).toLongLong())))
        return false;
    // The lock lives until the function returns, so every statement below runs while it is held.
    // If it is not held, its refusal text is shown and nothing is deleted.
    const shell::CatalogueLock lock(connection, shell::CatalogueWriter::DeleteAll);
    if (!lock.isHeld()) {
        io.message(lock.refusal());
        return false;
    }
    // Ids start again at 1: every row that names a laptop by id goes too, or a new
    // product would inherit a deleted one's description, data sheet, currency or marker.
    QList<Step> steps{{bulk_sql::truncateProducts(),
                       u"Couldn't truncate database: laptop_adatbazis\r\rTry again later..."_s}};
    // Only side tables whose deleteAll is not SideRows::None are emptied, each with its own
    // failure text from deleteAllFailure.
    for (const model::SideTable& t : model::sideTables()) {
        if (t.deleteAll != model::SideRows::None)
            steps.append({bulk_sql::deleteAllSideRows(t), deleteAllFailure(t.name)});
    }
    // Both marker tables are emptied after the product and side tables, as the last steps of the
    // chain.
    steps.append({bulk_sql::deleteAllMarkers(u"a_betu"_s), u"Couldn't delete \"A\" markers!"_s});
    steps.append({bulk_sql::deleteAllMarkers(u"b_betu"_s), u"Couldn't delete \"B\" markers!"_s});
    // True is returned once the chain has run, whether or not every step succeeded; runNested has
    // already reported the first failure.
    runNested(io, query, steps);
    return true;
}

// Returns how many data sheets were inserted, or 0 when the question is declined. "All" needs the
// destructive confirmation because it truncates first.
int initiateAdatlap(shell::Interaction& io, shell::Connection& connection, bool onlyMissing)
{
    // "All" empties the table first; "Only Missing" only adds.
    if (!(onlyMissing ? io.confirm(texts::confirmInitiateAdatlap) : io.confirmDestructive(texts::confirmInitiateAdatlap)))
        return 0;
    const std::unique_ptr<shell::Progress> progress = io.progress(u"Progress"_s);
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    shell::Query lookup(*own);
    int errors = 0;
    // A failed truncate is counted as an error, but the inserts are still tried.
    if (!onlyMissing && !shell::RunQuery(io, query, bulk_sql::truncateDataSheets()))
        ++errors;
    const QString read = bulk_sql::selectProductIds(onlyMissing);
    QStringList ids;
    // Every id is read into the list before the loop starts. The loop then uses the second query,
    // lookup, for every statement it runs.
    if (shell::RunQuery(io, query, read)) {
        while (query.next())
            ids.append(query.text(0));
    } else {
        ++errors;
    }
    progress->setRange(0, 100);
    int added = 0;
    for (int n = 0; n < ids.size(); ++n) {
        const QString& id = ids.at(n);
        progress->setCaption(u"Progress | "_s + QString::number(n + 1) + u" of "_s + QString::number(ids.size()));
        // The percentage is computed in 64 bits. With 3 ids it goes 33, 66, 100, and the loop body
        // never runs for an empty list, so there is no division by zero.
        progress->setValue(static_cast<int>((n + 1) * 100LL / ids.size()));
        if (onlyMissing) {
            const QString find = bulk_sql::selectDataSheet(id);
            if (!shell::RunQuery(io, lookup, find)) {
                ++errors;
                continue;
            }
            // A row found means the product already has a data sheet, so it is skipped and not
            // counted as added.
            if (lookup.next())
                continue;
        }
        if (shell::RunQuery(io, lookup, bulk_sql::insertDataSheet(id)))
            ++added;
        else
            ++errors;
        io.pump();
    }
    // Only "Only Missing" reports the added count; "All" shows just the finished text with any
    // errors.
    const QString done = onlyMissing ? model::texts::finished + u"\rAdded: "_s + QString::number(added) + u" items"_s
                                     : model::texts::finished;
    io.message(model::texts::withErrors(done, errors));
    return added;
}

void cleanUpUnpublishedStock(shell::Interaction& io, shell::Connection& connection)
{
    const QString answer = shell::inputBox(io, texts::magicBoxTitle, texts::magicBoxPrompt, QString());
    // Any answer other than the deployment's access word, including a cancelled box, returns
    // without a message.
    if (answer != QString::fromUtf8(shell::deployment::stockCleanupAccessWord.data(),
                                    shell::deployment::stockCleanupAccessWord.size()))
        return;
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    shell::Query remove(*own);
    int errors = 0;
    QStringList ids;
    // The unpublished ids are collected in full first; the deletes then run on the separate remove
    // query.
    if (shell::RunQuery(io, query, bulk_sql::selectUnpublishedIds())) {
        while (query.next())
            ids.append(query.text(0));
    } else {
        ++errors;
    }
    for (const QString& id : std::as_const(ids)) {
        // Each failed delete is counted and the loop continues; the total appears in the final
        // message.
        if (!shell::RunQuery(io, remove, bulk_sql::deleteProductStock(id)))
            ++errors;
        io.pump();
    }
    io.message(model::texts::withErrors(model::texts::finished, errors));
}

} // namespace productlist
