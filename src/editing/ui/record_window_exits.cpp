/*
 * Reacts when the user leaves a field, and keeps the price and publish controls in step with the
 * record. eventFilter receives focus-out events from the boxes and edits that have this window
 * installed as filter, and sends each one to fieldLeft. fieldLeft then updates a free-text box's
 * translation button, proposes a currency after nagyraktar changes, checks and normalises amount
 * edits, and recalculates the price when repricesOnLeave says so. editField and siteEdit translate
 * between an edit and its group and site slot in the flat m_siteEdits array.
 */
#include "editing/ui/record_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/text.h"
#include "editing/record_save.h"
#include "editing/record_window_rules.h"
#include "editing/ui/combo_box_glue.h"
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

// A release on the "+" label is consumed here, so it does not also reach the label. Every other
// event, focus-out included, still goes on to QDialog.
bool RecordWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // An editable box's focus may sit in its line edit: leaving that leaves the box.
        auto* widget = qobject_cast<QWidget*>(watched);
        // build() installs the filter on the line edit inside each editable box. The edit's parent
        // is the box, and the event is handed on as coming from the box so that fieldLeft looks it
        // up in m_boxes.
        if (auto* box = widget ? qobject_cast<QComboBox*>(widget->parentWidget()) : nullptr;
            box && box->lineEdit() == widget)
            widget = box;
        if (widget)
            fieldLeft(widget);
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_labels.value(u"plus"_s)) {
        addStatus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RecordWindow::fieldLeft(QWidget* field)
{
    if (auto* box = qobject_cast<QComboBox*>(field)) {
        // A box the user cannot type into has no text to tidy, translate or react to.
        if (!box->isEditable())
            return;
        ChangeTextWhenExit(box);
        const QString name = m_boxes.key(box);
        // For a free-text field, an empty text resets its "translate_" button to zero. Any other
        // text asks CheckTranslation to update the button, which needs a connection.
        if (freeTextFields().contains(name)) {
            QPushButton* button = m_buttons.value(u"translate_"_s + name);
            if (box->currentText().isEmpty())
                button->setText(u"Fordítás (0)"_s);
            else if (m_connection)
                textgen::CheckTranslation(*m_connection, m_io, *button, *box);
        } else if (name == u"nagyraktar"_s) {
            proposeCurrency();
        }
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!edit)
        return;
    const auto [name, site] = editField(edit);
    if (const QString caption = amountEditCaption(edit); !caption.isEmpty()) {
        // A refused amount shows the refusal and puts back the text stored in the acceptedAmount
        // property. The edit is therefore never left holding a rejected value.
        if (const QString refusal = amountRefusal(caption, edit->text()); !refusal.isEmpty()) {
            m_io.message(refusal);
            edit->setText(edit->property(acceptedAmount).toString());
            return;
        }
        // An accepted amount is normalised with the application's separator. It is then stored as
        // the new text to fall back to.
        edit->setText(numericOnExit(edit->text(), shell::appState().separator));
        edit->setProperty(acceptedAmount, edit->text());
    }
    if (repricesOnLeave(name, site))
        recalculatePrice();
}

std::pair<QString, int> RecordWindow::editField(QLineEdit* edit) const
{
    // Site edits are stored three per group in siteGroups() order. Index 7 gives group
    // siteGroups()[2], "fix_ar", and site 7 % 3 = 1, the SK column built by buildMoney.
    if (const auto at = std::find(m_siteEdits.begin(), m_siteEdits.end(), edit); at != m_siteEdits.end()) {
        const int index = int(at - m_siteEdits.begin());
        return {siteGroups().at(index / 3), index % 3};
    }
    return {m_edits.key(edit), -1};
}

QString RecordWindow::amountEditCaption(QLineEdit* edit) const
{
    const auto [field, site] = editField(edit);
    // Only site edits and the two price edits count as amounts. Every other edit gets an empty
    // caption, which fieldLeft treats as "no check".
    const bool amount = site >= 0 || field == u"netto_darabar"_s || field == u"uj_netto_darabar"_s;
    return amount ? amountCaption(field, site) : QString();
}

QLineEdit* RecordWindow::siteEdit(const QString& group, int site) const
{
    const int g = int(siteGroups().indexOf(group));
    // This is the inverse of editField: ("kedvezmenyek", 0) gives slot 1 * 3 + 0 = 3. An unknown
    // group or a site outside 0–2 yields nullptr.
    return g < 0 || site < 0 || site > 2 ? nullptr : m_siteEdits.at(std::size_t(g * 3 + site));
}

void RecordWindow::stockToggled(bool on)
{
    QCheckBox* published = m_checks.value(u"publish"_s);
    // publishWithStock decides from the new stock state and the current publish state both whether
    // publish is ticked and whether the user may change it.
    const PublishBox shown = publishWithStock(on, published->isChecked());
    published->setChecked(shown.checked);
    published->setEnabled(shown.enabled);
}

void RecordWindow::recalculatePrice()
{
    if (!m_connection)
        return;
    model::LiveCatalogueReader reader(*m_connection, m_io);
    // Only site 0 of the kedvezmenyek, tobbletnyeresegek and fix_ar groups takes part. A nullopt
    // result leaves the previous price label on screen.
    const std::optional<QString> label = pricing::CalculateNewItemsPrice(
        reader, m_boxes.value(u"nagyraktar"_s)->currentText(), m_edits.value(u"valuta"_s)->text(),
        m_edits.value(u"uj_netto_darabar"_s)->text(), siteEdit(u"kedvezmenyek"_s, 0)->text(),
        siteEdit(u"tobbletnyeresegek"_s, 0)->text(), siteEdit(u"fix_ar"_s, 0)->text());
    if (label)
        m_priceLabel->setText(*label);
}

void RecordWindow::proposeCurrency()
{
    QLineEdit* currency = m_edits.value(u"valuta"_s);
    // The valuta edit is overwritten only when proposedCurrency returns a value. Otherwise the
    // typed text stays.
    if (const std::optional<QString> proposed =
            proposedCurrency(m_io, m_boxes.value(u"nagyraktar"_s)->currentText(), currency->text()))
        currency->setText(*proposed);
}

void RecordWindow::siteChanged()
{
    if (!m_connection)
        return;
    model::LiveCatalogueReader reader(*m_connection, m_io);
    // The chosen site name is passed in ASCII lower case together with the product id, and the
    // returned text replaces the price label.
    m_priceLabel->setText(pricing::RowClicked(reader, productId(), common::asciiLower(m_priceSiteBox->currentText())));
}

} // namespace editing
