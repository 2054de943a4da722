/*
 * Handles the product's three category levels and its sale setting in the record window.
 * selectCategories loads the stored choice and selects it level by level. levelChanged runs for
 * each level and fills the next level, the Fix button and the sale radios from the cascade that
 * categoryLevelChosen computes. categoryChoice reads the levels back. The edit and fix actions
 * open the category tools for the product and then refresh the count shown on their button.
 */
#include "editing/ui/record_window.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "categories/category_operations.h"
#include "categories/ui/category_manager_window.h"
#include "categories/ui/related_categories_windows.h"
#include "editing/record_save.h"
#include "editing/record_window_rules.h"
#include "editing/side_records.h"
#include "editing/ui/record_window_tables.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace editing {

using namespace recordwindow;

void RecordWindow::selectCategories(const QString& id)
{
    if (!m_connection)
        return;
    const CategoryChoice choice = productCategoryChoice(*m_connection, m_io, id);
    const auto select = [this](int level, const QString& name) {
        QComboBox* box = m_levelBoxes.at(std::size_t(level));
        // MatchFixedString compares case-insensitively, so a stored name differing only in case
        // still selects its entry.
        const int index = box->findText(name, Qt::MatchFixedString);
        if (name.isEmpty() || index < 0 || !box->isEnabled())
            return false;
        box->setCurrentIndex(index);
        // Running levelChanged fills the next level's list, so the next select can find its name.
        levelChanged(level);
        return true;
    };
    // The cascade stops at the first level that cannot be selected. The third level is only tried
    // once the first two succeeded, because it stays disabled otherwise.
    if (select(0, choice.first) && select(1, choice.second))
        select(2, choice.third);
    // Sale is only checked when the cascade left the radio enabled; in every other case the
    // no-sale radio is checked.
    if (m_saleRadio->isEnabled() && choice.sale)
        m_saleRadio->setChecked(true);
    else
        m_noSaleRadio->setChecked(true);
}

void RecordWindow::levelChanged(int level)
{
    QComboBox* box = m_levelBoxes.at(std::size_t(level));
    const auto chosen = [&](const CategoryLookups* lookups) {
        return categoryLevelChosen(level, box->isEnabled(), box->currentIndex(), box->currentText(), productId(),
                                   lookups);
    };
    CategoryCascade cascade;
    // A single query serves both lookups while this cascade runs; without a session,
    // categoryLevelChosen gets no lookups.
    if (m_connection) {
        shell::Query query(*m_connection);
        const CategoryLookups lookups{
            [&](const QString& name, int l) { return categories::GetCategoryIDFromNameAndLevel(m_io, query, name, l); },
            [&](const QString& id, int l) { return childCategoryNames(query, m_io, id, l); }};
        cascade = chosen(&lookups);
    } else {
        cascade = chosen(nullptr);
    }
    m_buttons.value(u"fix"_s)->setEnabled(cascade.fixEnabled);
    // Every level from clearFrom down is reset to a disabled "Select" placeholder; a clearFrom of
    // 3 or more resets nothing.
    for (int l = cascade.clearFrom; l < 3; ++l) {
        QComboBox* b = m_levelBoxes.at(std::size_t(l));
        b->clear();
        b->addItem(u"Select"_s);
        b->setEnabled(false);
    }
    // New items are appended after the "Select" reset above, so index 0 stays the placeholder.
    if (!cascade.nextItems.isEmpty()) {
        QComboBox* next = m_levelBoxes.at(std::size_t(level + 1));
        next->addItems(cascade.nextItems);
        next->setCurrentIndex(0);
        next->setEnabled(true);
    }
    // Any other sale value leaves the radios as they were.
    if (cascade.sale == CategoryCascade::Sale::NoSaleOnly) {
        m_noSaleRadio->setEnabled(true);
        m_noSaleRadio->setChecked(true);
        m_saleRadio->setEnabled(false);
    } else if (cascade.sale == CategoryCascade::Sale::Both) {
        m_noSaleRadio->setEnabled(true);
        m_saleRadio->setEnabled(true);
    }
    if (!cascade.message.isEmpty())
        m_io.message(cascade.message);
}

CategoryChoice RecordWindow::categoryChoice() const
{
    CategoryChoice choice;
    QString* names[] = {&choice.first, &choice.second, &choice.third};
    for (int level = 0; level < 3; ++level) {
        const QComboBox* box = m_levelBoxes.at(std::size_t(level));
        // Index 0 is the "Select" placeholder, so that entry and any disabled level leave the name
        // empty.
        if (box->isEnabled() && box->currentIndex() > 0)
            *names[level] = box->currentText();
    }
    choice.sale = m_saleRadio->isEnabled() && m_saleRadio->isChecked();
    return choice;
}

void RecordWindow::editCategories()
{
    if (!m_connection)
        return;
    categories::CategoryManagerWindow::editProductCategories(*m_connection, m_io, productId(),
                                                             categoryInfoOf(form(), m_conversionOn),
                                                             columnList(m_lists, u"gyarto"_s), this);
    // The manager is modal here, so the count is read again after it closes, and the button shows
    // the new number.
    const QString count = CountAssignedCategories(*m_connection, productId());
    setCountCaption(u"categories"_s, u"Categories"_s, count, true);
}

void RecordWindow::editRelatedCategories()
{
    if (!m_connection)
        return;
    categories::RelatedCategoriesWindow::editRelatedCategories(*m_connection, m_io, productId(), this);
    setCountCaption(u"relatedCategories"_s, u"Kapcsolódó Kategóriák"_s,
                    CountAssignedCategories2(*m_connection, productId()), true);
}

void RecordWindow::fixCategoryAssociations()
{
    if (!m_connection)
        return;
    // The count caption is refreshed only when the fix reports success; its last argument is false
    // in Clone mode.
    if (FixCategoryAssociations(*m_connection, m_io, productId(), categoryChoice(), {}))
        setCountCaption(u"categories"_s, u"Categories"_s, CountAssignedCategories(*m_connection, productId()),
                        m_mode != Mode::Clone);
}

} // namespace editing
