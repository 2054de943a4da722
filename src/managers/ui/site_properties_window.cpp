/*
 * Per-site text properties of one product. SitePropertiesWindow lists them through a
 * SitePropertiesManager, filtered by a site box filled from the manager, and its new and edit
 * commands open a SitePropertyEditor and refresh afterwards. The caption given to the editor
 * decides whether the site can be chosen: when adding, the site box and its + button are enabled;
 * when editing, the site is fixed. Save writes a copy of the given property with site and text
 * replaced through saveSiteProperty, and closes only when that succeeds.
 */
#include "managers/ui/site_properties_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "categories/category_operations.h"
#include "common/text.h"
#include "shell/connection.h"
#include "textgen/ui/record_grid.h"

using namespace Qt::StringLiterals;

namespace managers {

SitePropertyEditor::SitePropertyEditor(shell::Connection& main, shell::Interaction& io, const QString& caption,
                                       const QStringList& sites, const SiteProperty& property, QWidget* parent)
    : QDialog(parent),
      m_main(main),
      m_io(io),
      m_property(property),
      m_siteBox(new QComboBox(this)),
      m_text(new QPlainTextEdit(this)),
      m_counter(new QLabel(this))
{
    setObjectName(u"TForm27"_s);
    setWindowTitle(caption);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_text->setObjectName(u"textEdit"_s);
    m_counter->setObjectName(u"counter"_s);
    m_siteBox->addItems(sites);
    const bool add = isAddCaption(caption);
    if (add) {
        m_siteBox->setCurrentIndex(0);
    } else {
        m_siteBox->setCurrentText(property.site);
        // When editing, the site can't change; the + button is also disabled below, so only the
        // text is editable.
        m_siteBox->setEnabled(false);
    }
    m_text->setPlainText(property.text);
    // The counter is set from the initial text, since setPlainText above ran before the
    // textChanged connection.
    m_counter->setText(charactersEntered(property.text));
    connect(m_text, &QPlainTextEdit::textChanged, this,
            [this] { m_counter->setText(charactersEntered(m_text->toPlainText())); });

    auto* plus = new QPushButton(u"+"_s, this);
    plus->setObjectName(u"addSiteButton"_s);
    plus->setEnabled(add);
    connect(plus, &QPushButton::clicked, this, &SitePropertyEditor::addSite);
    auto* saveButton = new QPushButton(u"Save"_s, this);
    saveButton->setObjectName(u"saveButton"_s);
    connect(saveButton, &QPushButton::clicked, this, &SitePropertyEditor::save);
    auto* cancel = new QPushButton(u"Cancel"_s, this);
    cancel->setObjectName(u"cancelButton"_s);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* siteRow = new QHBoxLayout;
    siteRow->addWidget(new QLabel(u"Select Site:"_s, this));
    siteRow->addWidget(m_siteBox, 1);
    siteRow->addWidget(plus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_counter, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(siteRow);
    layout->addWidget(new QLabel(u"Text:"_s, this));
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(500, 350);
}

void SitePropertyEditor::addSite()
{
    // The name is upper-cased with asciiUpper first, so typing "sk" selects an existing "SK"
    // instead of adding a second entry; an empty answer does nothing.
    const QString site = common::asciiUpper(categories::EnterElem(m_io, {}));
    if (site.isEmpty())
        return;
    if (m_siteBox->findText(site) < 0)
        m_siteBox->insertItem(0, site);
    m_siteBox->setCurrentText(site);
}

void SitePropertyEditor::save()
{
    // Starting from the copy keeps the property's other fields as they were opened.
    SiteProperty property = m_property;
    property.site = m_siteBox->currentText();
    property.text = m_text->toPlainText();
    // The caption goes to saveSiteProperty along with the property; on false the dialog stays open
    // with the text.
    if (saveSiteProperty(m_main, m_io, windowTitle(), property))
        accept();
}

SitePropertiesWindow::SitePropertiesWindow(shell::Connection& main, shell::Interaction& io,
                                           const QString& productId, QWidget* parent)
    : ManagerWindow(main, io, parent),
      m_manager(adopt(std::make_unique<SitePropertiesManager>(m_connection.get(), io))),
      m_siteFilter(new QComboBox(this))
{
    setObjectName(u"TForm26"_s);
    setWindowTitle(u"Assign Extra SiteSpecific Property"_s);
    // A hidden label that holds the product id; it is never shown.
    auto* idLabel = new QLabel(productId, this);
    idLabel->setObjectName(u"idLabel"_s);
    idLabel->hide();
    m_siteFilter->setObjectName(u"siteFilter"_s);
    m_manager->setProductId(productId);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"Site:"_s, this));
    filterRow->addWidget(m_siteFilter);
    filterRow->addStretch(1);
    layOut(filterRow, {});
    resize(700, 450);

    // Without a connection the window stays disabled and empty.
    if (!m_connection->isConnected()) {
        setEnabled(false);
        return;
    }
    // The box is filled before its signal is connected, so filling triggers no refresh; the filter
    // is then set explicitly and the first listing made.
    m_siteFilter->addItems(m_manager->filterSites());
    m_siteFilter->setCurrentIndex(0);
    connect(m_siteFilter, &QComboBox::currentTextChanged, this, [this](const QString& site) {
        m_manager->setSiteFilter(site);
        refresh();
    });
    m_manager->setSiteFilter(m_siteFilter->currentText());
    refresh();
}

void SitePropertiesWindow::newRecord()
{
    // Unlike editRecord there is no optional to check: newProperty always gives a record, so the
    // editor always opens.
    SitePropertyEditor editor(m_main, m_io, editorCaption(SitePropertiesManager::editorDesign, u"add"_s),
                              m_manager->editorSites(), m_manager->newProperty(), this);
    editor.exec();
    refresh();
}

void SitePropertiesWindow::editRecord()
{
    const std::optional<SiteProperty> property = m_manager->editProperty();
    // An empty optional means there is nothing to edit, so no editor opens.
    if (!property)
        return;
    SitePropertyEditor editor(m_main, m_io, editorCaption(SitePropertiesManager::editorDesign, u"edit"_s),
                              m_manager->editorSites(), *property, this);
    editor.exec();
    refresh();
}

} // namespace managers
