/*
 * Edits a product's key/value parameters in a dialog. The constructor reads the known keys and the
 * product's rows over a separate working connection into a ParameterList. The table is a read-only
 * view that showRows rebuilds from that list after each change. The input row has two modes: ADD
 * appends a pair, and a double-click on a row switches it to SAVE with the key box locked, until
 * the value is committed or a delete returns it to ADD. The SAVE button writes the list's stored
 * rows through the main connection, and it is disabled whenever loading failed.
 */
#include "managers/ui/parameters_window.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace managers {

ParametersWindow::ParametersWindow(shell::Connection& main, shell::Interaction& io, const QString& productId,
                                   QWidget* parent)
    : QDialog(parent),
      m_main(main),
      m_io(io),
      m_table(new QTableWidget(0, 2, this)),
      m_keyBox(new QComboBox(this)),
      m_valueEdit(new QLineEdit(this)),
      m_inputButton(new QPushButton(u"ADD"_s, this))
{
    setObjectName(u"TForm50"_s);
    setWindowTitle(u"Parameters|"_s + productId);
    m_table->setObjectName(u"parameterTable"_s);
    m_keyBox->setObjectName(u"keyBox"_s);
    m_valueEdit->setObjectName(u"valueEdit"_s);
    m_inputButton->setObjectName(u"inputButton"_s);
    m_table->setHorizontalHeaderLabels({u"Paraméter"_s, u"Érték"_s});
    // No in-place editing: every change goes through the input row, so m_list stays the only
    // source of the rows.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 250);
    // With ActionsContextMenu, right-clicking the table shows its actions, here only Delete.
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* deleteAction = new QAction(u"Delete"_s, m_table);
    m_table->addAction(deleteAction);
    connect(deleteAction, &QAction::triggered, this, &ParametersWindow::deleteCurrent);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { editRow(row); });
    m_keyBox->setEditable(true);
    connect(m_inputButton, &QPushButton::clicked, this, &ParametersWindow::inputClicked);

    auto* saveButton = new QPushButton(u"SAVE"_s, this);
    saveButton->setObjectName(u"saveButton"_s);
    connect(saveButton, &QPushButton::clicked, this, &ParametersWindow::save);
    auto* close = new QPushButton(u"CLOSE"_s, this);
    close->setObjectName(u"closeButton"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* input = new QHBoxLayout;
    input->addWidget(new QLabel(u"Paraméter:"_s, this));
    input->addWidget(m_keyBox, 1);
    input->addWidget(new QLabel(u"Érték:"_s, this));
    input->addWidget(m_valueEdit, 1);
    input->addWidget(m_inputButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(input);
    layout->addLayout(buttons);
    resize(600, 450);

    // A connection opened just for loading; it is released when the constructor returns.
    const std::unique_ptr<shell::Connection> own = main.openWorkingConnection();
    if (!own->isConnected()) {
        shell::Exception_Found(io, u"SELECT param_key, param_value FROM parameters;"_s, own->errorText());
        saveButton->setEnabled(false); // nothing was read: saving would remove the rows
        return;
    }
    m_keyBox->addItems(loadParameterKeys(*own, io));
    // Clearing the edit text after addItems makes the editable key box start blank instead of
    // showing the first key.
    m_keyBox->setEditText({});
    // A failed read leaves the list empty and also turns SAVE off, for the same reason as the
    // failed connection above.
    if (const auto rows = loadParameters(*own, io, productId))
        m_list.setRows(*rows);
    else
        saveButton->setEnabled(false);
    showRows();
}

// The row count is set first, then every row is rewritten. For example, when the list shrinks from
// 5 to 4, the last table row is dropped and rows 0 to 3 are overwritten, so the table always
// mirrors the list.
void ParametersWindow::showRows()
{
    m_table->setRowCount(int(m_list.rows().size()));
    for (int r = 0; r < m_list.rows().size(); ++r) {
        m_table->setItem(r, 0, new QTableWidgetItem(m_list.rows().at(r).key));
        m_table->setItem(r, 1, new QTableWidgetItem(m_list.rows().at(r).value));
    }
}

void ParametersWindow::inputClicked()
{
    // In edit mode the typed value is committed to the row being edited, and the button and key
    // box return to ADD mode.
    if (m_list.isEditing()) {
        m_list.commitEdit(m_valueEdit->text());
        m_inputButton->setText(u"ADD"_s);
        m_keyBox->setEnabled(true);
    } else if (!m_list.add(m_keyBox->currentText(), m_valueEdit->text())) {
        // When add returns false the fields keep what was typed, so the user can correct it.
        return;
    }
    // After a commit or add, the inputs are cleared and focus goes back to the key box for the
    // next pair.
    m_keyBox->setEditText({});
    m_valueEdit->clear();
    m_keyBox->setFocus();
    showRows();
}

void ParametersWindow::editRow(int row)
{
    // If beginEdit refuses the row, the input row stays as it is.
    if (!m_list.beginEdit(row))
        return;
    m_keyBox->setEditText(m_list.rows().at(row).key);
    // The key box is locked while editing, so only the value of an existing row can change.
    m_keyBox->setEnabled(false);
    m_valueEdit->setText(m_list.rows().at(row).value);
    m_inputButton->setText(u"SAVE"_s);
    m_valueEdit->setFocus();
}

void ParametersWindow::deleteCurrent()
{
    const int row = m_table->currentRow();
    // currentRow is -1 when no row is current, and then nothing is asked or removed.
    if (row < 0 || !m_io.confirm(u"Delete?"_s))
        return;
    m_list.remove(row);
    // The input row is reset to ADD mode, since the removed row may have been the one being
    // edited.
    m_inputButton->setText(u"ADD"_s);
    m_keyBox->setEnabled(true);
    showRows();
}

void ParametersWindow::keyPressEvent(QKeyEvent* event)
{
    // Delete removes a row only while the table has focus, so the Delete key still edits text in
    // the input fields; every other key goes to QDialog's handling.
    if (event->key() == Qt::Key_Delete && m_table->hasFocus()) {
        deleteCurrent();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ParametersWindow::save()
{
    // A failure keeps the window open with the list, so nothing typed is lost.
    if (saveParameters(m_main, m_io, productId(), m_list.storedRows()))
        accept();
}

} // namespace managers
