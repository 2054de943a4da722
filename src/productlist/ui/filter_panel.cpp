/*
 * Builds and runs the facet filter panel, which has a selector list of facets on the left, one
 * hidden group per facet in a scrolling column, and an operator box with Apply, Deactivate and
 * Cancel buttons that only emit signals. Ticking a facet shows its group and fills its check list
 * from the shared value lists, filtered by the group's search text. While that list is not loaded,
 * the group shows a loading label and disables its view, and listArrived or refreshLoading refill
 * it later. The category facet uses a tree instead of a list view: ticking a tree node sets the
 * checks of that category's product ids in the facet's check list.
 */
#include "productlist/ui/filter_panel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace productlist {

FilterPanel::FilterPanel(model::ValueLists& lists, shell::Connection& main, shell::Interaction& io, QWidget* parent)
    : QWidget(parent), m_lists(lists), m_main(main), m_io(io)
{
    setObjectName(u"filterPanel"_s);
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(u"Minden beállított szűrő egyszerre aktiválódik így csak azokat jelöld be amelyeket "
                            u"használni szeretnéd!"_s,
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* body = new QHBoxLayout;
    m_selector = new QListWidget(this);
    m_selector->setObjectName(u"facetSelector"_s);
    m_selector->setFixedWidth(260);
    // Selector rows are numbered like facets, from 0 to facetCount-1, and the same index addresses
    // m_groups. Every index-based method relies on these two orders matching.
    for (int index = 0; index < model::facetCount; ++index) {
        auto* item = new QListWidgetItem(model::facetCaption(index), m_selector);
        // Checked by the click handler only, so a click on the box toggles once.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(m_selector, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { toggleFacet(m_selector->row(item)); });
    body->addWidget(m_selector);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"facetGroups"_s);
    scroll->setWidgetResizable(true);
    auto* column = new QWidget(scroll);
    auto* columnLayout = new QVBoxLayout(column);
    for (int index = 0; index < model::facetCount; ++index)
        buildGroup(index, column);
    columnLayout->addStretch(1);
    scroll->setWidget(column);
    body->addWidget(scroll, 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(u"A lekérdezések között használatos logikai operáns:"_s, this));
    m_operatorBox = new QComboBox(this);
    m_operatorBox->setObjectName(u"operatorBox"_s);
    m_operatorBox->addItems(operatorCaptions());
    buttons->addWidget(m_operatorBox);
    buttons->addStretch(1);
    // Each button only re-emits one of the panel's three signals, and the owner of the panel
    // decides what happens.
    const struct {
        const char* name;
        QString caption;
        void (FilterPanel::*signal)();
    } actions[] = {{"applyButton", u"Apply Filters"_s, &FilterPanel::applyRequested},
                   {"deactivateButton", u"Deactivate Filters"_s, &FilterPanel::deactivateRequested},
                   {"cancelButton", u"Cancel"_s, &FilterPanel::cancelRequested}};
    for (const auto& a : actions) {
        auto* button = new QPushButton(a.caption, this);
        button->setObjectName(QString::fromLatin1(a.name));
        connect(button, &QPushButton::clicked, this, a.signal);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

void FilterPanel::buildGroup(int index, QWidget* column)
{
    // std::array::at throws on an index outside 0..facetCount-1 instead of reading past the array.
    Group& g = m_groups.at(std::size_t(index));
    g.box = new QGroupBox(model::groupCaption(index), column);
    g.box->setObjectName(u"facetGroup%1"_s.arg(index + 1));
    g.box->hide();
    auto* layout = new QVBoxLayout(g.box);
    g.search = new QLineEdit(g.box);
    g.search->setObjectName(u"facetSearch%1"_s.arg(index + 1));
    layout->addWidget(g.search);
    g.loading = new QLabel(u"loading"_s, g.box);
    g.loading->setObjectName(u"facetLoading%1"_s.arg(index + 1));
    g.loading->hide();
    layout->addWidget(g.loading);
    // Every facet gets a model, including the category facet. There the model holds the product
    // ids that the tree's nodes check, and no list view is created for it, so view stays null.
    g.model = new CheckListModel(this);
    if (index == model::categoryFacet) {
        // The ids stay in a hidden list; the tree sets their checks.
        m_categoryTree = new QTreeWidget(g.box);
        m_categoryTree->setObjectName(u"categoryTree"_s);
        m_categoryTree->setHeaderHidden(true);
        m_categoryTree->setMinimumHeight(220);
        layout->addWidget(m_categoryTree);
        connect(m_categoryTree, &QTreeWidget::itemChanged, this,
                [this](QTreeWidgetItem* item) { categoryNodeChanged(item); });
        // The category search only moves the tree's current item to the first match. It hides no
        // nodes.
        connect(g.search, &QLineEdit::textChanged, this, &FilterPanel::searchCategory);
    } else {
        g.view = new QListView(g.box);
        g.view->setObjectName(u"facetList%1"_s.arg(index + 1));
        g.view->setModel(g.model);
        g.view->setUniformItemSizes(true);
        g.view->setMinimumHeight(160);
        g.view->setContextMenuPolicy(Qt::CustomContextMenu);
        layout->addWidget(g.view);
        // A click anywhere on a row toggles that row's check in the model.
        connect(g.view, &QListView::clicked, this,
                [model = g.model](const QModelIndex& at) { model->toggle(at.row()); });
        connect(g.view, &QListView::customContextMenuRequested, this,
                [this, index](const QPoint& pos) { showCheckListMenu(index, pos); });
        connect(g.search, &QLineEdit::textChanged, this,
                [this, index](const QString& text) { fillCheckList(index, text); });
    }
    column->layout()->addWidget(g.box);
}

namespace {

// The value list a facet offers (as GetList picks it).
int listOf(int facet)
{
    // Facets 1 through aMarkerFacet read the value list with the same number, and facet 0 and any
    // facet past aMarkerFacet read list 0. For example, facet 3 reads list 3, while facet
    // aMarkerFacet+1 reads list 0.
    return facet >= 1 && facet <= model::aMarkerFacet ? facet : 0;
}

} // namespace

bool FilterPanel::isListReady(int index) const
{
    // The facet is mapped to its list first, so every facet that falls back to list 0 waits on
    // that one list.
    return !m_listReady || m_listReady(listOf(index));
}

void FilterPanel::fillCheckList(int index, const QString& text)
{
    const Group& g = m_groups.at(std::size_t(index));
    const bool ready = isListReady(index);
    g.loading->setVisible(!ready);
    if (g.view)
        g.view->setEnabled(ready);
    // While the list is not ready, the model is given no values at all, not a partial list. Once
    // the list is ready, the current search text narrows it.
    checkList(index)->setValues(ready ? model::SearchInList(text, model::GetList(m_lists, index)) : QStringList());
}

void FilterPanel::listArrived(int list)
{
    for (int index = 0; index < model::facetCount; ++index) {
        // Only active facets are refilled here, keeping the text in their search box. An inactive
        // facet is filled when it is next ticked.
        if (listOf(index) == list && isFacetActive(index))
            fillCheckList(index, searchBox(index)->text());
    }
}

void FilterPanel::refreshLoading()
{
    for (int index = 0; index < model::facetCount; ++index) {
        const bool shownLoading = !loadingLabel(index)->isHidden();
        // The label is shown exactly when the last fill found the list missing. A mismatch with
        // the current readiness therefore means the list came or went since then. For example, if
        // the label is shown and the list is now ready, the facet is refilled with its search
        // text.
        if (isFacetActive(index) && shownLoading == isListReady(index))
            fillCheckList(index, searchBox(index)->text());
    }
}

void FilterPanel::toggleFacet(int index)
{
    if (index < 0 || index >= model::facetCount)
        return;
    // The marker facet's list is re-read into the shared value lists on every click, on or off,
    // through a separate working connection. If that connection fails, the list loaded earlier is
    // kept.
    if (index == model::aMarkerFacet) {
        // Products marked since the lists were loaded; removed marks stay offered.
        auto working = m_main.openWorkingConnection();
        if (working->isConnected()) {
            shell::Query query(*working);
            model::GetFieldList(query, u"a_betu"_s, m_lists.list(model::aMarkerFacet));
        }
    }
    QListWidgetItem* item = m_selector->item(index);
    const bool on = item->checkState() != Qt::Checked;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    Group& g = m_groups.at(std::size_t(index));
    if (!on) {
        g.box->hide();
        return;
    }
    // The tree is rebuilt from the database each time the category facet is turned on, so the node
    // checks from an earlier session are gone.
    if (index == model::categoryFacet)
        loadCategoryTree();
    g.box->show();
    // Blocking the search box's signals keeps clear() from triggering a fill, or a tree search,
    // before the explicit fill below.
    const QSignalBlocker quiet(g.search);
    g.search->clear();
    fillCheckList(index, {});
    // For the category facet, all ids start unchecked to match the freshly built tree, whose nodes
    // are all unchecked.
    if (index == model::categoryFacet)
        g.model->setAllChecked(false);
}

bool FilterPanel::isFacetActive(int index) const
{
    return m_selector->item(index)->checkState() == Qt::Checked;
}

void FilterPanel::loadCategoryTree()
{
    categories::CategoryTree tree;
    categories::LiveCategoryReader reader(m_main, m_io);
    categories::LoadCategories(tree, categories::AllCategories, u"-1"_s, reader);
    // Signals are blocked while building, so that setting the new items' check states does not
    // reach categoryNodeChanged and query the database for each node.
    const QSignalBlocker quiet(m_categoryTree);
    m_categoryTree->clear();
    QHash<categories::CategoryTree::NodeId, QTreeWidgetItem*> items;
    // Items are made in display order, each one under the item already made for its parent node.
    // The hash maps node ids to their widget items for this lookup.
    for (categories::CategoryTree::NodeId node : tree.displayOrder()) {
        const categories::CategoryTree::NodeId parent = tree.parent(node);
        auto* item = parent == categories::CategoryTree::noNode ? new QTreeWidgetItem(m_categoryTree)
                                                                : new QTreeWidgetItem(items.value(parent));
        item->setText(0, tree.text(node));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        items.insert(node, item);
    }
    m_categoryTree->expandAll();
    if (m_categoryTree->topLevelItemCount() > 0)
        m_categoryTree->setCurrentItem(m_categoryTree->topLevelItem(0));
}

void FilterPanel::categoryNodeChanged(QTreeWidgetItem* item)
{
    // The depth counts parents and is 0 for a top-level node. Together with the node's text, it
    // identifies the category whose id is looked up.
    int level = 0;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        ++level;
    const bool on = item->checkState(0) == Qt::Checked;
    shell::Query query(m_main);
    const QString id = categories::GetCategoryIDFromNameAndLevel(m_io, query, item->text(0), level);
    // A lookup that returns -1 found no category, and the check list is left as it was.
    if (id == u"-1"_s)
        return;
    // Only the changed node's category is looked up here. The check boxes of its child nodes in
    // the tree are not changed.
    checkList(model::categoryFacet)->setCheckedFor(categoryProductIds(m_io, query, id), on);
}

void FilterPanel::searchCategory(const QString& text)
{
    // An empty text leaves the current item where it was.
    if (text.isEmpty())
        return;
    for (QTreeWidgetItemIterator it(m_categoryTree); *it; ++it) {
        if ((*it)->text(0).contains(text, Qt::CaseInsensitive)) {
            m_categoryTree->setCurrentItem(*it);
            return;
        }
    }
}

void FilterPanel::showCheckListMenu(int index, const QPoint& pos)
{
    CheckListModel* model = checkList(index);
    QMenu menu(this);
    menu.addAction(u"Mindent kijelöl"_s, this, [model] { model->setAllChecked(true); });
    menu.addAction(u"Semmit sem jelöl ki"_s, this, [model] { model->setAllChecked(false); });
    menu.addAction(u"Kijelölés megfordítása"_s, this, [model] { model->invertChecks(); });
    // The position arrives in the view's viewport coordinates, so it is mapped to global
    // coordinates for the popup menu.
    menu.exec(checkListView(index)->viewport()->mapToGlobal(pos));
}

QList<ActiveFacet> FilterPanel::activeFacets() const
{
    QList<ActiveFacet> facets;
    for (int index = 0; index < model::facetCount; ++index) {
        // Each active facet carries its index and its checked values, which may be none. Inactive
        // facets are left out whatever their lists hold.
        if (isFacetActive(index))
            facets.append({index, checkList(index)->checkedValues()});
    }
    return facets;
}

int FilterPanel::operatorIndex() const
{
    return m_operatorBox->currentIndex();
}

void FilterPanel::showActiveGroups()
{
    for (int index = 0; index < model::facetCount; ++index)
        group(index)->setVisible(isFacetActive(index));
}

void FilterPanel::deactivateAll()
{
    for (int index = 0; index < model::facetCount; ++index) {
        // Only the selectors and groups change here. The check lists keep what they hold until
        // their facet is ticked again and refilled.
        m_selector->item(index)->setCheckState(Qt::Unchecked);
        group(index)->hide();
    }
}

} // namespace productlist
