/*
 * Builds the rate-table maintenance window and its record dialog with Qt widgets. The window owns
 * a RateTableEditor, shows the editor's model in a read-only grid, and routes the NEW, EDIT,
 * DELETE and DELETE ALL buttons to it. For NEW and EDIT it passes the editor a callback that opens
 * a RateRecordDialog. After each successful action the grid is shown again with the first row
 * selected, and that row is what EDIT and DELETE act on unless the user picks another. The dialog
 * shows one line edit per field label and returns its fields as a RateRecord once Save passes
 * checkSave.
 */
#include "pricing/ui/rate_table_window.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>


using namespace Qt::StringLiterals;

namespace pricing {

RateRecordDialog::RateRecordDialog(RateTable table, const RateRecord& record, bool adding,
                                   shell::Interaction& io, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_table(table), m_io(io)
{
    const RateTableDesign& d = design(table);
    setObjectName(d.dialogName);
    // The title becomes "Record Details [Add]" or "Record Details [Edit]".
    setWindowTitle(u"Record Details [item]"_s.replace(u"item"_s, adding ? u"Add"_s : u"Edit"_s));
    auto* layout = new QVBoxLayout(this);
    m_idLabel = new QLabel(record.id, this);
    m_idLabel->setObjectName(u"idLabel"_s);
    m_idLabel->setAlignment(Qt::AlignCenter);
    m_idLabel->setMinimumHeight(41);
    QFont big = m_idLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    m_idLabel->setFont(big);
    layout->addWidget(m_idLabel);

    auto* form = new QFormLayout;
    // Keys come first and the value last, in the same order as the labels; values.value(i) gives
    // an empty field for a missing entry.
    const QStringList values = record.keys + QStringList{record.value};
    for (int i = 0; i < d.fieldLabels.size(); ++i) {
        auto* edit = new QLineEdit(values.value(i), this);
        // Every field except the last is a key field, numbered from 1; the last one is the value
        // field.
        edit->setObjectName(i + 1 < d.fieldLabels.size() ? u"keyField%1"_s.arg(i + 1) : u"valueField"_s);
        form->addRow(d.fieldLabels.at(i), edit);
        m_fields.append(edit);
    }
    // Only the value field is watched, for the focus-out rule in eventFilter.
    m_fields.last()->installEventFilter(this);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(u"Cancel"_s, this);
    cancel->setObjectName(u"cancelButton"_s);
    auto* saveButton = new QPushButton(u"Save"_s, this);
    saveButton->setObjectName(u"saveButton"_s);
    saveButton->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(saveButton);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &RateRecordDialog::save);
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

bool RateRecordDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving an empty value field fills in "0", which acceptable still refuses, so the user has
    // to type a non-zero value to save.
    if (watched == m_fields.last() && event->type() == QEvent::FocusOut)
        m_fields.last()->setText(valueAfterExit(m_fields.last()->text()));
    // The event is passed on, so the field still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

RateRecord RateRecordDialog::record() const
{
    RateRecord r;
    r.id = m_idLabel->text();
    // Every field except the last becomes a key, in the order the fields were created.
    for (int i = 0; i + 1 < m_fields.size(); ++i)
        r.keys.append(m_fields.at(i)->text());
    r.value = m_fields.last()->text();
    return r;
}

void RateRecordDialog::save()
{
    const SaveCheck check = checkSave(m_table, record());
    // A refused record keeps the dialog open, and a message is shown only when the table defines
    // one.
    if (check.accepted)
        accept();
    else if (!check.message.isEmpty())
        m_io.message(check.message);
}

RateTableWindow::RateTableWindow(RateTable table, shell::Connection& main, shell::Interaction& io,
                                 QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_table(table), m_io(io), m_editor(std::make_unique<RateTableEditor>(table, main, io))
{
    const RateTableDesign& d = m_editor->design();
    setObjectName(d.formName);
    setWindowTitle(d.caption);
    setModal(true);
    // Indexed by the RateTable value, in enum order: exchange rates, taxes, profit margins.
    static const QSize sizes[] = {{679, 441}, {469, 349}, {659, 404}};
    resize(sizes[static_cast<int>(table)]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    const struct {
        const char* name;
        QString caption;
        void (RateTableWindow::*slot)();
    } buttons[] = {{"newButton", u"NEW"_s, &RateTableWindow::newRecord},
                   {"editButton", u"EDIT"_s, &RateTableWindow::editRecord},
                   {"deleteButton", u"DELETE"_s, &RateTableWindow::deleteRecord},
                   {"deleteAllButton", u"DELETE ALL"_s, &RateTableWindow::deleteAll}};
    // Each button is connected to the window slot listed with it, and those slots forward to the
    // editor.
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFixedHeight(22);
        connect(button, &QPushButton::clicked, this, b.slot);
        bar->addWidget(button);
    }
    bar->addStretch(1);
    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"okButton"_s);
    ok->setFixedHeight(22);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    bar->addWidget(ok);
    layout->addLayout(bar);

    m_grid = new QTableView(this);
    m_grid->setObjectName(u"rateGrid"_s);
    m_grid->setModel(model());
    // Rows are selected whole and one at a time, and cells cannot be edited in place, so every
    // change goes through the dialog and the editor's statements.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    QFont titleFont(u"Tahoma"_s);
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    m_grid->horizontalHeader()->setFont(titleFont);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Double-clicking any cell edits the current row, just like the EDIT button.
    connect(m_grid, &QTableView::doubleClicked, this, &RateTableWindow::editRecord);
    layout->addWidget(m_grid, 1);

    // With no session the grid starts empty; the editor has already shown its connection message.
    if (isConnected())
        ShowAll();
}

void RateTableWindow::ShowAll()
{
    if (m_editor->ShowAll())
        showListing();
}

void RateTableWindow::showListing()
{
    // Unhides every column and selects row 0 when there is one, so currentRow has a row after each
    // listing.
    for (int c = 0; c < model()->columnCount(); ++c)
        m_grid->setColumnHidden(c, false);
    if (model()->rowCount() > 0)
        m_grid->selectRow(0);
}

int RateTableWindow::currentRow() const
{
    const QModelIndex index = m_grid->currentIndex();
    // Returns -1 when no cell is current, and the editor answers that with its no-record message.
    return index.isValid() ? index.row() : -1;
}

std::optional<RateRecord> RateTableWindow::runDialog(const RateRecord& record, bool adding)
{
    RateRecordDialog dialog(m_table, record, adding, m_io, this);
    // Cancelling or closing the dialog gives nullopt, which the editor treats as no change.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.record();
}

void RateTableWindow::newRecord()
{
    if (m_editor->newRecord([this](const RateRecord& r, bool adding) { return runDialog(r, adding); }))
        showListing();
}

void RateTableWindow::editRecord()
{
    if (m_editor->editRecord(currentRow(), [this](const RateRecord& r, bool adding) { return runDialog(r, adding); }))
        showListing();
}

void RateTableWindow::deleteRecord()
{
    if (m_editor->deleteRecord(currentRow()))
        showListing();
}

void RateTableWindow::deleteAll()
{
    if (m_editor->deleteAll())
        showListing();
}

} // namespace pricing
