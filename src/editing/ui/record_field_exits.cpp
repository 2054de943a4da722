/*
 * Reacts to the user leaving a field of the record window; the window's focus-out filter sends
 * those events here. Editable combo boxes get their text tidied first; then free-text fields
 * refresh their translate button's count, and the nagyraktar box proposes a currency. Line edits
 * that hold amounts are checked by amountRefusal. A refused text is put back to the acceptedAmount
 * property, while an accepted one is reformatted and stored into that property. After that, some
 * fields reprice the item. The nine site edits map to a group and a site by their position, three
 * per group.
 */
#include "editing/ui/record_field_exits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/text.h"
#include "editing/record_save.h"
#include "editing/record_window_rules.h"
#include "editing/ui/combo_box_glue.h"
#include "editing/ui/record_controls.h"
#include "editing/ui/record_host.h"
#include "editing/ui/record_window_tables.h"
#include "model/live_catalogue_reader.h"
#include "pricing/price_calculation.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/ui/translation_window.h"

using namespace Qt::StringLiterals;

namespace editing {

using namespace recordwindow;

void FieldExits::fieldLeft(QWidget* field)
{
    // Non-editable boxes return at once. The field name comes from a reverse lookup of the box in
    // m_ui.boxes.
    if (auto* box = qobject_cast<QComboBox*>(field)) {
        if (!box->isEditable())
            return;
        ChangeTextWhenExit(box);
        const QString name = m_ui.boxes.key(box);
        if (freeTextFields().contains(name)) {
            QPushButton* button = m_ui.buttons.value(u"translate_"_s + name);
            // Empty text shows a zero count without a query. With no session, the caption is left
            // as it was.
            if (box->currentText().isEmpty())
                button->setText(u"Fordítás (0)"_s);
            else if (shell::Connection* connection = m_host.connection())
                textgen::CheckTranslation(*connection, m_host.interaction(), *button, *box);
        } else if (name == u"nagyraktar"_s) {
            proposeCurrency();
        }
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!edit)
        return;
    const auto [name, site] = editField(edit);
    // Only amount edits pass through this check; any other edit goes straight to the reprice test.
    if (const QString caption = amountEditCaption(edit); !caption.isEmpty()) {
        if (const QString refusal = amountRefusal(caption, edit->text()); !refusal.isEmpty()) {
            m_host.interaction().message(refusal);
            // The refused text is replaced by the last accepted one, which fillControls first
            // stores when the record is shown, and repricing is skipped.
            edit->setText(edit->property(acceptedAmount).toString());
            return;
        }
        // Accepted text is normalised with the application's separator, and the normalised text
        // becomes the new fallback.
        edit->setText(numericOnExit(edit->text(), shell::appState().separator));
        edit->setProperty(acceptedAmount, edit->text());
    }
    if (repricesOnLeave(name, site))
        recalculatePrice();
}

std::pair<QString, int> FieldExits::editField(QLineEdit* edit) const
{
    // The edit's position decides its group and site. For example, index 7 gives siteGroups()
    // entry 7/3 = 2 and site 7%3 = 1, which is SK.
    if (const auto at = std::find(m_ui.siteEdits.begin(), m_ui.siteEdits.end(), edit); at != m_ui.siteEdits.end()) {
        const int index = int(at - m_ui.siteEdits.begin());
        return {siteGroups().at(index / 3), index % 3};
    }
    // Any other edit is found by value in m_ui.edits; an edit that is not there yields an empty
    // name.
    return {m_ui.edits.key(edit), -1};
}

QString FieldExits::amountEditCaption(QLineEdit* edit) const
{
    const auto [field, site] = editField(edit);
    // Every site edit counts as an amount, as do the two net price fields.
    const bool amount = site >= 0 || field == u"netto_darabar"_s || field == u"uj_netto_darabar"_s;
    return amount ? amountCaption(field, site) : QString();
}

QLineEdit* RecordControls::siteEdit(const QString& group, int site) const
{
    const int g = int(siteGroups().indexOf(group));
    // An unknown group, or a site outside 0..2, gives nullptr instead of an index past the array;
    // otherwise the index is group*3 + site.
    return g < 0 || site < 0 || site > 2 ? nullptr : siteEdits.at(std::size_t(g * 3 + site));
}

void FieldExits::stockToggled(bool on)
{
    QCheckBox* published = m_ui.checks.value(u"publish"_s);
    // publishWithStock decides, from the stock flag and the current tick, both whether the publish
    // box is ticked and whether the user may change it.
    const PublishBox shown = publishWithStock(on, published->isChecked());
    published->setChecked(shown.checked);
    published->setEnabled(shown.enabled);
}

void FieldExits::recalculatePrice()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    model::LiveCatalogueReader reader(*connection, m_host.interaction());
    // The price uses the warehouse, the currency and the new net price, together with site 0's
    // discount, profit and fixed price. A nullopt result leaves the label unchanged.
    const std::optional<QString> label = pricing::CalculateNewItemsPrice(
        reader, m_ui.boxes.value(u"nagyraktar"_s)->currentText(), m_ui.edits.value(u"valuta"_s)->text(),
        m_ui.edits.value(u"uj_netto_darabar"_s)->text(), m_ui.siteEdit(u"kedvezmenyek"_s, 0)->text(),
        m_ui.siteEdit(u"tobbletnyeresegek"_s, 0)->text(), m_ui.siteEdit(u"fix_ar"_s, 0)->text());
    if (label)
        m_ui.priceLabel->setText(*label);
}

void FieldExits::proposeCurrency()
{
    QLineEdit* currency = m_ui.edits.value(u"valuta"_s);
    // Only a proposed value replaces the currency; nullopt keeps what the user typed.
    if (const std::optional<QString> proposed =
            proposedCurrency(m_host.interaction(), m_ui.boxes.value(u"nagyraktar"_s)->currentText(), currency->text()))
        currency->setText(*proposed);
}

void FieldExits::siteChanged()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    model::LiveCatalogueReader reader(*connection, m_host.interaction());
    // The site name is lower-cased before it is used as the site key.
    const QString site = common::asciiLower(m_ui.priceSiteBox->currentText());
    m_ui.priceLabel->setText(pricing::RowClicked(reader, m_host.productId(), site));
}

} // namespace editing
