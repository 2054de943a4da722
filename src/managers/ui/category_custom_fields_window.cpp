/*
 * Pairs a tree of categories with a grid of custom-field definitions from CategoryCustomFields,
 * using the dialog's own working connection. The tree is filled once at construction, while the
 * grid reloads whenever the site or the search text changes. Double-clicking a tree item or a grid
 * row copies the chosen category or field into one of two labels, which start as
 * CategoryCustomFields::notSelected. ASSIGN and DELETE ASSIGNMENT pass the texts of those labels
 * to apply, together with a removal flag.
 */
#include "managers/ui/category_custom_fields_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/ui/record_grid.h"

using namespace Qt::StringLiterals;

namespace managers {

namespace {

// Item data role that stores each tree item's node id, so chooseCategory can map the clicked item
// back to m_categories.
constexpr int nodeRole = Qt::UserRole + 1;

} // namespace

// Initialisation order matters: m_assignment is built on m_connection.get(), and m_grid is built
// over *m_assignment. The header declares these members in that order.
CategoryCustomFieldsWindow::CategoryCustomFieldsWindow(shell::Connection& main, shell::Interaction& io,
                                                       QWidget* parent)
    : QDialog(parent),
      m_io(io),
      m_connection(main.openWorkingConnection()),
      m_assignment(std::make_unique<CategoryCustomFields>(m_connection.get(), io)),
      m_tree(new QTreeWidget(this)),
      m_treeSearch(new QLineEdit(this)),
      m_grid(textgen::makeRecordGrid(this, *m_assignment)),
      m_siteBox(new QComboBox(this)),
      m_search(new QLineEdit(this)),
      m_categoryLabel(new QLabel(CategoryCustomFields::notSelected, this)),
      m_fieldLabel(new QLabel(CategoryCustomFields::notSelected, this))
{
    setObjectName(u"TForm34"_s);
    setWindowTitle(u"Assign Custom Fields to categories"_s);
    m_tree->setObjectName(u"categoryTree"_s);
    m_tree->setHeaderHidden(true);
    m_treeSearch->setObjectName(u"treeSearch"_s);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_search->setObjectName(u"searchEdit"_s);
    m_categoryLabel->setObjectName(u"categoryLabel"_s);
    m_fieldLabel->setObjectName(u"fieldLabel"_s);
    m_siteBox->addItems({u"HU"_s, u"SK"_s, u"CZ"_s});

    auto* assignButton = new QPushButton(u"ASSIGN"_s, this);
    connect(assignButton, &QPushButton::clicked, this, [this] { assign(false); });
    auto* removeButton = new QPushButton(u"DELETE ASSIGNMENT"_s, this);
    connect(removeButton, &QPushButton::clicked, this, [this] { assign(true); });
    auto* close = new QPushButton(u"CLOSE"_s, this);
    // CLOSE accepts at once; changes are applied by the buttons, not on close.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* left = new QVBoxLayout;
    left->addWidget(m_treeSearch);
    left->addWidget(m_tree, 1);
    auto* filter = new QHBoxLayout;
    filter->addWidget(m_siteBox);
    filter->addWidget(m_search, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(filter);
    right->addWidget(m_grid, 1);
    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 1);
    // The category tree takes one third of the width and the grid two thirds.
    panes->addLayout(right, 2);
    auto* labels = new QGridLayout;
    labels->addWidget(new QLabel(u"Selected category:"_s, this), 0, 0);
    labels->addWidget(m_categoryLabel, 0, 1);
    labels->addWidget(new QLabel(u"Selected custom field:"_s, this), 1, 0);
    labels->addWidget(m_fieldLabel, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(assignButton);
    buttons->addWidget(removeButton);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(labels);
    layout->addLayout(buttons);
    resize(1000, 600);

    // Without a connection the tree and grid are disabled. The tree stays empty and none of the
    // signals below are connected.
    if (!m_connection->isConnected()) {
        io.message(u"Can't connect to mysql server"_s);
        m_tree->setEnabled(false);
        m_grid->setEnabled(false);
        return;
    }
    categories::LiveCategoryReader reader(*m_connection, io);
    // Loads every category through the live reader into m_categories, which keeps the node ids
    // used by the tree items.
    categories::LoadCategories(m_categories, categories::AllCategories, {}, reader);
    QHash<categories::CategoryTree::NodeId, QTreeWidgetItem*> items;
    // Each parent must come before its children in displayOrder. For a missing parent, items.value
    // returns null, and an item built with a null parent item is not placed in any tree.
    for (const categories::CategoryTree::NodeId node : m_categories.displayOrder()) {
        const categories::CategoryTree::NodeId parentNode = m_categories.parent(node);
        auto* item = parentNode == categories::CategoryTree::noNode ? new QTreeWidgetItem(m_tree)
                                                                    : new QTreeWidgetItem(items.value(parentNode));
        item->setText(0, m_categories.text(node));
        item->setData(0, nodeRole, node);
        items.insert(node, item);
    }
    // The lambda captures items by value, so it keeps its own copy of the hash. When
    // findCategoryNode yields an id with no item, value returns null and the current selection
    // stays as it was.
    connect(m_treeSearch, &QLineEdit::textChanged, this, [this, items](const QString& text) {
        const int node = findCategoryNode(m_categories, text);
        if (QTreeWidgetItem* item = items.value(node))
            m_tree->setCurrentItem(item);
    });
    // Selecting a category is not enough; only a double-click sets the category label.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CategoryCustomFieldsWindow::chooseCategory);
    connect(m_grid, &QTableView::doubleClicked, this, &CategoryCustomFieldsWindow::chooseField);
    // Changing the site keeps the search text; both filters go to the model before the grid
    // reloads.
    connect(m_siteBox, &QComboBox::currentTextChanged, this, [this](const QString& site) {
        m_assignment->setSite(site);
        refresh();
    });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_assignment->setSearch(text);
        refresh();
    });
    refresh();
}

CategoryCustomFieldsWindow::~CategoryCustomFieldsWindow()
{
    // The grid is a child widget that the QDialog destructor deletes after m_assignment is already
    // destroyed, so its model is cleared here first.
    m_grid->setModel(nullptr);
}

void CategoryCustomFieldsWindow::refresh()
{
    // Reloads the rows in the model first, then redraws the grid from it.
    m_assignment->refreshGrid();
    textgen::showRecordList(m_grid, *m_assignment);
}

void CategoryCustomFieldsWindow::chooseCategory()
{
    // Reads the node id stored under nodeRole from the current item, which the double-click has
    // just made current.
    if (QTreeWidgetItem* item = m_tree->currentItem())
        m_categoryLabel->setText(CategoryCustomFields::categoryLabel(m_categories, item->data(0, nodeRole).toInt()));
}

void CategoryCustomFieldsWindow::chooseField()
{
    // An empty label leaves the previous choice shown.
    const QString label = m_assignment->fieldLabel();
    if (!label.isEmpty())
        m_fieldLabel->setText(label);
}

void CategoryCustomFieldsWindow::assign(bool remove)
{
    // Passes the label texts as they appear, which is the notSelected text when nothing has been
    // chosen; apply receives them unchanged.
    m_assignment->apply(m_categoryLabel->text(), m_fieldLabel->text(), remove);
}

} // namespace managers
