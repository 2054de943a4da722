#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "productlist/check_list_model.h"
#include "productlist/facet_filter.h"
#include "model/value_lists.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace productlist {

// The facet filter panel: facet selector on the left, one group per active facet
// (search box and check list, or the category tree) on the right, the operator and
// the three buttons below. What Apply lists is built in core (filterSql).
class FilterPanel : public QWidget {
    Q_OBJECT
public:
    FilterPanel(model::ValueLists& lists, shell::Connection& main, shell::Interaction& io, QWidget* parent = nullptr);

    // A click on the facet selector's item.
    void toggleFacet(int index);
    bool isFacetActive(int index) const;
    QGroupBox* group(int index) const { return m_groups.at(std::size_t(index)).box; }
    QLineEdit* searchBox(int index) const { return m_groups.at(std::size_t(index)).search; }
    CheckListModel* checkList(int index) const { return m_groups.at(std::size_t(index)).model; }
    QListView* checkListView(int index) const { return m_groups.at(std::size_t(index)).view; }
    QTreeWidget* categoryTree() const { return m_categoryTree; }
    QComboBox* operatorBox() const { return m_operatorBox; }

    QList<ActiveFacet> activeFacets() const;
    int operatorIndex() const;
    // Each group visible exactly when its facet is active (when the panel is shown).
    void showActiveGroups();
    // Unchecks every facet and hides the groups.
    void deactivateAll();
    // Whether a value list (0..43) is there to be offered; without it an active facet
    // says "loading" until listArrived. Every list is there when this is not set.
    void setListReady(std::function<bool(int list)> ready) { m_listReady = std::move(ready); }
    void listArrived(int list);
    // Fills the active facets whose lists came or went since they were filled.
    void refreshLoading();
    QLabel* loadingLabel(int index) const { return m_groups.at(std::size_t(index)).loading; }

Q_SIGNALS:
    void applyRequested();
    void deactivateRequested();
    void cancelRequested();

private:
    struct Group {
        QGroupBox* box = nullptr;
        QLineEdit* search = nullptr;
        QListView* view = nullptr;
        CheckListModel* model = nullptr;
        QLabel* loading = nullptr;
    };
    bool isListReady(int index) const;
    void buildGroup(int index, QWidget* column);
    void fillCheckList(int index, const QString& text);
    void loadCategoryTree();
    void categoryNodeChanged(QTreeWidgetItem* item);
    void searchCategory(const QString& text);
    void showCheckListMenu(int index, const QPoint& pos);

    model::ValueLists& m_lists;
    shell::Connection& m_main;
    shell::Interaction& m_io;
    QListWidget* m_selector = nullptr;
    std::array<Group, model::facetCount> m_groups;
    QTreeWidget* m_categoryTree = nullptr;
    QComboBox* m_operatorBox = nullptr;
    bool m_fillingTree = false;
    std::function<bool(int)> m_listReady;
};

} // namespace productlist
