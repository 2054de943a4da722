/*
 * Two windows over module records. ModuleEditor is a modal dialog that copies one Module into
 * widgets and lets the user pick or add a position, change the title, its visibility flag and the
 * content. On Save it writes a copy of the original record with those fields replaced through
 * saveModule, and closes only when that call succeeds. ModulesWindow lists modules through a
 * ModulesManager, filtered by product, position, search text and site; every filter change pushes
 * the current values into the manager and refreshes. Its new and edit commands first ask the
 * manager for a record, open the editor only when one comes back, and refresh once the editor
 * closes, whether or not anything was saved.
 */
#include "managers/ui/modules_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "categories/category_operations.h"
#include "common/text.h"
#include "managers/site_properties.h"
#include "shell/connection.h"
#include "textgen/ui/record_grid.h"

using namespace Qt::StringLiterals;

namespace managers {

// The counter label starts with the count for the module's initial content, so it is right before
// any edit fires textChanged.
ModuleEditor::ModuleEditor(shell::Connection& main, shell::Interaction& io, const QString& caption,
                           const QStringList& positions, const Module& module, QWidget* parent)
    : QDialog(parent),
      m_main(main),
      m_io(io),
      m_module(module),
      m_positionBox(new QComboBox(this)),
      m_title(new QLineEdit(module.title, this)),
      m_titleVisible(new QCheckBox(u"Show Module Title"_s, this)),
      m_content(new QPlainTextEdit(module.content, this)),
      m_counter(new QLabel(charactersEntered(module.content), this))
{
    setObjectName(u"TForm29"_s);
    setWindowTitle(caption);
    m_positionBox->setObjectName(u"positionBox"_s);
    m_title->setObjectName(u"titleEdit"_s);
    m_titleVisible->setObjectName(u"titleVisibleCheck"_s);
    m_content->setObjectName(u"contentEdit"_s);
    m_counter->setObjectName(u"counter"_s);
    m_positionBox->addItems(positions);
    // An add caption starts on the first position. An edit selects the module's stored position;
    // if that text is not among the items, the non-editable box keeps its current selection.
    if (isAddCaption(caption))
        m_positionBox->setCurrentIndex(0);
    else
        m_positionBox->setCurrentText(module.position);
    m_titleVisible->setChecked(module.titleVisible);
    // This also runs for programmatic changes such as cleanContent's setPlainText, so the count
    // always matches the text shown.
    connect(m_content, &QPlainTextEdit::textChanged, this,
            [this] { m_counter->setText(charactersEntered(m_content->toPlainText())); });

    auto* plus = new QPushButton(u"+"_s, this);
    plus->setObjectName(u"addPositionButton"_s);
    plus->setToolTip(u"Add New Module Position"_s);
    connect(plus, &QPushButton::clicked, this, &ModuleEditor::addPosition);
    auto* clean = new QPushButton(u"Clean Code"_s, this);
    clean->setObjectName(u"cleanButton"_s);
    connect(clean, &QPushButton::clicked, this, &ModuleEditor::cleanContent);
    auto* saveButton = new QPushButton(u"Save"_s, this);
    saveButton->setObjectName(u"saveButton"_s);
    connect(saveButton, &QPushButton::clicked, this, &ModuleEditor::save);
    auto* close = new QPushButton(u"Close"_s, this);
    close->setObjectName(u"closeButton"_s);
    // Close rejects without writing anything, so edits made in the dialog are dropped.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(m_positionBox, 1);
    positionRow->addWidget(plus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clean);
    buttons->addWidget(m_counter, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Select Module Position:"_s, this));
    layout->addLayout(positionRow);
    layout->addWidget(new QLabel(u"Module Title:"_s, this));
    layout->addWidget(m_title);
    layout->addWidget(m_titleVisible);
    layout->addWidget(new QLabel(u"Content:"_s, this));
    layout->addWidget(m_content, 1);
    layout->addLayout(buttons);
    resize(640, 480);
}

// Asks for a position name; an empty answer does nothing. A name already listed is only selected,
// and a new one goes to the top of the list, so the box never holds duplicates.
void ModuleEditor::addPosition()
{
    const QString position = categories::EnterElem(m_io, {});
    if (position.isEmpty())
        return;
    // findText compares exactly and case-sensitively by default, so "left" and "Left" are kept as
    // two separate positions.
    if (m_positionBox->findText(position) < 0)
        m_positionBox->insertItem(0, position);
    m_positionBox->setCurrentText(position);
}

// setPlainText replaces the whole document and clears the editor's undo history, so the cleaning
// can't be undone with Ctrl+Z.
void ModuleEditor::cleanContent()
{
    m_content->setPlainText(cleanCode(m_content->toPlainText()));
}

void ModuleEditor::save()
{
    // Starting from the stored copy keeps any Module fields this dialog doesn't show unchanged in
    // what gets saved.
    Module module = m_module;
    module.position = m_positionBox->currentText();
    module.title = m_title->text();
    module.titleVisible = m_titleVisible->isChecked();
    module.content = m_content->toPlainText();
    // The dialog's caption goes to saveModule with the record. On false the dialog stays open with
    // everything typed.
    if (saveModule(m_main, m_io, windowTitle(), module))
        accept();
}

// m_connection belongs to the ManagerWindow base, which is built before these members, so it can
// be used here. The manager's unique_ptr is handed to adopt, and m_manager keeps the pointer adopt
// returns.
ModulesWindow::ModulesWindow(shell::Connection& main, shell::Interaction& io, const QString& productId,
                             QWidget* parent)
    : ManagerWindow(main, io, parent),
      m_manager(adopt(std::make_unique<ModulesManager>(m_connection.get(), io))),
      m_productBox(new QComboBox(this)),
      m_positionBox(new QComboBox(this)),
      m_search(new QLineEdit(this)),
      m_siteBox(new QComboBox(this))
{
    setObjectName(u"TForm28"_s);
    // The title starts as [hu]; only siteChanged rebuilds it from the manager's site.
    setWindowTitle(u"Modules Manager [hu]"_s);
    m_productBox->setObjectName(u"productBox"_s);
    m_positionBox->setObjectName(u"positionBox"_s);
    m_search->setObjectName(u"searchEdit"_s);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_siteBox->addItems({u"HU"_s, u"SK"_s, u"CZ"_s});

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"Product:"_s, this));
    filterRow->addWidget(m_productBox);
    filterRow->addWidget(new QLabel(u"Position:"_s, this));
    filterRow->addWidget(m_positionBox);
    filterRow->addWidget(new QLabel(u"Search:"_s, this));
    filterRow->addWidget(m_search, 1);
    filterRow->addWidget(new QLabel(u"Site:"_s, this));
    filterRow->addWidget(m_siteBox);
    layOut(filterRow, {});
    resize(900, 550);

    // Without a connection the window stays disabled and empty: no choices are loaded, no filter
    // signals are connected and nothing is listed.
    if (!m_connection->isConnected()) {
        setEnabled(false);
        return;
    }
    m_productBox->addItems(m_manager->productChoices());
    m_positionBox->addItems(m_manager->positionChoices());
    if (!productId.isEmpty()) {
        // A new product's temporary id is not in the table yet.
        if (m_productBox->findText(productId) < 0)
            m_productBox->insertItem(1, productId);
        m_productBox->setCurrentText(productId);
        // When locked to one product, the product and search boxes are disabled, so only the
        // position and site filters can change.
        m_productBox->setEnabled(false);
        m_search->setEnabled(false);
        m_manager->lockToProduct(productId);
    }
    // The filter is set before the signals are connected, so filling and selecting in the boxes
    // above triggers no refresh; the single refresh at the end does the first listing.
    m_manager->setFilter(m_productBox->currentText(), m_positionBox->currentText(), m_search->text());
    connect(m_productBox, &QComboBox::currentTextChanged, this, &ModulesWindow::filterChanged);
    connect(m_positionBox, &QComboBox::currentTextChanged, this, &ModulesWindow::filterChanged);
    // Each keystroke in the search box sets the filter and refreshes the list again.
    connect(m_search, &QLineEdit::textChanged, this, &ModulesWindow::filterChanged);
    connect(m_siteBox, &QComboBox::currentTextChanged, this, &ModulesWindow::siteChanged);
    refresh();
}

void ModulesWindow::filterChanged()
{
    m_manager->setFilter(m_productBox->currentText(), m_positionBox->currentText(), m_search->text());
    refresh();
}

void ModulesWindow::siteChanged()
{
    m_manager->setSite(m_siteBox->currentText());
    // The title uses the site read back from the manager, not the box text.
    setWindowTitle(u"Modules Manager ["_s + m_manager->site() + u']');
    refresh();
}

void ModulesWindow::newRecord()
{
    // No module means the manager declined to start a new one, and no dialog opens.
    const std::optional<Module> module = m_manager->newModule();
    if (!module)
        return;
    // editorCaptionFor(true) yields the add caption, which makes the editor start on the first
    // position.
    ModuleEditor editor(m_main, m_io, m_manager->editorCaptionFor(true), m_manager->editorPositions(), *module, this);
    editor.exec();
    refresh();
}

void ModulesWindow::editRecord()
{
    // An empty optional means there is nothing to edit, so the editor isn't opened.
    const std::optional<Module> module = m_manager->editModule();
    if (!module)
        return;
    ModuleEditor editor(m_main, m_io, m_manager->editorCaptionFor(false), m_manager->editorPositions(), *module,
                        this);
    editor.exec();
    refresh();
}

} // namespace managers
