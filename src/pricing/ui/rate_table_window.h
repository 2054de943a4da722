#pragma once

#include <memory>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "model/query_table_model.h"
#include "pricing/rate_table_editor.h"
#include "pricing/rate_tables.h"
#include "shell/connection.h"
#include "shell/interaction.h"

namespace pricing {

// Adds or edits one row of a rate table.
class RateRecordDialog : public QDialog {
    Q_OBJECT
public:
    RateRecordDialog(RateTable table, const RateRecord& record, bool adding, shell::Interaction& io,
                     QWidget* parent = nullptr);

    RateRecord record() const;
    QLineEdit* field(int index) const { return m_fields.at(index); }
    QLineEdit* valueField() const { return m_fields.last(); }
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RateTable m_table;
    shell::Interaction& m_io;
    QLabel* m_idLabel;
    QList<QLineEdit*> m_fields;
};

// The maintenance window of one rate table: grid, NEW, EDIT, DELETE, DELETE ALL, OK.
class RateTableWindow : public QDialog {
    Q_OBJECT
public:
    RateTableWindow(RateTable table, shell::Connection& main, shell::Interaction& io,
                    QWidget* parent = nullptr);

    bool isConnected() const { return m_editor->isConnected(); }
    void ShowAll();
    void newRecord();
    void editRecord();
    void deleteRecord();
    void deleteAll();

    model::QueryTableModel* model() const { return &m_editor->model(); }
    QTableView* grid() const { return m_grid; }

private:
    // Opens the record dialog; the edited record when saved.
    std::optional<RateRecord> runDialog(const RateRecord& record, bool adding);
    int currentRow() const;
    // Shows the editor's listing: every column, the first row selected.
    void showListing();

    RateTable m_table;
    shell::Interaction& m_io;
    std::unique_ptr<RateTableEditor> m_editor;
    QTableView* m_grid;
};

} // namespace pricing
