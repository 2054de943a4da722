/*
 * Implements the category manager dialog in two modes. The general mode has no product: the header
 * reads "NA" and the assigned pane and inference controls are hidden. The product mode shows the
 * product id in the header and title and loads that product's assignments. Each window opens its
 * own working connection from the main one; if that fails, the panes are disabled, and
 * editProductCategories does not show the dialog. The two trees are kept as CategoryTree models
 * (m_categories and m_assigned). Each button slot calls one free operation on a model with the
 * window's connection and then redraws the affected view. A one-second timer keeps the status-bar
 * counts current.
 */
#include "categories/ui/category_manager_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "categories/category_manager_actions.h"
#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "categories/category_texts.h"
#include "categories/ui/window_parts.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace categories {

namespace {

// Each tree item stores its CategoryTree node id under this role; selected() reads it back.
constexpr int nodeRole = Qt::UserRole;

// Shared setup for both views: one hidden-header column, single selection, no in-place editing.
QTreeWidget* treeView(const QString& name, QWidget* parent)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(name);
    view->setHeaderHidden(true);
    view->setColumnCount(1);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setUniformRowHeights(true);
    return view;
}

} // namespace

// General mode: m_productId stays empty, so only the full category tree is loaded.
CategoryManagerWindow::CategoryManagerWindow(shell::Connection& mainConnection, shell::Interaction& io,
                                             QWidget* parent)
    : QDialog(parent), m_io(io), m_connection(mainConnection.openWorkingConnection())
{
    build();
    m_headerLabel->setText(u"NA"_s);
    // Hides the assigned pane and the product-only controls, which mean nothing without a product.
    for (QWidget* w : std::initializer_list<QWidget*>{m_assignedPane, m_typeLabel, m_typeBox, m_seriesLabel,
                                                      m_seriesBox, m_assignButton, m_inferButton})
        w->hide();
    openConnection();
    // The tree is loaded only with a working session. refreshStatus still runs, so both counts
    // show 0 when the connection fails.
    if (isConnected())
        loadCategoryTree();
    refreshStatus();
}

CategoryManagerWindow::CategoryManagerWindow(shell::Connection& mainConnection, shell::Interaction& io,
                                             const QString& productId, const CatInfo& info,
                                             const QStringList& manufacturers, QWidget* parent)
    : QDialog(parent), m_io(io), m_connection(mainConnection.openWorkingConnection()), m_productId(productId),
      m_info(info)
{
    build();
    m_headerLabel->setText(productId);
    setWindowTitle(windowTitle() + u" [product id: "_s + productId + u"]"_s);
    openConnection();
    // The series box and both trees need the window's own connection, so they are filled only
    // after openConnection succeeds.
    if (isConnected()) {
        fillSeriesBox(manufacturers);
        loadCategoryTree();
        loadAssignedTree();
    }
    refreshStatus();
}

CategoryManagerWindow::~CategoryManagerWindow() = default;

void CategoryManagerWindow::editProductCategories(shell::Connection& mainConnection, shell::Interaction& io,
                                                  const QString& productId, const CatInfo& info,
                                                  const QStringList& manufacturers, QWidget* parent)
{
    // A stack-allocated modal dialog. When the connection failed, openConnection has already told
    // the user, and the window is destroyed without being shown.
    CategoryManagerWindow window(mainConnection, io, productId, info, manufacturers, parent);
    if (window.isConnected())
        window.exec();
}

void CategoryManagerWindow::build()
{
    setObjectName(u"TForm13"_s);
    setWindowTitle(u"Category Manager"_s);
    setModal(true);

    m_headerLabel = new QLabel(this);
    m_headerLabel->setObjectName(u"productIdLabel"_s);
    m_headerLabel->setAlignment(Qt::AlignCenter);
    QFont big = m_headerLabel->font();
    // Makes the header 1.6 times the default point size, so the product id stands out.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_headerLabel->setFont(big);

    m_assignedPane = new QGroupBox(u"Currently Assigned To:"_s, this);
    m_assignedPane->setObjectName(u"assignedPane"_s);
    m_assignedView = treeView(u"assignedTree"_s, m_assignedPane);
    m_deleteButton = commandButton(u"Delete"_s, u"deleteAssignedButton"_s, m_assignedPane);
    m_deleteAllButton = commandButton(u"Delete All"_s, u"deleteAllButton"_s, m_assignedPane);
    auto* assignedButtons = new QHBoxLayout;
    assignedButtons->addWidget(m_deleteButton);
    assignedButtons->addWidget(m_deleteAllButton);
    assignedButtons->addStretch(1);
    m_typeLabel = new QLabel(u"AutoAppend categories:"_s, m_assignedPane);
    m_typeBox = new QComboBox(m_assignedPane);
    m_typeBox->setObjectName(u"productTypeBox"_s);
    m_typeBox->addItems(productTypeNames());
    m_typeBox->setCurrentIndex(SelectType);
    m_seriesLabel = new QLabel(u"Alkategória:"_s, m_assignedPane);
    m_seriesBox = new QComboBox(m_assignedPane);
    m_seriesBox->setObjectName(u"seriesBox"_s);
    // The series box is editable but with NoInsert: the user may type a series that is not listed.
    // That text is used by inferCategories through currentText() but is never added to the list.
    m_seriesBox->setEditable(true);
    m_seriesBox->setInsertPolicy(QComboBox::NoInsert);
    m_seriesBox->setMinimumContentsLength(12);
    m_inferButton = commandButton(u"Kategóriák kikövetkeztetése"_s, u"inferButton"_s, m_assignedPane);
    auto* inferRow = new QHBoxLayout;
    inferRow->addWidget(m_typeLabel);
    inferRow->addWidget(m_typeBox);
    inferRow->addWidget(m_seriesLabel);
    inferRow->addWidget(m_seriesBox, 1);
    inferRow->addWidget(m_inferButton);
    auto* assignedLayout = new QVBoxLayout(m_assignedPane);
    assignedLayout->addWidget(m_assignedView, 1);
    assignedLayout->addLayout(assignedButtons);
    assignedLayout->addLayout(inferRow);

    m_categoryPane = new QGroupBox(u"Category Tree:"_s, this);
    m_categoryPane->setObjectName(u"categoryPane"_s);
    m_quickSearchEdit = new QLineEdit(m_categoryPane);
    m_quickSearchEdit->setObjectName(u"quickSearchEdit"_s);
    m_categoryView = treeView(u"categoryTree"_s, m_categoryPane);
    m_assignButton = commandButton(u"Assign"_s, u"assignButton"_s, m_categoryPane);
    m_addItemButton = commandButton(u"AddItem"_s, u"addItemButton"_s, m_categoryPane);
    m_addChildButton = commandButton(u"Add Child Item"_s, u"addChildItemButton"_s, m_categoryPane);
    m_editItemButton = commandButton(u"Edit Item"_s, u"editItemButton"_s, m_categoryPane);
    m_deleteItemButton = commandButton(u"Delete Item"_s, u"deleteItemButton"_s, m_categoryPane);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u"Quick Search"_s, m_categoryPane));
    searchRow->addWidget(m_quickSearchEdit, 1);
    auto* categoryButtons = new QHBoxLayout;
    for (QPushButton* b : {m_assignButton, m_addItemButton, m_addChildButton, m_editItemButton, m_deleteItemButton})
        categoryButtons->addWidget(b);
    categoryButtons->addStretch(1);
    auto* categoryLayout = new QVBoxLayout(m_categoryPane);
    categoryLayout->addLayout(searchRow);
    categoryLayout->addWidget(m_categoryView, 1);
    categoryLayout->addLayout(categoryButtons);

    m_infoButton = commandButton(u"?"_s, u"catInfoButton"_s, this);
    m_closeButton = commandButton(u" Close"_s, u"closeButton"_s, this);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addStretch(1);
    bottomRow->addWidget(m_infoButton);
    bottomRow->addWidget(m_closeButton);

    auto* status = new QStatusBar(this);
    status->setObjectName(u"statusBar"_s);
    status->setSizeGripEnabled(false);
    m_allCountPanel = new QLabel(status);
    m_allCountPanel->setObjectName(u"allCategoriesPanel"_s);
    m_assignedCountPanel = new QLabel(status);
    m_assignedCountPanel->setObjectName(u"assignedCategoriesPanel"_s);
    status->addWidget(m_allCountPanel);
    status->addWidget(m_assignedCountPanel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_headerLabel);
    layout->addWidget(m_assignedPane, 2);
    layout->addWidget(m_categoryPane, 3);
    layout->addLayout(bottomRow);
    layout->addWidget(status);
    resize(640, 720);

    // Close accepts the dialog. Every change is written by the button that makes it, so there is
    // nothing left to save here.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_infoButton, &QPushButton::clicked, this, &CategoryManagerWindow::showCatInfo);
    connect(m_assignButton, &QPushButton::clicked, this, &CategoryManagerWindow::assign);
    connect(m_addItemButton, &QPushButton::clicked, this, &CategoryManagerWindow::addItem);
    connect(m_addChildButton, &QPushButton::clicked, this, &CategoryManagerWindow::addChildItem);
    connect(m_editItemButton, &QPushButton::clicked, this, &CategoryManagerWindow::editItem);
    connect(m_deleteItemButton, &QPushButton::clicked, this, &CategoryManagerWindow::deleteItem);
    connect(m_deleteButton, &QPushButton::clicked, this, &CategoryManagerWindow::deleteAssigned);
    connect(m_deleteAllButton, &QPushButton::clicked, this, &CategoryManagerWindow::deleteAll);
    connect(m_inferButton, &QPushButton::clicked, this, &CategoryManagerWindow::inferCategories);
    connect(m_quickSearchEdit, &QLineEdit::textChanged, this, &CategoryManagerWindow::quickSearch);

    // Started during build, so the counts refresh every second from construction onward, whatever
    // the connection state.
    m_statusTimer = new QTimer(this);
    m_statusTimer->setObjectName(u"statusTimer"_s);
    m_statusTimer->setInterval(1000);
    connect(m_statusTimer, &QTimer::timeout, this, &CategoryManagerWindow::refreshStatus);
    m_statusTimer->start();
}

void CategoryManagerWindow::openConnection()
{
    // Returns at once when the session is up. Otherwise it tells the user, closes the connection
    // and disables the panes, so no slot can run against a dead connection.
    if (m_connection->isConnected())
        return;
    m_io.message(u"Can't establish connection with DB server. Try again later."_s);
    m_connection->close();
    // Nothing here works without the window's own session.
    for (QWidget* w : std::initializer_list<QWidget*>{m_assignedPane, m_categoryPane, m_typeBox, m_seriesBox,
                                                      m_inferButton})
        w->setEnabled(false);
}

bool CategoryManagerWindow::isConnected() const
{
    return m_connection->isConnected();
}

bool CategoryManagerWindow::load(CategoryTree& tree, int mode)
{
    // Each label that LoadCategories reports goes to this progress log. The progress object is
    // freed when load returns.
    const std::unique_ptr<shell::Progress> progress = m_io.progress(u"Initialize Progress..."_s);
    progress->setRange(0, 0);
    LiveCategoryReader reader(*m_connection, m_io);
    return LoadCategories(tree, mode, m_productId, reader,
                          [&progress](const QString& label) { progress->log(label); });
}

void CategoryManagerWindow::loadCategoryTree()
{
    load(m_categories, AllCategories);
    showCategories(CategoryTree::noNode);
}

void CategoryManagerWindow::loadAssignedTree()
{
    load(m_assigned, ProductCategories);
    showAssigned(CategoryTree::noNode);
}

void CategoryManagerWindow::reloadAssignedTree()
{
    // The product's tree names categories by their rows; a changed row shows there at once.
    if (!isProductMode())
        return;
    LiveCategoryReader reader(*m_connection, m_io);
    // A quiet reload with no progress window, unlike load().
    LoadCategories(m_assigned, ProductCategories, m_productId, reader);
    showAssigned(CategoryTree::noNode);
}

void CategoryManagerWindow::fillSeriesBox(const QStringList& manufacturers)
{
    shell::Query query(*m_connection);
    m_seriesBox->addItems(SeriesNames(m_io, query, manufacturers));
    // Starts with no series chosen and empty text, so inference gets an empty series unless the
    // user picks or types one.
    m_seriesBox->setCurrentIndex(-1);
    m_seriesBox->setEditText(QString());
}

void CategoryManagerWindow::showTree(QTreeWidget* view, const CategoryTree& tree, CategoryTree::NodeId select,
                                     bool expandAll)
{
    // Picks the item hash by view identity; any view other than m_categoryView uses the assigned
    // hash.
    QHash<CategoryTree::NodeId, QTreeWidgetItem*>& items = view == m_categoryView ? m_categoryItems : m_assignedItems;
    // Expanded nodes are recorded by id before clear() destroys the items, then re-expanded by id
    // after the rebuild. Ids that no longer exist are skipped.
    QList<CategoryTree::NodeId> expanded;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (it.value()->isExpanded())
            expanded.append(it.key());
    }
    const int scroll = view->verticalScrollBar()->value();
    // Updates stay off during the rebuild so the view is not repainted half-built.
    view->setUpdatesEnabled(false);
    view->clear();
    items.clear();
    // Display order puts every parent before its children.
    for (CategoryTree::NodeId node : tree.displayOrder()) {
        const CategoryTree::NodeId parent = tree.parent(node);
        auto* item = parent == CategoryTree::noNode ? new QTreeWidgetItem(view)
                                                    : new QTreeWidgetItem(items.value(parent));
        item->setText(0, tree.text(node));
        item->setData(0, nodeRole, node);
        items.insert(node, item);
    }
    if (expandAll) {
        view->expandAll();
    } else {
        for (CategoryTree::NodeId node : expanded) {
            if (QTreeWidgetItem* item = items.value(node))
                item->setExpanded(true);
        }
    }
    // The old scroll position is restored first; scrollToItem below may then move it so the
    // selection is visible.
    view->verticalScrollBar()->setValue(scroll);
    if (QTreeWidgetItem* item = items.value(select)) {
        view->setCurrentItem(item);
        view->scrollToItem(item);
    }
    view->setUpdatesEnabled(true);
}

CategoryTree::NodeId CategoryManagerWindow::selected(QTreeWidget* view) const
{
    const QTreeWidgetItem* item = view->currentItem();
    // An item that is current but not selected counts as no selection and yields noNode.
    return item && item->isSelected() ? item->data(0, nodeRole).toInt() : CategoryTree::noNode;
}

QTreeWidgetItem* CategoryManagerWindow::itemOf(QTreeWidget* view, CategoryTree::NodeId node) const
{
    return (view == m_categoryView ? m_categoryItems : m_assignedItems).value(node);
}

bool CategoryManagerWindow::selectCategory(const QString& name, int level)
{
    // A name not found at that level gives no item and false. Unlike selectAssigned, this also
    // scrolls to the match.
    QTreeWidgetItem* item = itemOf(m_categoryView, m_categories.find(name, level));
    if (item) {
        m_categoryView->setCurrentItem(item);
        m_categoryView->scrollToItem(item);
    }
    return item != nullptr;
}

bool CategoryManagerWindow::selectAssigned(const QString& name, int level)
{
    QTreeWidgetItem* item = itemOf(m_assignedView, m_assigned.find(name, level));
    if (item)
        m_assignedView->setCurrentItem(item);
    return item != nullptr;
}

void CategoryManagerWindow::assign()
{
    // Builds the path of the selected category, adds it to the product's assignments through the
    // connection, then redraws while keeping the assigned view's selection.
    const QString path =
        GetCategoryPath(m_categories, m_categories.indexOf(selected(m_categoryView)), m_io);
    AddNewCategory(m_assigned, path, m_productId, *m_connection, m_io);
    showAssigned(selected(m_assignedView));
}

void CategoryManagerWindow::addItem()
{
    const CategoryTree::NodeId current = selected(m_categoryView);
    // The name is asked before AddItem runs. After the redraw, the new node is scrolled into view
    // if it has an item.
    const QString name = EnterElem(m_io, QString());
    const CategoryTree::NodeId node = AddItem(m_categories, current, name, *m_connection, m_io);
    showCategories(current);
    if (QTreeWidgetItem* item = itemOf(m_categoryView, node))
        m_categoryView->scrollToItem(item);
}

void CategoryManagerWindow::addChildItem()
{
    const CategoryTree::NodeId current = selected(m_categoryView);
    // Without a selection the core tells why before any name is asked.
    const QString name = m_categories.contains(current) ? EnterElem(m_io, QString()) : QString();
    const CategoryTree::NodeId node = AddChildItem(m_categories, current, name, *m_connection, m_io);
    showCategories(current);
    if (QTreeWidgetItem* item = itemOf(m_categoryView, node))
        m_categoryView->scrollToItem(item);
}

void CategoryManagerWindow::editItem()
{
    const CategoryTree::NodeId current = selected(m_categoryView);
    // The selection is checked here because the edit prompt is pre-filled with the current text,
    // which needs a valid node.
    if (!m_categories.contains(current)) {
        m_io.message(texts::noSelection);
        return;
    }
    if (EditItem(m_categories, current, EnterElem(m_io, m_categories.text(current)), *m_connection, m_io))
        reloadAssignedTree();
    showCategories(current);
}

void CategoryManagerWindow::deleteItem()
{
    const CategoryTree::NodeId current = selected(m_categoryView);
    // A deletion is detected only by a changed count, for example 120 before and 119 after. Then
    // the product's assignments are reloaded too, and the old node is reselected only if it still
    // exists.
    const int before = m_categories.count();
    DeleteItem(m_categories, current, *m_connection, m_io);
    if (m_categories.count() != before)
        reloadAssignedTree();
    showCategories(m_categories.contains(current) ? current : CategoryTree::noNode);
}

void CategoryManagerWindow::deleteAssigned()
{
    const CategoryTree::NodeId current = selected(m_assignedView);
    DeleteAssigned(m_assigned, current, m_productId, *m_connection, m_io);
    // Reselects the deleted assignment only if it is still there, for example when the deletion
    // was declined.
    showAssigned(m_assigned.contains(current) ? current : CategoryTree::noNode);
}

void CategoryManagerWindow::deleteAll()
{
    DeleteAll(m_assigned, m_productId, *m_connection, m_io);
    showAssigned(selected(m_assignedView));
}

void CategoryManagerWindow::inferCategories()
{
    // Prices are read over the window's own connection. Inference uses the type box index and the
    // series box text as they stand.
    model::LiveCatalogueReader prices(*m_connection, m_io);
    InferCategories(m_categories, m_assigned, m_productId, m_info, m_typeBox->currentIndex(),
                    m_seriesBox->currentText(), *m_connection, prices, m_io);
    showAssigned(CategoryTree::noNode);
}

void CategoryManagerWindow::showCatInfo()
{
    m_io.message(CatInfoText(m_info));
}

void CategoryManagerWindow::quickSearch(const QString& text)
{
    // Runs on every text change; when nothing matches, the current selection is left as it is.
    if (QTreeWidgetItem* item = itemOf(m_categoryView, QuickSearch(m_categories, text))) {
        m_categoryView->setCurrentItem(item);
        m_categoryView->scrollToItem(item);
    }
}

void CategoryManagerWindow::refreshStatus()
{
    const auto show = [](QLabel* panel, const QString& text) {
        panel->setText(text);
        // Each panel is sized to its text plus 30 pixels; for example, text 150 pixels wide gives
        // a 180-pixel panel.
        panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(text) + 30);
    };
    show(m_allCountPanel, u"All Categories: "_s + QString::number(m_categories.count()) + u"db"_s);
    show(m_assignedCountPanel, u"Assigned Categories: "_s + QString::number(m_assigned.count()) + u"db"_s);
}

} // namespace categories
