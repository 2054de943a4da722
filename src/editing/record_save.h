#pragma once

#include <QString>
#include <QStringList>

#include "categories/theme_association.h"
#include "editing/editing_state.h"
#include "editing/product_record_io.h"

namespace model {
class CatalogueReader;
}
namespace shell {
class Connection;
class Interaction;
class Query;
} // namespace shell

// Writing a product from the record window: the product row, its side rows, the
// re-keying of what was filed under the temporary id, and the discard of a new product.
// Every write of one save happens in one transaction: a failure leaves the product as
// it was (a new product is not created at all).
namespace editing {

enum class RecordMode { Add, Edit };

// The columns sorszam … extra_mezo as the save writes them from the window's texts
// (form), with this serial: components back to their stored records when conversion
// is on, free texts through MagicQuotes, numbers made storable.
QStringList productRowValues(const ProductRecord& form, const QString& serial, bool conversionOn);

// The data-sheet question when the box is not ticked; the flag to save.
bool confirmDataSheet(shell::Interaction& io, bool ticked);

// The dictionary lookups of the four free texts in hu and sk, as they will be stored
// (MagicQuotes): a missing translation is asked for and stored now, so the exports
// find it.
void checkFreeTextTranslations(model::CatalogueReader& reader, const ProductRecord& form);

// The caption of an amount box: a net price ("netto_darabar", site -1) or one site
// (0 HU, 1 SK, 2 CZ) of "tobbletnyeresegek", "kedvezmenyek" or "fix_ar".
QString amountCaption(const QString& field, int site = -1);

// Why the typed text of an amount box cannot be kept: the price calculation could not
// work with it once stored. Empty when it can.
QString amountRefusal(const QString& caption, const QString& typed);

// The refusal of the form's first amount that cannot be kept; empty when all can.
QString refusedAmount(const ProductRecord& form);
// The refusal of the form's first text with a "~", the shop files' field delimiter
// (every text of the product goes into them in some form); empty when none has one.
QString refusedText(const ProductRecord& form);
// What a save refuses: an amount first, then a text.
QString refusedValue(const ProductRecord& form);

struct SaveRequest {
    RecordMode mode = RecordMode::Add;
    ProductRecord form;       // the window's texts; form.id is the product id in Edit mode
    CategoryChoice categories; // the three levels as far as they are chosen
    QString temporaryId;      // rows filed under it move to the new product (empty: none)
    // Add: the side rows of this product are copied to the new one inside the save, and
    // the category levels are those the copies give (a clone that files nothing under
    // a temporary id).
    QString copySideRowsFrom;
    bool conversionOn = true;
};

struct SaveOutcome {
    bool saved = false;
    QString id; // the product's id after the save (Add: the new one)
};

// Writes the product and its side rows, then runs the theme FIX for it when all three
// category levels are chosen. A value that cannot be kept (refusedValue) is told and
// nothing is written. Failures are reported; not saved then, and nothing has changed.
SaveOutcome writeProductRecord(shell::Connection& connection, shell::Interaction& io, const SaveRequest& request,
                               const categories::ObserverFactory& observers);

// The category rows of the FIX: the ids of the three levels (and the sale category) are
// looked up first; only when all are found are the product's rows replaced, on the
// caller's query (inside its transaction). NotChosen when a level is not chosen;
// Unresolved when a lookup found nothing (told, nothing changed); Failed when a
// statement failed (reported).
enum class CategoryRows { NotChosen, Replaced, Unresolved, Failed };
CategoryRows replaceProductCategories(shell::Query& query, shell::Interaction& io, const QString& id,
                                      const CategoryChoice& choice);

// "FIX Category Associations": the category rows in a transaction of their own, then
// every theme for the product, then "Association FIX Completed". False when nothing
// was done (a level not chosen, a lookup or statement failed).
bool FixCategoryAssociations(shell::Connection& connection, shell::Interaction& io, const QString& id,
                             const CategoryChoice& choice, const categories::ObserverFactory& observers);

// A table that rows of a new product wait in under its temporary id: the id column and
// what follows the id's condition (" AND <type>='0'" or nothing).
struct TemporaryRowTable {
    QString table;
    QString idColumn;
    QString condition;
};
// Every table the side-table registry discards a temporary id's rows from.
QList<TemporaryRowTable> temporaryRowTables();

// Removes every row filed under the temporary id, in every table a save would re-key
// it in (and the plain modules table), all or nothing. False after a failure
// (reported).
bool DeleteWithId(shell::Connection& connection, shell::Interaction& io, const QString& temporaryId);

} // namespace editing
