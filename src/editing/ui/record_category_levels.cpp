/*
 * Keeps the record window's three cascading category boxes and the sale and no-sale radios in step
 * with the category data reached through the host's session. select fills the boxes from the
 * product's stored choice by choosing each level in turn. levelChanged is the one place that
 * reacts to a level: it hands the box state to categoryLevelChosen and applies the CategoryCascade
 * it returns. Applying it clears the lower levels, fills the next level, enables or disables the
 * fix button and sets the radios. choice reads the boxes back, and the edit and fix actions
 * refresh a count caption through SubRecordManagers afterwards.
 */
#include "editing/ui/record_category_levels.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "categories/category_operations.h"
#include "categories/ui/category_manager_window.h"
#include "categories/ui/related_categories_windows.h"
#include "editing/record_save.h"
#include "editing/record_window_rules.h"
#include "editing/side_records.h"
#include "editing/ui/record_controls.h"
#include "editing/ui/record_host.h"
#include "editing/ui/record_sub_records.h"
#include "editing/ui/record_window_tables.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace editing {

using namespace recordwindow;

void CategoryLevels::select(const QString& id)
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    const CategoryChoice choice = productCategoryChoice(*connection, m_host.interaction(), id);
    // Matches the name exactly but ignoring case (MatchFixedString), then runs levelChanged so the
    // next level is filled before it is searched. An empty name, a name not in the list, or a
    // disabled box returns false and changes nothing.
    const auto select = [this](int level, const QString& name) {
        QComboBox* box = m_ui.levelBoxes.at(std::size_t(level));
        const int index = box->findText(name, Qt::MatchFixedString);
        if (name.isEmpty() || index < 0 || !box->isEnabled())
            return false;
        box->setCurrentIndex(index);
        levelChanged(level);
        return true;
    };
    // Levels are set top down and stop at the first failure. For example, if the first-level name
    // is not found, the second and third levels are never searched.
    if (select(0, choice.first) && select(1, choice.second))
        select(2, choice.third);
    // Sale is shown only when the stored choice has it and the cascade left the sale radio
    // enabled; every other case checks no sale.
    if (m_ui.saleRadio->isEnabled() && choice.sale)
        m_ui.saleRadio->setChecked(true);
    else
        m_ui.noSaleRadio->setChecked(true);
}

void CategoryLevels::levelChanged(int level)
{
    QComboBox* box = m_ui.levelBoxes.at(std::size_t(level));
    // Reads the box at call time. When there is no session, null is passed as the lookups.
    const auto chosen = [&](const CategoryLookups* lookups) {
        return categoryLevelChosen(level, box->isEnabled(), box->currentIndex(), box->currentText(), m_host.productId(),
                                   lookups);
    };
    CategoryCascade cascade;
    if (shell::Connection* connection = m_host.connection()) {
        shell::Query query(*connection);
        // Both lookups capture the local query and the host by reference, so they must not outlive
        // this block.
        const CategoryLookups lookups{
            [&](const QString& name, int l) {
                return categories::GetCategoryIDFromNameAndLevel(m_host.interaction(), query, name, l);
            },
            [&](const QString& id, int l) { return childCategoryNames(query, m_host.interaction(), id, l); }};
        cascade = chosen(&lookups);
    } else {
        cascade = chosen(nullptr);
    }
    m_ui.buttons.value(u"fix"_s)->setEnabled(cascade.fixEnabled);
    // Every level from clearFrom up to 2 is reset to a single disabled Select item; a clearFrom of
    // 3 or more clears nothing.
    for (int l = cascade.clearFrom; l < 3; ++l) {
        QComboBox* b = m_ui.levelBoxes.at(std::size_t(l));
        b->clear();
        b->addItem(u"Select"_s);
        b->setEnabled(false);
    }
    // When that level was cleared above, index 0 is the Select placeholder, so the new items
    // follow it and no real category is chosen yet.
    if (!cascade.nextItems.isEmpty()) {
        QComboBox* next = m_ui.levelBoxes.at(std::size_t(level + 1));
        next->addItems(cascade.nextItems);
        next->setCurrentIndex(0);
        next->setEnabled(true);
    }
    // Any other sale value leaves both radios as they were.
    if (cascade.sale == CategoryCascade::Sale::NoSaleOnly) {
        m_ui.noSaleRadio->setEnabled(true);
        m_ui.noSaleRadio->setChecked(true);
        m_ui.saleRadio->setEnabled(false);
    } else if (cascade.sale == CategoryCascade::Sale::Both) {
        m_ui.noSaleRadio->setEnabled(true);
        m_ui.saleRadio->setEnabled(true);
    }
    if (!cascade.message.isEmpty())
        m_host.interaction().message(cascade.message);
}

CategoryChoice CategoryLevels::choice() const
{
    CategoryChoice choice;
    QString* names[] = {&choice.first, &choice.second, &choice.third};
    for (int level = 0; level < 3; ++level) {
        const QComboBox* box = m_ui.levelBoxes.at(std::size_t(level));
        // A level counts only when its box is enabled and an item after index 0 is chosen, index 0
        // being the Select placeholder that levelChanged adds. Otherwise that level's name stays
        // empty.
        if (box->isEnabled() && box->currentIndex() > 0)
            *names[level] = box->currentText();
    }
    // Sale is reported only when the sale radio is both enabled and checked.
    choice.sale = m_ui.saleRadio->isEnabled() && m_ui.saleRadio->isChecked();
    return choice;
}

void CategoryLevels::editCategories()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    // The manager receives the category info of the form as it stands now and the gyarto value
    // list. When it closes, the categories count is read again.
    categories::CategoryManagerWindow::editProductCategories(*connection, m_host.interaction(), m_host.productId(),
                                                             categoryInfoOf(m_host.form(), m_host.conversionOn()),
                                                             columnList(m_host.valueLists(), u"gyarto"_s),
                                                             m_host.hostWidget());
    const QString count = CountAssignedCategories(*connection, m_host.productId());
    m_counts.setCountCaption(u"categories"_s, u"Categories"_s, count, true);
}

void CategoryLevels::editRelatedCategories()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    categories::RelatedCategoriesWindow::editRelatedCategories(*connection, m_host.interaction(), m_host.productId(),
                                                               m_host.hostWidget());
    m_counts.setCountCaption(u"relatedCategories"_s, u"Kapcsolódó Kategóriák"_s,
                             CountAssignedCategories2(*connection, m_host.productId()), true);
}

void CategoryLevels::fixAssociations()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    // The caption is refreshed only when the fix succeeds, and its red colouring is skipped while
    // cloning.
    if (FixCategoryAssociations(*connection, m_host.interaction(), m_host.productId(), choice(), {}))
        m_counts.setCountCaption(u"categories"_s, u"Categories"_s,
                                 CountAssignedCategories(*connection, m_host.productId()), !m_host.cloning());
}

} // namespace editing
