#include "productlist/bulk_commands.h"

#include "productlist/bulk_texts.h"
#include "model/markers.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/deployment.h"
#include "shell/interaction.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace productlist {

QString texts::confirmDeleteAllCount(qint64 products)
{
    return confirmDeleteAll + u"\r"_s + QString::number(products)
        + (products == 1 ? u" product will be deleted."_s : u" products will be deleted."_s);
}

namespace {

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

// Says why there is nothing to act on: no rows listed, or no current row.
bool hasCurrentRow(shell::Interaction& io, const GridState& grid, const QString& noRows, const QString& noCurrent)
{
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
    if (!hasCurrentRow(io, grid, texts::noItemsListed, texts::noItemSelected))
        return;
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    AddToABetu(io, query, grid.currentId);
}

void addListedToA(shell::Interaction& io, shell::Connection& connection, const GridState& grid,
                  const QStringList& listedIds, const std::function<void(int row)>& moveTo)
{
    if (!hasCurrentRow(io, grid, texts::noRecordsListed, texts::noRecordSelected))
        return;
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    int errors = 0;
    for (int row = 0; row < listedIds.size(); ++row) {
        if (moveTo)
            moveTo(row);
        if (!AddToABetu(io, query, listedIds.at(row)))
            ++errors;
        io.pump();
    }
    io.message(texts::withErrors(texts::finished, errors));
}

bool deleteProduct(shell::Interaction& io, shell::Connection& connection, const GridState& grid)
{
    if (!grid.connected) {
        io.message(texts::notConnected);
        return false;
    }
    if (!hasCurrentRow(io, grid, texts::noRecordsInDatabase, texts::noRecordIsSelected))
        return false;
    if (!io.confirmDestructive(texts::confirmDelete))
        return false;
    const QString id = sqlQuote(grid.currentId);
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    const QString product = u"DELETE FROM laptop_adatbazis WHERE id="_s + id + u";"_s;
    if (!query.exec(product)) {
        io.message(u"Couldn't delete record with id: "_s + grid.currentId + u"\r\rTry again later..."_s);
        return false;
    }
    runNested(io, query,
              {{u"DELETE FROM product_categories WHERE prod_cat_product_id="_s + id + u" AND prod_cat_type_id='0';"_s,
                u"Couldn't delete assigned categories!"_s},
               {u"DELETE FROM fix_arak WHERE fix_product_id="_s + id + u" AND fix_product_type_id='0';"_s,
                u"Couldn't delete assigned fix arak!"_s},
               {u"DELETE FROM product_valuta WHERE prod_val_product_id="_s + id
                    + u" AND prod_val_product_type_id='0';"_s,
                u"Couldn't delete assigned valuta"_s},
               {u"DELETE FROM product_raktaron WHERE prod_rak_product_type_id='0' AND prod_rak_product_id="_s + id
                    + u";"_s,
                u"Couldn't delete assigned raktaron"_s},
               {u"DELETE FROM extra_jellemzo WHERE ex_product_type_id='0' AND ex_product_id="_s + id + u";"_s,
                u"Couldn't delete extra jellemzok"_s},
               {u"DELETE FROM modules WHERE mod_product_type_id='0' AND mod_product_id="_s + id + u";"_s,
                u"Couldn't delete modules"_s},
               {u"DELETE FROM laptop_description WHERE lt_laptop_id="_s + id + u";"_s,
                u"Couldn't delete product description"_s},
               {u"DELETE FROM product_adatlap WHERE pa_product_id="_s + id + u" AND pa_product_type_id='0';"_s,
                u"Couldn't delete product adatlap"_s}});
    return true;
}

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
    if (grid.rowCount == 0) {
        io.message(texts::noRecordsInDatabase);
        return false;
    }
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    // The whole table goes, not only the rows listed: the question says how much.
    if (!shell::RunQuery(io, query, u"SELECT COUNT(*) FROM laptop_adatbazis;"_s) || !query.next())
        return false;
    if (!io.confirmDestructive(texts::confirmDeleteAllCount(query.value(0).toLongLong())))
        return false;
    const shell::CatalogueLock lock(connection, shell::CatalogueWriter::DeleteAll);
    if (!lock.isHeld()) {
        io.message(lock.refusal());
        return false;
    }
    // Ids start again at 1: every row that names a laptop by id goes too, or a new
    // product would inherit a deleted one's description, data sheet, currency or marker.
    runNested(io, query,
              {{u"TRUNCATE TABLE laptop_adatbazis;"_s,
                u"Couldn't truncate database: laptop_adatbazis\r\rTry again later..."_s},
               {u"DELETE FROM product_categories WHERE prod_cat_type_id='0';"_s,
                u"Couldn't delete assigned categories!"_s},
               {u"DELETE FROM fix_arak WHERE fix_product_type_id='0';"_s, u"Couldn't delete assigned fix_arak!"_s},
               {u"DELETE FROM product_raktaron WHERE prod_rak_product_type_id='0';"_s,
                u"Couldn't delete assigned raktaron!"_s},
               {u"DELETE FROM extra_jellemzo WHERE ex_product_type_id='0';"_s,
                u"Couldn't delete assigned extra jellemzok!"_s},
               {u"DELETE FROM modules WHERE mod_product_type_id='0';"_s, u"Couldn't delete assigned modules!"_s},
               {u"DELETE FROM product_valuta WHERE prod_val_product_type_id='0';"_s,
                u"Couldn't delete assigned valuta!"_s},
               {u"DELETE FROM laptop_description;"_s, u"Couldn't delete product descriptions!"_s},
               {u"DELETE FROM product_adatlap WHERE pa_product_type_id='0';"_s,
                u"Couldn't delete product adatlap!"_s},
               {u"DELETE FROM modules_hu WHERE mod_product_type_id='0';"_s, u"Couldn't delete assigned modules_hu!"_s},
               {u"DELETE FROM modules_sk WHERE mod_product_type_id='0';"_s, u"Couldn't delete assigned modules_sk!"_s},
               {u"DELETE FROM modules_cz WHERE mod_product_type_id='0';"_s, u"Couldn't delete assigned modules_cz!"_s},
               {u"DELETE FROM parameters WHERE param_product_type_id='0';"_s,
                u"Couldn't delete assigned parameters!"_s},
               {u"DELETE FROM product_custom_fields WHERE pcf_product_type_id='0';"_s,
                u"Couldn't delete assigned custom fields!"_s},
               {u"DELETE FROM product_blogs WHERE prod_blog_product_type_id='0';"_s,
                u"Couldn't delete assigned blogs!"_s},
               {u"DELETE FROM related_products WHERE rel_product_type_id='0' OR rel_related_product_type_id='0';"_s,
                u"Couldn't delete related products!"_s},
               {u"DELETE FROM related_categories WHERE rel_product_type_id='0';"_s,
                u"Couldn't delete related categories!"_s},
               {u"DELETE FROM a_betu;"_s, u"Couldn't delete \"A\" markers!"_s},
               {u"DELETE FROM b_betu;"_s, u"Couldn't delete \"B\" markers!"_s}});
    return true;
}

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
    if (!onlyMissing && !shell::RunQuery(io, query, u"TRUNCATE TABLE product_adatlap;"_s))
        ++errors;
    const QString read = onlyMissing ? u"SELECT id FROM laptop_adatbazis ORDER BY id DESC;"_s
                                     : u"SELECT id FROM laptop_adatbazis ORDER BY id ASC;"_s;
    QStringList ids;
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
        progress->setValue(static_cast<int>((n + 1) * 100LL / ids.size()));
        if (onlyMissing) {
            const QString find =
                u"SELECT pa_adatlap FROM product_adatlap WHERE pa_product_type_id='0' AND pa_product_id="_s
                + sqlQuote(id) + u" ORDER BY pa_id DESC LIMIT 1;"_s;
            if (!shell::RunQuery(io, lookup, find)) {
                ++errors;
                continue;
            }
            if (lookup.next())
                continue;
        }
        if (shell::RunQuery(io, lookup,
                            u"INSERT INTO product_adatlap VALUES (NULL, "_s + sqlQuote(id) + u", '0', '1');"_s))
            ++added;
        else
            ++errors;
        io.pump();
    }
    const QString done = onlyMissing ? texts::finished + u"\rAdded: "_s + QString::number(added) + u" items"_s
                                     : texts::finished;
    io.message(texts::withErrors(done, errors));
    return added;
}

void cleanUpUnpublishedStock(shell::Interaction& io, shell::Connection& connection)
{
    const QString answer = shell::inputBox(io, texts::magicBoxTitle, texts::magicBoxPrompt, QString());
    if (answer != QString::fromUtf8(shell::deployment::stockCleanupAccessWord.data(),
                                    shell::deployment::stockCleanupAccessWord.size()))
        return;
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    shell::Query remove(*own);
    int errors = 0;
    QStringList ids;
    if (shell::RunQuery(io, query, u"SELECT id FROM laptop_adatbazis WHERE published='0';"_s)) {
        while (query.next())
            ids.append(query.text(0));
    } else {
        ++errors;
    }
    for (const QString& id : std::as_const(ids)) {
        if (!shell::RunQuery(io, remove,
                             u"DELETE FROM product_raktaron WHERE prod_rak_product_type_id='0' AND prod_rak_product_id="_s
                                 + sqlQuote(id) + u";"_s))
            ++errors;
        io.pump();
    }
    io.message(texts::withErrors(texts::finished, errors));
}

} // namespace productlist
