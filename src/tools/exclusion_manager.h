#pragma once

#include <functional>
#include <optional>

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include "textgen/managed_list.h"

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The Exclusion Manager's rules: which manufacturers' products of a warehouse a site
// leaves out. The window only shows them; every message and statement is here.
namespace tools {

struct ExclusionRow {
    QString id;            // ex_wh_id
    QString warehouseId;   // ex_wh_wh_id
    QString site;
    QString manufacturer;
    QString joinedId;      // the warehouse's own id; empty when it is gone
    QString warehouseName;
};

// The grid: "EX_ID", "EX_WH_ID", "SITE", "MANUFACTURER", "WH_ID", "NAGYRAKTAR MEGNEVEZES",
// "FELHASZNALO", "JELSZO". The warehouse's user name and password are never read, so
// their two (hidden) columns stay empty.
class ExclusionListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    static const QStringList& captions();
    static bool isVisibleColumn(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(QList<ExclusionRow> rows);
    const QList<ExclusionRow>& rows() const { return m_rows; }

private:
    QList<ExclusionRow> m_rows;
};

// What the record dialog shows and returns.
struct ExclusionRecord {
    QString warehouse;    // an entry "name|id"
    QString site;
    QString manufacturer;
};

struct ExclusionChoices {
    QStringList warehouses;    // "name|id", ascending id
    QStringList sites;         // "HU", "SK", "CZ"
    QStringList manufacturers; // distinct, in catalogue order
};

class ExclusionManager : public textgen::ManagedList {
public:
    static inline const QString all = QStringLiteral("ALL");

    // Shows the record dialog with initial selected; nullopt = closed without saving.
    using RecordEditor = std::function<std::optional<ExclusionRecord>(
        const ExclusionRecord& initial, const ExclusionChoices& choices, bool editing)>;

    ExclusionManager(shell::Connection& connection, shell::Interaction& io);

    static QStringList siteEntries();
    // "ALL" and the distinct manufacturers of the catalogue, in catalogue order.
    bool loadManufacturers();
    QStringList manufacturerEntries() const { return QStringList{all} + m_manufacturers; }

    void setFilter(const QString& site, const QString& manufacturer);
    QString site() const { return m_site; }
    QString manufacturer() const { return m_manufacturer; }
    // Lists the exclusions with the filter; false when not connected or the statement failed (told).
    bool load();
    bool refreshGrid() override { return load(); }

    ExclusionListModel& model() override { return m_model; }
    const ExclusionListModel& model() const override { return m_model; }
    // The first row after each listing.
    int currentRow() const override { return m_currentRow; }
    void setCurrentRow(int row) override { m_currentRow = row; }
    // The warehouse's user name and password stay hidden.
    bool isColumnShown(int column) const override { return ExclusionListModel::isVisibleColumn(column); }

    void newRecord(const RecordEditor& editor);
    void editRecord(const RecordEditor& editor);
    // Each asks first; true when the rows went.
    bool deleteRecord();
    bool deleteCurrent() override { return deleteRecord(); }
    bool deleteAll() override;

    // The warehouse id of an entry "name|id".
    static QString warehouseIdOf(const QString& entry);

private:
    std::optional<ExclusionChoices> choices();
    bool save(const std::optional<QString>& id, const ExclusionRecord& record);
    bool connected(const QString& notConnected);
    // Tells noRows, or that no row is selected, when there is no row to act on.
    bool hasCurrentRow(const QString& noRows);

    shell::Connection& m_connection;
    shell::Interaction& m_io;
    QStringList m_manufacturers;
    QString m_site = all;
    QString m_manufacturer = all;
    ExclusionListModel m_model;
    int m_currentRow = -1;
};

} // namespace tools
