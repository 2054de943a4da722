#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "categories/category_inference.h"
#include "editing/editing_state.h"
#include "model/catalogue_reader.h"

namespace shell {
class Connection;
class Interaction;
class Query;
} // namespace shell

// Loading a product into the record buffer for the record window (new, existing or
// cloned), and the form in which the window shows it.
namespace editing {

// One column of laptop_adatbazis (sorszam … extra_mezo, in table order) and the
// buffer field that carries it.
struct RecordColumn {
    QString column;
    QString ProductRecord::*field;
};
const QList<RecordColumn>& recordColumns();

// A new product's defaults with the given serial.
ProductRecord NewRecord(const QString& serial);

enum class RecordRead {
    Loaded,
    Missing, // no such product
    Failed,  // the product row could not be read (reported)
};

// The product row and its fixed prices, currency, stock and data-sheet flags. A side
// read that fails is reported and its field takes the default. Unless Loaded, the
// record is cleared, so no earlier product's data can stand in for this one.
RecordRead EditRecord(shell::Query& query, shell::Interaction& io, const QString& id, ProductRecord& record);

// As EditRecord, then the record becomes a new product: the temporary id and the serial
// given. The side rows are copied by the caller (copySideRecords).
RecordRead CloneRecord(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                       const QString& temporaryId, const QString& serial, ProductRecord& record);

// The message for a product that cannot be opened.
QString unreadableProductText(RecordRead read, const QString& id);

// The record as the window shows it: with conversion on, component fields through their
// builders; a stored value that does not build shows as stored.
ProductRecord readableRecord(const ProductRecord& stored, bool conversionOn);

// The window's three category levels and its sale choice ("VAN akció").
struct CategoryChoice {
    QString first, second, third; // empty: "Select"
    bool sale = false;
    bool complete() const { return !first.isEmpty() && !second.isEmpty() && !third.isEmpty(); }
    bool operator==(const CategoryChoice&) const = default;
};

// "Select", "Laptop", "Minden egyben PC - AIO PC", "Tablet".
const QStringList& firstLevelChoices();
// The sale category of a first level: "Laptop AKCIÓ", … or "nem akcio".
QString saleCategoryName(const QString& firstLevel);

// The levels the window selects for a product: its main category, then the level-1 and
// level-2 categories it has under them, and whether it is in a sale category.
CategoryChoice productCategoryChoice(shell::Connection& connection, shell::Interaction& io, const QString& id);

// The names of the categories under a first-level (level 0) or second-level (level 1)
// category id, by name; nullopt when the statement failed (reported).
std::optional<QStringList> childCategoryNames(shell::Query& query, shell::Interaction& io, const QString& parentId,
                                              int level);

// The price label's sites: the dictionary's languages, newest first, each once
// ignoring case; empty when the statement failed (reported).
QStringList priceSites(shell::Query& query, shell::Interaction& io);

// A product's stored description of a site and type: found, no row, or a failed
// statement (reported).
model::Lookup storedDescription(shell::Query& query, shell::Interaction& io, const QString& productId,
                                         const QString& site, const QString& type);

// A control of the record window: the buffer field (or a pseudo name for the split and
// category fields) and the caption of its label.
struct RecordCaption {
    QString key;
    QString caption;
};
const QList<RecordCaption>& recordCaptions();
QString recordCaption(const QString& key);

// Leaving a price or margin edit: empty becomes "0", anything else the display form of
// its number (separator: the start-up decimal separator).
QString numericOnExit(const QString& text, QChar separator);

// What the Category Manager is told about the product being edited: the window's texts,
// the components it looks at in their stored form.
categories::CatInfo categoryInfoOf(const ProductRecord& form, bool conversionOn);

// "caption<TAB>value" lines of a product as the window shows it in Edit mode.
QStringList recordShowLines(const ProductRecord& shown, const CategoryChoice& categories);

} // namespace editing
