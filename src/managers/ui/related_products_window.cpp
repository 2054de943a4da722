/*
 * Two dialogs for a product's related items. RelatedProductsWindow lists the current relations
 * through a RelatedProductsManager, filtered by search text in a chosen column, and puts the
 * manager's status line under the grid after each listing. Its NEW menu opens a
 * RelatedProductPickerWindow for either products or accessories on the window's own connection.
 * The picker searches its own RelatedProductPicker, and SELECT passes the sorted chosen rows to
 * it, closing only when that succeeds. The related list is refreshed after the picker closes,
 * whatever the outcome.
 */
#include "managers/ui/related_products_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/ui/record_grid.h"

using namespace Qt::StringLiterals;

namespace managers {

RelatedProductPickerWindow::RelatedProductPickerWindow(shell::Connection& connection, shell::Interaction& io,
                                                       RelatedProductPicker::Kind kind, const QString& productId,
                                                       QWidget* parent)
    : QDialog(parent),
      m_picker(&connection, io, kind, productId),
      m_search(new QLineEdit(this)),
      m_columnBox(new QComboBox(this)),
      m_multiSelect(new QCheckBox(u"MultiSelect"_s, this)),
      m_grid(textgen::makeRecordGrid(this, m_picker))
{
    setObjectName(u"TForm47"_s);
    setWindowTitle(m_picker.caption());
    m_search->setObjectName(u"searchEdit"_s);
    m_columnBox->setObjectName(u"columnBox"_s);
    m_multiSelect->setObjectName(u"multiSelectCheck"_s);
    // Only the caption of each pair goes into the box.
    for (const auto& [caption, column] : m_picker.searchColumns())
        m_columnBox->addItem(caption);
    // If no item has this caption, the box keeps its first item selected.
    m_columnBox->setCurrentText(u"Sorszám"_s);

    auto* selectButton = new QPushButton(u"SELECT"_s, this);
    selectButton->setObjectName(u"selectButton"_s);
    connect(selectButton, &QPushButton::clicked, this, &RelatedProductPickerWindow::select);
    auto* cancel = new QPushButton(u"CANCEL"_s, this);
    cancel->setObjectName(u"cancelButton"_s);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_columnBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_multiSelect);
    buttons->addStretch(1);
    buttons->addWidget(selectButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(900, 550);

    if (!connection.isConnected()) {
        io.message(u"Can't connect to server"_s);
        setEnabled(false);
        return;
    }
    // The signals are connected after the box is filled, so filling triggers no search; the
    // refresh below does the first one.
    connect(m_search, &QLineEdit::textChanged, this, &RelatedProductPickerWindow::refresh);
    connect(m_columnBox, &QComboBox::currentTextChanged, this, &RelatedProductPickerWindow::refresh);
    connect(m_multiSelect, &QCheckBox::toggled, this, [this](bool on) {
        // In MultiSelection each click toggles a row; in SingleSelection a click replaces the
        // selection.
        m_grid->setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    });
    refresh();
}

// m_grid is a child that QObject deletes after the m_picker member is destroyed, so the grid is
// unbound from the picker first.
RelatedProductPickerWindow::~RelatedProductPickerWindow()
{
    m_grid->setModel(nullptr);
}

void RelatedProductPickerWindow::refresh()
{
    m_picker.setSearch({m_columnBox->currentText(), m_search->text()});
    // The grid is redrawn only when refreshGrid reports true.
    if (m_picker.refreshGrid())
        textgen::showRecordList(m_grid, m_picker);
}

void RelatedProductPickerWindow::select()
{
    QList<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    // Rows go in ascending order together with the multi-select flag; the dialog stays open when
    // select returns false.
    if (m_picker.select(rows, m_multiSelect->isChecked()))
        accept();
}

RelatedProductsWindow::RelatedProductsWindow(shell::Connection& main, shell::Interaction& io,
                                             const QString& productId, QWidget* parent)
    : ManagerWindow(main, io, parent),
      m_manager(adopt(std::make_unique<RelatedProductsManager>(m_connection.get(), io))),
      m_search(new QLineEdit(this)),
      m_columnBox(new QComboBox(this)),
      m_status(new QLabel(this))
{
    setObjectName(u"TForm46"_s);
    // The product id is set before the caption is read, so the title can include it.
    m_manager->setProductId(productId);
    setWindowTitle(m_manager->caption());
    m_search->setObjectName(u"searchEdit"_s);
    m_columnBox->setObjectName(u"columnBox"_s);
    m_status->setObjectName(u"statusLine"_s);
    for (const auto& [caption, column] : RelatedProductsManager::searchColumns())
        m_columnBox->addItem(caption);
    m_columnBox->setCurrentText(RelatedProductsManager::defaultSearchColumn());

    auto* newButton = new QPushButton(u"NEW"_s, this);
    // The NEW button opens this menu instead of acting itself; each entry opens the picker for one
    // kind.
    auto* menu = new QMenu(newButton);
    menu->setObjectName(u"newMenu"_s);
    connect(menu->addAction(u"Kapcsolat (Laptop, Minden egyben PC, Tablet)"_s), &QAction::triggered, this,
            [this] { pick(RelatedProductPicker::Kind::Products); });
    connect(menu->addAction(u"Kapcsolat (Kiegészítők és egyebek)"_s), &QAction::triggered, this,
            [this] { pick(RelatedProductPicker::Kind::Accessories); });
    newButton->setMenu(menu);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_columnBox);
    QHBoxLayout* buttons = commandRow({{u"DELETE"_s, [this] { deleteRecord(); }},
                                       {u"DELETE ALL"_s, [this] { deleteAll(); }}},
                                      u"CLOSE"_s);
    // commandRow builds DELETE, DELETE ALL and CLOSE, and NEW is put in front of them.
    buttons->insertWidget(0, newButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(grid(), 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    resize(800, 450);

    if (!m_connection->isConnected()) {
        io.message(u"Can't connect to server, closing window"_s);
        setEnabled(false);
        // The reject is queued: rejecting inside the constructor would run before exec, and exec
        // would then show the dialog anyway, so the zero-delay timer closes it once the event loop
        // runs.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // Only the text is connected; a change of column takes effect at the next edit of the search
    // text.
    connect(m_search, &QLineEdit::textChanged, this, &RelatedProductsWindow::search);
    search();
}

void RelatedProductsWindow::search()
{
    m_manager->setSearch({m_columnBox->currentText(), m_search->text()});
    refresh();
}

void RelatedProductsWindow::showList()
{
    // The base draws the grid, then the status line is updated from the manager after every
    // listing.
    ManagerWindow::showList();
    m_status->setText(m_manager->statusLine());
}

void RelatedProductsWindow::pick(RelatedProductPicker::Kind kind)
{
    // The picker shares this window's connection and is modal; the refresh afterwards shows any
    // relations it added.
    RelatedProductPickerWindow picker(*m_connection, m_io, kind, m_manager->productId(), this);
    picker.exec();
    refresh();
}

} // namespace managers
