/*
 * Carries out the rate-table window's actions on a database session of its own and reports every
 * problem through the Interaction. Each change builds its statement with the rate_tables helpers,
 * runs it, and then lists the table again so the grid model shows the result. EDIT and DELETE act
 * on a row index that the window passes in, and the record dialog is reached only through the
 * RecordEditor callback. checkSave applies the acceptance rule that the dialog's Save button
 * relies on.
 */
#include "pricing/rate_table_editor.h"

#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace pricing {

SaveCheck checkSave(RateTable table, const RateRecord& record)
{
    // badFieldMessage may be empty; the dialog then stays open without showing a message.
    if (acceptable(record))
        return {true, {}};
    return {false, pricing::design(table).badFieldMessage};
}

// m_design refers to the static design object returned by design(), and the model is created here
// so that ShowAll can run it straight away.
RateTableEditor::RateTableEditor(RateTable table, shell::Connection& main, shell::Interaction& io)
    : m_table(table), m_design(pricing::design(table)), m_io(io),
      m_connection(main.openWorkingConnection()), m_model(std::make_unique<model::QueryTableModel>())
{
    if (!m_connection->isConnected())
        m_io.message(noConnectionMessage);
}

RateTableEditor::~RateTableEditor() = default;

bool RateTableEditor::isConnected() const
{
    return m_connection->isConnected();
}

bool RateTableEditor::ensureConnected()
{
    // A statement sent without a session fails with no server message at all.
    if (m_connection->ensureOpen())
        return true;
    m_io.message(noConnectionMessage);
    return false;
}

bool RateTableEditor::ShowAll()
{
    // Unlike ensureConnected, this shows no message when ensureOpen fails.
    if (!m_connection->ensureOpen())
        return false;
    if (!m_model->run(*m_connection, m_design.gridSql)) {
        shell::Exception_Found(m_io, m_design.gridSql, m_model->errorText());
        return false;
    }
    m_model->setTitles(m_design.titles);
    return true;
}

bool RateTableEditor::runAndShow(const QString& sql)
{
    if (!ensureConnected())
        return false;
    shell::Query query(*m_connection);
    // The method returns true once a statement has been sent, whatever the statement's outcome,
    // and the result of ShowAll is ignored.
    shell::RunQuery(m_io, query, sql);
    ShowAll();
    return true;
}

bool RateTableEditor::newRecord(const RecordEditor& editor)
{
    RateRecord record;
    record.id = QString::number(shell::appState().unique_id);
    // Adds one empty key for each column between the id and the value, so exchange rates, with
    // four columns, get two keys. The value starts as "0", which acceptable rejects, so Save needs
    // a real value.
    for (int i = 2; i < m_design.columns.size(); ++i)
        record.keys.append(QString());
    record.value = u"0"_s;
    const auto edited = editor(record, true);
    return edited && runAndShow(insertSql(m_table, *edited));
}

bool RateTableEditor::editRecord(int row, const RecordEditor& editor)
{
    // An empty listing and a missing current row each get their own message from the design.
    if (m_model->rowCount() == 0) {
        m_io.message(m_design.noRowsOnEdit);
        return false;
    }
    if (row < 0 || row >= m_model->rowCount()) {
        m_io.message(m_design.noRowOnEdit);
        return false;
    }
    RateRecord record;
    record.id = m_model->text(row, 0);
    // Keys are read from the model by column name, while the id is read from position 0.
    for (int c = 1; c + 1 < m_design.columns.size(); ++c)
        record.keys.append(m_model->text(row, m_design.columns.at(c)));
    record.value = m_model->text(row, m_design.columns.last());
    const auto edited = editor(record, false);
    return edited && runAndShow(updateSql(m_table, *edited));
}

bool RateTableEditor::deleteRecord(int row)
{
    if (m_model->rowCount() == 0) {
        m_io.message(m_design.noRowsOnDelete);
        return false;
    }
    if (row < 0 || row >= m_model->rowCount()) {
        m_io.message(m_design.noRowOnDelete);
        return false;
    }
    // The record is deleted only after the user confirms; a refusal returns false and leaves the
    // table untouched.
    return m_io.confirmDestructive(m_design.deleteQuestion) && runAndShow(deleteSql(m_table, m_model->text(row, 0)));
}

bool RateTableEditor::deleteAll()
{
    if (m_model->rowCount() == 0) {
        m_io.message(u"No records in database"_s);
        return false;
    }
    return m_io.confirmDestructive(m_design.deleteAllQuestion) && runAndShow(deleteAllSql(m_table));
}

} // namespace pricing
