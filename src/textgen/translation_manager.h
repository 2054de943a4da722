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

// The Translation Manager's rules: filter, listing, NEW, EDIT, DELETE, DELETE ALL.
// The window only shows them; every message and statement is here.
namespace textgen {

struct TranslationRow {
    QString id;
    QString szocikk;
    QString language;
    QString forditas;
};

// The listing: "ID", "Szócikk", "Nyelv", "Fordítás", every cell centred.
class TranslationListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(QList<TranslationRow> rows);
    const QList<TranslationRow>& rows() const { return m_rows; }

private:
    QList<TranslationRow> m_rows;
};

class TranslationManager : public ManagedList {
public:
    static inline const QString allLanguages = QStringLiteral("All");

    struct Filter {
        QString language = allLanguages; // "All" or a code of the list
        QString text;                    // searched as typed, when not blank
        QString field = QStringLiteral("Szócikk");
    };

    // Shows the record dialog: the row to show, the languages of its box, whether it
    // edits (phrase and language fixed). nullopt = cancelled.
    using RecordEditor = std::function<std::optional<TranslationRow>(
        const TranslationRow& initial, const QStringList& languages, bool editing)>;

    TranslationManager(shell::Connection& connection, shell::Interaction& io);

    // "ID", "Szócikk", "Nyelv", "Fordítás" and an empty entry (which searches szocikk).
    static QStringList fieldEntries();
    static QString fieldColumn(const QString& entry);

    // Reads the dictionary's languages again; the filter keeps its language while it
    // is still listed, else falls back to "All".
    bool loadLanguages();
    // "All", then the languages sorted ignoring case, without repeats.
    QStringList languageEntries() const;
    // For a new record: the languages, with "HU", "SK", "CZ" on top when missing.
    QStringList recordLanguages() const;

    const Filter& filter() const { return m_filter; }
    void setFilter(const Filter& filter) { m_filter = filter; }
    QString searchStatement() const;
    // Lists with the filter; false when the statement failed (reported, list kept).
    bool search();
    bool refreshGrid() override { return search(); }

    TranslationListModel& model() override { return m_model; }
    const TranslationListModel& model() const override { return m_model; }
    // The first row after each listing.
    int currentRow() const override { return m_currentRow; }
    void setCurrentRow(int row) override { m_currentRow = row; }

    void newRecord(const RecordEditor& editor);
    void editRecord(const RecordEditor& editor);
    // Deletes the current row after "Delete selected record?"; true when it went.
    bool deleteCurrent() override;
    // Deletes the listed rows after "Delete All records?"; a listing that holds the
    // whole dictionary asks a second time. True when they went.
    bool deleteAll() override;

    static QString wholeDictionaryQuestion(int rows);

private:
    bool checkCurrentRow();
    void listAgain();

    shell::Connection& m_connection;
    shell::Interaction& m_io;
    QStringList m_languages;
    Filter m_filter;
    TranslationListModel m_model;
    int m_currentRow = -1;
};

} // namespace textgen
