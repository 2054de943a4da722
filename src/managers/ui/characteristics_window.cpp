/*
 * Provides the screens for one product's characteristics. CharacteristicsWindow lists them through
 * a CharacteristicsManager bound to a product id, opens a CharacteristicEditor for a new or
 * selected record, and refreshes afterwards. The editor offers a site, a need-image flag with a
 * GREEN or RED choice, and editable title and value boxes. Those boxes are filled with choices
 * loaded over a short-lived working connection. save maps the widgets back onto a copy of the
 * record and calls saveCharacteristic.
 */
#include "managers/ui/characteristics_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/text.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/ui/record_grid.h"

using namespace Qt::StringLiterals;

namespace managers {

CharacteristicEditor::CharacteristicEditor(shell::Connection& main, shell::Interaction& io,
                                           const Characteristic& characteristic, QWidget* parent)
    : QDialog(parent),
      m_main(main),
      m_io(io),
      m_characteristic(characteristic),
      m_siteBox(new QComboBox(this)),
      m_needImage(new QCheckBox(u"Need GREEN or RED image"_s, this)),
      m_green(new QRadioButton(u"GREEN"_s, this)),
      m_red(new QRadioButton(u"RED"_s, this)),
      m_title(new QComboBox(this)),
      m_value(new QComboBox(this))
{
    setObjectName(u"TForm41"_s);
    setWindowTitle(u"Record Details"_s);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_needImage->setObjectName(u"needImageCheck"_s);
    m_title->setObjectName(u"titleBox"_s);
    m_value->setObjectName(u"valueBox"_s);
    // Editable boxes let the user type a title or value that is not among the loaded choices.
    m_title->setEditable(true);
    m_value->setEditable(true);
    m_siteBox->addItems(characteristicSites());
    // The site box is not editable, so setCurrentText only selects a matching item; an unknown
    // site leaves the box on its first entry.
    m_siteBox->setCurrentText(characteristic.site);

    // This connection is used only to load the choices and is dropped when the constructor ends.
    std::unique_ptr<shell::Connection> own = main.openWorkingConnection();
    if (own->isConnected()) {
        const CharacteristicChoices choices = loadCharacteristicChoices(*own, io);
        m_title->addItems(choices.titles);
        m_value->addItems(choices.values);
    } else {
        // The dialog stays usable; the boxes simply get no suggestions.
        io.message(u"Can't connect to sql database"_s);
    }
    // Set after addItems, which would otherwise leave the first loaded item as the edit text.
    m_title->setEditText(characteristic.title);
    m_value->setEditText(characteristic.value);
    m_needImage->setChecked(characteristic.needImage);
    // For example, needImage false gives GREEN; needImage true with green false gives RED;
    // needImage true with green true gives GREEN.
    m_green->setChecked(!characteristic.needImage || characteristic.green);
    m_red->setChecked(characteristic.needImage && !characteristic.green);
    // Called once by hand to set the radios' enabled state, because the setChecked call above ran
    // before this slot was connected.
    needImageToggled(characteristic.needImage);
    connect(m_needImage, &QCheckBox::toggled, this, &CharacteristicEditor::needImageToggled);
    // Trims each box's text when its line edit loses focus. Passing box as the context ties the
    // connection's lifetime to that box.
    for (QComboBox* box : {m_title, m_value}) {
        connect(box->lineEdit(), &QLineEdit::editingFinished, box,
                [box] { box->setEditText(common::trim(box->currentText())); });
    }

    // A record whose key equals Characteristic::newKey has not been stored yet, so the button
    // reads ADD instead of SAVE.
    auto* saveButton = new QPushButton(characteristic.key == Characteristic::newKey ? u"ADD"_s : u"SAVE"_s, this);
    saveButton->setObjectName(u"saveButton"_s);
    connect(saveButton, &QPushButton::clicked, this, &CharacteristicEditor::save);
    auto* cancel = new QPushButton(u"Cancel"_s, this);
    cancel->setObjectName(u"cancelButton"_s);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(u"Select Site to apply this item to:"_s, this), 0, 0);
    form->addWidget(m_siteBox, 0, 1);
    form->addWidget(m_needImage, 1, 0);
    auto* images = new QHBoxLayout;
    images->addWidget(m_green);
    images->addWidget(m_red);
    form->addLayout(images, 1, 1);
    form->addWidget(new QLabel(u"Title:"_s, this), 2, 0);
    form->addWidget(m_title, 2, 1);
    form->addWidget(new QLabel(u"Value:"_s, this), 3, 0);
    form->addWidget(m_value, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(520, 220);
}

void CharacteristicEditor::needImageToggled(bool on)
{
    m_green->setEnabled(on);
    m_red->setEnabled(on);
    // The radios are active only while an image is needed. Turning the flag on with neither radio
    // checked defaults to GREEN.
    if (on && !m_green->isChecked() && !m_red->isChecked())
        m_green->setChecked(true);
}

void CharacteristicEditor::save()
{
    Characteristic c = m_characteristic;
    c.site = m_siteBox->currentText();
    c.needImage = m_needImage->isChecked();
    // green is stored as "not RED", so it follows whichever radio is checked even when no image is
    // needed.
    c.green = !m_red->isChecked();
    c.title = m_title->currentText();
    c.value = m_value->currentText();
    // The dialog closes only when saveCharacteristic succeeds.
    if (saveCharacteristic(m_main, m_io, c))
        accept();
}

CharacteristicsWindow::CharacteristicsWindow(shell::Connection& main, shell::Interaction& io,
                                             const QString& productId, QWidget* parent)
    : ManagerWindow(main, io, parent), m_manager(adopt(std::make_unique<CharacteristicsManager>(m_connection.get(), io)))
{
    setObjectName(u"TForm40"_s);
    setWindowTitle(u"Jellemzők"_s);
    // The product id is set before the first refresh so the grid shows only that product's
    // records.
    m_manager->setProductId(productId);
    auto* idLabel = new QLabel(productId, this);
    idLabel->setObjectName(u"idLabel"_s);
    idLabel->hide();
    // No filter row is passed, so the grid sits directly above the CLOSE button.
    layOut(nullptr, u"CLOSE"_s);
    resize(900, 450);

    // Without a connection the grid is disabled and no refresh runs.
    if (!m_connection->isConnected()) {
        io.message(u"Couldn't connect to mysql sever"_s);
        grid()->setEnabled(false);
        return;
    }
    refresh();
}

void CharacteristicsWindow::newRecord()
{
    // exec blocks until the dialog closes, so refresh always follows it.
    CharacteristicEditor editor(m_main, m_io, m_manager->newCharacteristic(), this);
    editor.exec();
    refresh();
}

void CharacteristicsWindow::editRecord()
{
    // When editCharacteristic returns nothing, no dialog opens and nothing is refreshed.
    const std::optional<Characteristic> c = m_manager->editCharacteristic();
    if (!c)
        return;
    CharacteristicEditor editor(m_main, m_io, *c, this);
    editor.exec();
    refresh();
}

} // namespace managers
