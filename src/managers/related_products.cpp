/*
 * Lists a product's related products and provides the pickers that add them.
 * RelatedProductsManager lists the product's associations, filtered by a search column and text,
 * and deletes one or all of them after confirmation. RelatedProductPicker lists either the product
 * table or the accessory table and maps the chosen search caption to a column. For products it
 * also relabels columns from stored field captions. select inserts an association for each chosen
 * id not yet related, storing a name generated for the Hungarian shop. Both classes re-list only
 * when searchRuns accepts the search text.
 */
#include "managers/related_products.h"

#include <tuple>

#include <QHash>

#include "managers/managers_sql.h"
#include "model/listing.h"
#include "model/live_catalogue_reader.h"
#include "model/product_columns.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "textgen/naming.h"

using namespace Qt::StringLiterals;

namespace managers {

namespace {

ColumnLayout relatedLayout()
{
    // The three id columns get width 30; -1 becomes 0 through RecordList::columnWidth.
    return {{u"ID"_s, u"Termék ID"_s, u"Terméktípus"_s, u"Termék ID (Related)"_s, u"Terméktípus (Related)"_s,
             u"Terméknév"_s},
            {false, true, false, true, true, true},
            {-1, 30, -1, 30, 30, -1}};
}

// A linear lookup by exact caption; an unknown caption gives empty, which callers replace with
// their default column.
QString columnOf(const QList<std::pair<QString, QString>>& columns, const QString& caption)
{
    for (const auto& [shown, column] : columns) {
        if (shown == caption)
            return column;
    }
    return {};
}

const QList<std::pair<QString, QString>>& accessoryColumns()
{
    // Built once on first use; pairs the accessory captions with stuff_adatbazis columns in
    // search-box order.
    static const QList<std::pair<QString, QString>> columns{
        {u"ID"_s, u"id"_s},
        {u"Sorszám"_s, u"sorszam"_s},
        {u"Nagyraktár"_s, u"nagyraktar"_s},
        {u"Beszerzési link"_s, u"beszerzesi_link"_s},
        {u"Gyártó"_s, u"gyarto"_s},
        {u"Product Number"_s, u"product_number"_s},
        {u"Név"_s, u"nev"_s},
        {u"Típus"_s, u"tipus"_s},
        {u"Garancia"_s, u"garancia"_s},
        {u"Nettó darabár"_s, u"netto_darabar"_s},
        {u"Új nettó darabár"_s, u"uj_netto_darabar"_s},
        {u"Státusz"_s, u"status"_s},
        {u"Többletnyereségek"_s, u"tobbletnyeresegek"_s},
        {u"Kedvezmények"_s, u"kedvezmenyek"_s},
        {u"Published"_s, u"published"_s},
        {u"Special"_s, u"special"_s},
        {u"Extra mező"_s, u"extra_mezo"_s}};
    return columns;
}

} // namespace

bool searchRuns(const QString& text)
{
    // Empty text lists everything; "ab" stops the refresh while "abc" runs it.
    return text.isEmpty() || text.size() >= 3;
}

RelatedProductsManager::RelatedProductsManager(shell::Connection* connection, shell::Interaction& io)
    : RecordList(connection, io, relatedLayout())
{
}

QString RelatedProductsManager::caption() const
{
    // Replaces the "[item]" placeholder, e.g. product 42 gives "Related Products [42]".
    return QString(captionDesign).replace(u"[item]"_s, u'[' + m_productId + u']');
}

QList<std::pair<QString, QString>> RelatedProductsManager::searchColumns()
{
    return {{u"ID"_s, u"rel_id"_s},
            {u"Termék ID"_s, u"rel_product_id"_s},
            {u"Terméktípus"_s, u"rel_product_type_id"_s},
            {u"Termék ID (Related)"_s, u"rel_related_product_id"_s},
            {u"Terméktípus (Related)"_s, u"rel_related_product_type_id"_s},
            {u"Terméknév"_s, u"rel_product_name"_s}};
}

QString RelatedProductsManager::GetFName(const QString& caption)
{
    const QString column = columnOf(searchColumns(), caption);
    // An unknown caption searches by product name.
    return column.isEmpty() ? u"rel_product_name"_s : column;
}

bool RelatedProductsManager::refreshGrid()
{
    // A rejected search leaves the current rows and selection as they were.
    if (!searchRuns(m_search.text))
        return false;
    return list(sql::relatedListing(m_productId, GetFName(m_search.column), m_search.text));
}

QString RelatedProductsManager::statusLine() const
{
    return u"Listed Items: "_s + QString::number(rowCount());
}

bool RelatedProductsManager::deleteCurrent()
{
    // The guard messages are empty, so an empty list or a missing selection fails silently.
    if (!checkCurrent({}, {}))
        return false;
    if (!io().confirmDestructive(u"Delete selected association for this product?"_s))
        return false;
    // Re-lists with the current search whether or not the delete succeeded.
    const bool done = run(sql::deleteRelated(current(u"rel_id"_s)));
    refreshGrid();
    return done;
}

bool RelatedProductsManager::deleteAll()
{
    if (!checkRows({}))
        return false;
    if (!io().confirmDestructive(u"Delete all Associations for this product?"_s))
        return false;
    // The statement gets only the product id, not the search, so rows hidden by the filter are
    // deleted too.
    const bool done = run(sql::deleteRelatedAll(m_productId));
    refreshGrid();
    return done;
}

// Starts with an empty layout, so the headers show raw field names until applyFieldCaptions sets
// captions for products.
RelatedProductPicker::RelatedProductPicker(shell::Connection* connection, shell::Interaction& io, Kind kind,
                                           QString productId)
    : RecordList(connection, io, ColumnLayout{}), m_kind(kind), m_productId(std::move(productId))
{
}

QString RelatedProductPicker::caption() const
{
    // The trailing <0> and <1> match the codes type() stores with each association.
    return m_kind == Kind::Products
               ? u"Add Related Product (Laptop, Minden egyben PC, Tablet) ["_s + m_productId + u"] <0>"_s
               : u"Add Related Product (Kiegészítők és egyebek) ["_s + m_productId + u"] <1>"_s;
}

QString RelatedProductPicker::table() const
{
    return m_kind == Kind::Products ? u"laptop_adatbazis"_s : u"stuff_adatbazis"_s;
}

QList<std::pair<QString, QString>> RelatedProductPicker::searchColumns() const
{
    if (m_kind == Kind::Accessories)
        return accessoryColumns();
    QList<std::pair<QString, QString>> columns;
    // Product search columns pair productColumnCaption and GetFieldName index by index.
    for (int i = 0; i < model::productColumnCount; ++i)
        columns.append({model::productColumnCaption(i), model::GetFieldName(i)});
    return columns;
}

bool RelatedProductPicker::refreshGrid()
{
    if (!searchRuns(m_search.text))
        return false;
    // An unknown caption falls back to sorszam, the column the accessory list pairs with the
    // default "Sorszám" choice.
    QString column = columnOf(searchColumns(), m_search.column);
    if (column.isEmpty())
        column = u"sorszam"_s;
    if (!list(sql::pickerListing(table(), column, m_search.text)))
        return false;
    // Only product listings get stored captions; accessory listings keep raw field names.
    if (m_kind == Kind::Products)
        applyFieldCaptions();
    return true;
}

void RelatedProductPicker::applyFieldCaptions()
{
    QHash<QString, std::tuple<QString, int, bool>> captions;
    shell::Query query(*connection());
    // When the caption query fails, which is reported, the previous layout stays.
    if (!shell::RunQuery(io(), query, sql::productFieldCaptions()))
        return;
    while (query.next()) // the newest row of a field wins
        captions.insert(query.text(0), {query.text(1), query.value(2).toInt(), query.value(3).toInt() != 0});
    // One entry per listed column in result order keeps captions, widths and visibility parallel;
    // a column with no stored caption keeps its field name, width -1 and stays visible.
    ColumnLayout layout;
    for (const QString& column : model().columnNames()) {
        const auto found = captions.constFind(column);
        layout.captions.append(found == captions.cend() ? column : std::get<0>(*found));
        layout.widths.append(found == captions.cend() ? -1 : std::get<1>(*found));
        layout.visible.append(found == captions.cend() || std::get<2>(*found));
    }
    model().setLayout(layout);
}

bool RelatedProductPicker::Exists(const QString& relatedId)
{
    // A missing connection or a failed check counts as existing, so select skips the id instead of
    // adding a duplicate.
    if (!connection() || !connection()->wasOpened())
        return true;
    shell::Query query(*connection());
    if (!query.exec(sql::relatedExists(m_productId, relatedId, type())))
        return true;
    return query.next();
}

std::optional<int> RelatedProductPicker::select(const QList<int>& selectedRows, bool multiSelect)
{
    if (rowCount() == 0) {
        io().message(u"No records are listed"_s);
        return std::nullopt;
    }
    QStringList ids;
    // Multi-select takes the given row indices unchecked: an out-of-range row yields an empty id,
    // which the loop skips, and an empty selection returns 0, not nullopt.
    if (multiSelect) {
        for (int row : selectedRows)
            ids.append(model().text(row, u"id"_s));
    } else {
        if (currentRow() < 0) {
            io().message(u"No record has been selected"_s);
            return std::nullopt;
        }
        ids.append(current(u"id"_s));
    }
    // One reader serves every name generated in the loop.
    model::LiveCatalogueReader reader(*connection(), io());
    // The stored name is the HU shop's.
    const QString& hungarian = shell::Site::hu.languageCode();
    int added = 0;
    for (const QString& id : ids) {
        if (id.isEmpty() || Exists(id))
            continue;
        // Laptops and accessories use different name generators.
        const QString name = m_kind == Kind::Products ? textgen::Generate_name(reader, id, hungarian)
                                                      : textgen::Generate_name_stuff(reader, id, hungarian);
        // Failed inserts are not counted, and the picker does not re-list afterwards.
        if (run(sql::insertRelated(m_productId, id, type(), name)))
            ++added;
    }
    return added;
}

} // namespace managers
