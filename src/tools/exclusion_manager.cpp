/*
 * Lists, adds, changes and deletes warehouse exclusions for a site and manufacturer.
 * ExclusionListModel holds the rows read by load(), which applies the site and manufacturer set by
 * setFilter and puts the current row on the first row. Record editing goes through a
 * caller-supplied editor that receives initial values and the offered choices. Warehouse choices
 * are strings built from two query columns joined by a bar, and warehouseIdOf pulls the id back
 * out before saving. A successful change is followed by load(), so it shows up in a new listing.
 */
#include "tools/exclusion_manager.h"

#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "shell/transaction.h"
#include "tools/exclusion_sql.h"

using namespace Qt::StringLiterals;
namespace sql = tools::exclusion_sql;

namespace tools {

namespace {

const QString notConnectedToServer = u"You are not connected to the server"_s;

QStringList siteNames()
{
    QStringList names;
    // Names follow the order of Site::all, uppercased.
    for (const shell::Site site : shell::Site::all())
        names.append(site.upperName());
    return names;
}

} // namespace

const QStringList& ExclusionListModel::captions()
{
    // There are eight captions, but data() fills only the first six, so the last two columns are
    // always empty.
    static const QStringList list{u"EX_ID"_s, u"EX_WH_ID"_s, u"SITE"_s, u"MANUFACTURER"_s,
                                  u"WH_ID"_s, u"NAGYRAKTAR MEGNEVEZES"_s, u"FELHASZNALO"_s, u"JELSZO"_s};
    return list;
}

bool ExclusionListModel::isVisibleColumn(int column)
{
    // Only SITE, MANUFACTURER and NAGYRAKTAR MEGNEVEZES count as visible.
    return column == 2 || column == 3 || column == 5;
}

int ExclusionListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, which keeps the model a flat table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ExclusionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(captions().size());
}

QVariant ExclusionListModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end and any role but display give an empty value.
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return {};
    const ExclusionRow& row = m_rows.at(index.row());
    switch (index.column()) {
    case 0: return row.id;
    case 1: return row.warehouseId;
    case 2: return row.site;
    case 3: return row.manufacturer;
    case 4: return row.joinedId;
    case 5: return row.warehouseName;
    default: return QString();
    }
}

QVariant ExclusionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions().size())
        return captions().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ExclusionListModel::setRows(QList<ExclusionRow> rows)
{
    // A full reset makes attached views drop their old indexes and row counts.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

ExclusionManager::ExclusionManager(shell::Connection& connection, shell::Interaction& io)
    : m_connection(connection), m_io(io)
{
}

QStringList ExclusionManager::siteEntries()
{
    // The all entry comes first, before the site names.
    return QStringList{all} + siteNames();
}

QString ExclusionManager::warehouseIdOf(const QString& entry)
{
    // The last bar is used, so "A|B|12" gives "12"; text without a bar gives an empty id, which
    // save() rejects.
    const qsizetype bar = entry.lastIndexOf(u'|');
    return bar < 0 ? QString() : entry.mid(bar + 1);
}

bool ExclusionManager::connected(const QString& notConnected)
{
    // ensureOpen is tried only when not already connected; the message is given only when both
    // fail.
    if (m_connection.isConnected() || m_connection.ensureOpen())
        return true;
    m_io.message(notConnected);
    return false;
}

bool ExclusionManager::loadManufacturers()
{
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, sql::selectManufacturers()))
        return false;
    QStringList names;
    // Repeated names are dropped in first-seen order; m_manufacturers is replaced only when the
    // query ran.
    while (query.next()) {
        const QString name = query.text(0);
        if (!names.contains(name))
            names.append(name);
    }
    m_manufacturers = names;
    return true;
}

void ExclusionManager::setFilter(const QString& site, const QString& manufacturer)
{
    m_site = site;
    m_manufacturer = manufacturer;
}

bool ExclusionManager::load()
{
    if (!connected(notConnectedToServer))
        return false;
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, sql::selectExclusions(m_site, m_manufacturer)))
        return false;
    QList<ExclusionRow> rows;
    while (query.next())
        rows.append({query.text(0), query.text(1), query.text(2), query.text(3), query.text(4), query.text(5)});
    m_model.setRows(std::move(rows));
    // Each load puts the current row on the first row, or -1 when nothing was listed.
    m_currentRow = m_model.rowCount() > 0 ? 0 : -1;
    return true;
}

std::optional<ExclusionChoices> ExclusionManager::choices()
{
    ExclusionChoices choices;
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, sql::selectWarehouses()))
        return std::nullopt;
    while (query.next())
        choices.warehouses.append(query.text(1) + u'|' + query.text(0));
    choices.sites = siteNames();
    // A failed manufacturer query is not checked here; the manufacturers loaded before are offered
    // instead.
    loadManufacturers();
    choices.manufacturers = m_manufacturers;
    return choices;
}

bool ExclusionManager::save(const std::optional<QString>& id, const ExclusionRecord& record)
{
    const QString warehouseId = warehouseIdOf(record.warehouse);
    // Both a warehouse id and a site are required; the manufacturer may be empty.
    if (warehouseId.isEmpty() || record.site.isEmpty()) {
        m_io.message(u"Select a warehouse and a site."_s);
        return false;
    }
    shell::Query query(m_connection);
    // An id means an update of that row, and no id means an insert.
    const QString statement = id ? sql::updateExclusion(*id, warehouseId, record.site, record.manufacturer)
                                 : sql::insertExclusion(warehouseId, record.site, record.manufacturer);
    return shell::RunQuery(m_io, query, statement);
}

bool ExclusionManager::hasCurrentRow(const QString& noRows)
{
    // An empty listing and a listing with no valid current row get different messages.
    if (m_model.rowCount() == 0) {
        m_io.message(noRows);
        return false;
    }
    if (m_currentRow < 0 || m_currentRow >= m_model.rowCount()) {
        m_io.message(u"No record is selected"_s);
        return false;
    }
    return true;
}

void ExclusionManager::newRecord(const RecordEditor& editor)
{
    if (!connected(notConnectedToServer))
        return;
    const std::optional<ExclusionChoices> offered = choices();
    if (!offered)
        return;
    // value(0) gives an empty string for an empty list, so an empty choice list starts the editor
    // with a blank field.
    const ExclusionRecord initial{offered->warehouses.value(0), offered->sites.value(0), offered->manufacturers.value(0)};
    // The listing is refreshed only when the editor returned a record and the save went through.
    if (const std::optional<ExclusionRecord> entered = editor(initial, *offered, false); entered && save({}, *entered))
        load();
}

void ExclusionManager::editRecord(const RecordEditor& editor)
{
    if (!hasCurrentRow(u"No records is the database"_s))
        return;
    if (!connected(notConnectedToServer))
        return;
    std::optional<ExclusionChoices> offered = choices();
    if (!offered)
        return;
    // m_currentRow was checked by hasCurrentRow above, so at() stays in range.
    const ExclusionRow row = m_model.rows().at(m_currentRow);
    QString warehouse;
    // The last warehouse whose id matches is chosen; with no match the warehouse starts empty, and
    // save() rejects it unless another one is picked.
    for (const QString& entry : offered->warehouses) {
        if (warehouseIdOf(entry) == row.warehouseId)
            warehouse = entry;
    }
    // A manufacturer no product has any more can still be kept.
    if (!offered->manufacturers.contains(row.manufacturer))
        offered->manufacturers.append(row.manufacturer);
    const ExclusionRecord initial{warehouse, row.site, row.manufacturer};
    if (const std::optional<ExclusionRecord> edited = editor(initial, *offered, true); edited && save(row.id, *edited))
        load();
}

bool ExclusionManager::deleteRecord()
{
    if (!hasCurrentRow(u"No records is database"_s))
        return false;
    // The user confirms before any connection attempt, so declining does nothing further.
    if (!m_io.confirmDestructive(u"Do you really want to delete the selected records?"_s))
        return false;
    if (!connected(u"You are not connected to the warehouse"_s))
        return false;
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, sql::deleteExclusion(m_model.rows().at(m_currentRow).id)))
        return false;
    load();
    return true;
}

bool ExclusionManager::deleteAll()
{
    if (m_model.rowCount() == 0) {
        m_io.message(u"No records in database"_s);
        return false;
    }
    if (!m_io.confirmDestructive(u"Do you really want to empty the database?"_s))
        return false;
    if (!connected(notConnectedToServer))
        return false;
    {
        // The delete runs inside a transaction and is committed before listing again; the block
        // ends the transaction object's scope before load().
        shell::Transaction transaction(m_connection);
        if (!transaction.isActive()) {
            shell::Exception_Found(m_io, u"START TRANSACTION;"_s, transaction.errorText());
            return false;
        }
        shell::Query query(m_connection);
        if (!shell::RunQuery(m_io, query, sql::deleteAllExclusions()))
            return false;
        if (!transaction.commit()) {
            shell::Exception_Found(m_io, u"COMMIT;"_s, transaction.errorText());
            return false;
        }
    }
    load();
    return true;
}

} // namespace tools
