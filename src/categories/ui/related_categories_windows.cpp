/*
 * Lists a product's related categories in a grid, read over a working connection of the window's
 * own. The product id lives only in the window title, between brackets, and productId() reads it
 * back from there. The NEW menu opens a picker modally, showing either all categories or only
 * accessory categories. When the picker closes the grid is queried again. The picker passes its
 * own title and the ticked nodes to addRelatedCategories, so its caption carries what that call
 * gets.
 */
#include "categories/ui/related_categories_windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "categories/category_manager_actions.h"
#include "categories/category_operations.h"
#include "categories/category_texts.h"
#include "categories/related_categories.h"
#include "categories/ui/category_check_tree.h"
#include "categories/ui/window_parts.h"
#include "model/query_table_model.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace categories {

RelatedCategoriesWindow::RelatedCategoriesWindow(shell::Connection& mainConnection, shell::Interaction& io,
                                                 const QString& productId, QWidget* parent)
    : QDialog(parent), m_io(io), m_connection(mainConnection.openWorkingConnection()),
      m_model(new model::QueryTableModel(this)), m_grid(new QTableView(this)), m_newButton(new QToolButton(this))
{
    setObjectName(u"TForm48"_s);
    // productId() depends on this format: id "A12" gives "Related Categories [A12]", and the text
    // between '[' and ']' is "A12" again.
    setWindowTitle(u"Related Categories ["_s + productId + u']');
    resize(760, 420);
    m_model->setTitles(relatedCategoryCaptions());
    setUpRecordGrid(m_grid, m_model, u"relatedCategoriesGrid"_s);

    m_newButton->setObjectName(u"newButton"_s);
    m_newButton->setText(u"NEW"_s);
    // A click opens the menu directly; the button has no action of its own.
    m_newButton->setPopupMode(QToolButton::InstantPopup);
    auto* entries = new QMenu(m_newButton);
    entries->setObjectName(u"newMenu"_s);
    // Laptop entries load all categories in the picker; Stuff loads only the accessory categories.
    connect(entries->addAction(texts::laptopCategoriesEntry), &QAction::triggered, this,
            [this] { addCategories(Table::Laptop); });
    connect(entries->addAction(texts::accessoryCategoriesEntry), &QAction::triggered, this,
            [this] { addCategories(Table::Stuff); });
    m_newButton->setMenu(entries);
    QPushButton* deleteButton = commandButton(u"DELETE"_s, u"deleteButton"_s, this);
    QPushButton* deleteAllButton = commandButton(u"DELETE ALL"_s, u"deleteAllButton"_s, this);
    QPushButton* closeButton = commandButton(u"CLOSE"_s, u"closeButton"_s, this);
    connect(deleteButton, &QPushButton::clicked, this, &RelatedCategoriesWindow::deleteCurrent);
    connect(deleteAllButton, &QPushButton::clicked, this, &RelatedCategoriesWindow::deleteAll);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_newButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(deleteAllButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    // Without a connection the grid is never queried and the three editing buttons are disabled;
    // only Close works.
    if (!isConnected()) {
        m_io.message(texts::cantConnect);
        for (QWidget* w : std::initializer_list<QWidget*>{m_newButton, deleteButton, deleteAllButton})
            w->setEnabled(false);
        return;
    }
    refresh();
}

RelatedCategoriesWindow::~RelatedCategoriesWindow() = default;

void RelatedCategoriesWindow::editRelatedCategories(shell::Connection& mainConnection, shell::Interaction& io,
                                                    const QString& productId, QWidget* parent)
{
    // Shown only when connected; otherwise the constructor has already told the user and nothing
    // opens.
    RelatedCategoriesWindow window(mainConnection, io, productId, parent);
    if (window.isConnected())
        window.exec();
}

bool RelatedCategoriesWindow::isConnected() const
{
    return m_connection && m_connection->isConnected();
}

QString RelatedCategoriesWindow::productId() const
{
    return textBetween(windowTitle(), u'[', u']');
}

void RelatedCategoriesWindow::refresh()
{
    if (!m_model->run(*m_connection, relatedCategoriesListing(productId())))
        shell::Exception_Found(m_io, texts::cantRefreshView, m_model->errorText());
    m_grid->resizeColumnsToContents();
}

void RelatedCategoriesWindow::addCategories(Table table)
{
    // The picker shares this window's connection; the grid is refreshed after any close, including
    // a cancel.
    RelatedCategoryPicker picker(*m_connection, m_io, productId(), table, this);
    picker.exec();
    refresh();
}

void RelatedCategoriesWindow::deleteCurrent()
{
    const QModelIndex index = m_grid->currentIndex();
    // The id is read from the "rel_id" column by name, not by position; it is empty without a
    // current row, and deleteRelatedCategory also gets the row count to report an empty list.
    const QString id = index.isValid() ? m_model->text(index.row(), u"rel_id"_s) : QString();
    if (deleteRelatedCategory(*m_connection, m_io, m_model->rowCount(), id))
        refresh();
}

void RelatedCategoriesWindow::deleteAll()
{
    // Deletes by product id; the grid is refreshed only on success.
    if (deleteAllRelatedCategories(*m_connection, m_io, m_model->rowCount(), productId()))
        refresh();
}

RelatedCategoryPicker::RelatedCategoryPicker(shell::Connection& connection, shell::Interaction& io,
                                             const QString& productId, Table table, QWidget* parent)
    : QDialog(parent), m_connection(connection), m_io(io), m_tree(new CategoryCheckTree(this)),
      m_searchEdit(new QLineEdit(this))
{
    setObjectName(u"TForm49"_s);
    // The caption is more than a label: select passes windowTitle() to addRelatedCategories.
    setWindowTitle(pickerCaption(productId, table));
    resize(480, 600);
    m_tree->setObjectName(u"categoryTree"_s);
    m_searchEdit->setObjectName(u"searchEdit"_s);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u"Search:"_s, this));
    searchRow->addWidget(m_searchEdit, 1);
    QPushButton* selectButton = commandButton(u"SELECT"_s, u"selectButton"_s, this);
    QPushButton* cancelButton = commandButton(u"CANCEL"_s, u"cancelButton"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(selectButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(searchRow);
    layout->addLayout(buttons);

    LiveCategoryReader reader(m_connection, m_io);
    // Loaded once when the picker is built; the search box only moves the selection within this
    // tree.
    LoadCategories(m_categories, table == Table::Stuff ? AccessoryCategories : AllCategories, QString(), reader);
    m_tree->showTree(m_categories);
    connect(m_searchEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_tree->select(QuickSearch(m_categories, text)); });
    connect(selectButton, &QPushButton::clicked, this, &RelatedCategoryPicker::select);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void RelatedCategoryPicker::select()
{
    addRelatedCategories(m_connection, m_io, windowTitle(), m_categories, m_tree->checkedNodes());
    accept(); // also after errors: they were reported
}

} // namespace categories
