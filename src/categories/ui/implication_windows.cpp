/*
 * Shows the implications in a grid read over a working connection of the window's own. New, Edit
 * and a double-click open the details dialog modally on that same connection, and the grid is
 * queried again once the dialog closes, whether it was saved or cancelled. The details dialog
 * lists the implicated-category choices in a combo box. Each change of choice reloads the whole
 * category tree and ticks the triggers already stored for the chosen id. Save writes the choice
 * with the ticked nodes, then offers an implication fix with a progress window before closing.
 */
#include "categories/ui/implication_windows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "categories/category_links_sql.h"
#include "categories/category_manager_actions.h"
#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "categories/category_texts.h"
#include "categories/implications.h"
#include "categories/ui/association_progress_window.h"
#include "categories/ui/category_check_tree.h"
#include "categories/ui/window_parts.h"
#include "model/query_table_model.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace categories {

// openWorkingConnection may give no connection or one that failed; isConnected checks both, and
// every later use of *m_connection depends on that check having passed.
ImplicationManagerWindow::ImplicationManagerWindow(shell::Connection& mainConnection, shell::Interaction& io,
                                                   QWidget* parent)
    : QDialog(parent), m_io(io), m_connection(mainConnection.openWorkingConnection()),
      m_model(new model::QueryTableModel(this)), m_grid(new QTableView(this))
{
    setObjectName(u"TForm43"_s);
    setWindowTitle(u"Implication Manager"_s);
    resize(800, 450);
    m_model->setTitles(implicationCaptions());
    setUpRecordGrid(m_grid, m_model, u"implicationGrid"_s);
    connect(m_grid, &QTableView::doubleClicked, this, &ImplicationManagerWindow::editImplication);

    auto* buttons = new QHBoxLayout;
    // Pairs each caption with its slot; the object name is derived from the caption, so "NEW"
    // gives "newButton" and "DELETE" gives "deleteButton".
    const std::pair<QString, void (ImplicationManagerWindow::*)()> actions[] = {
        {u"NEW"_s, &ImplicationManagerWindow::newImplication},
        {u"EDIT"_s, &ImplicationManagerWindow::editImplication},
        {u"DELETE"_s, &ImplicationManagerWindow::deleteImplication},
    };
    for (const auto& [caption, slot] : actions) {
        QPushButton* b = commandButton(caption, caption.toLower() + u"Button"_s, this);
        // Without a connection New, Edit and Delete are disabled, since their slots dereference
        // m_connection; Close stays usable.
        b->setEnabled(isConnected());
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    QPushButton* close = commandButton(u"CLOSE"_s, u"closeButton"_s, this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    // Without a connection the grid is never queried and stays empty; the user is only told.
    if (isConnected())
        refresh();
    else
        m_io.message(texts::cantConnect);
}

ImplicationManagerWindow::~ImplicationManagerWindow() = default;

bool ImplicationManagerWindow::isConnected() const
{
    return m_connection && m_connection->isConnected();
}

void ImplicationManagerWindow::refresh()
{
    // On failure the listing SQL and the model's error text are reported; columns are resized
    // either way.
    if (!m_model->run(*m_connection, links_sql::selectImplicationListing()))
        shell::Exception_Found(m_io, links_sql::selectImplicationListing(), m_model->errorText());
    m_grid->resizeColumnsToContents();
}

QString ImplicationManagerWindow::currentParentId() const
{
    const QModelIndex index = m_grid->currentIndex();
    // Column 2 holds the implicated category's id.
    return index.isValid() ? m_model->text(index.row(), 2) : QString();
}

void ImplicationManagerWindow::openDetails(const QString& choice)
{
    // The dialog shares this window's connection. The grid is refreshed after any close, so
    // whatever a save wrote shows up at once.
    ImplicationDetailsDialog details(*m_connection, m_io, choice, this);
    details.exec();
    refresh();
}

void ImplicationManagerWindow::newImplication()
{
    // Starts the dialog on the placeholder choice; if the combo box holds no entry with that exact
    // text, the dialog falls back to its first entry.
    openDetails(texts::implicationSelect);
}

void ImplicationManagerWindow::editImplication()
{
    // An empty grid is reported before a missing selection, so the user gets the more basic reason
    // first.
    if (m_model->rowCount() == 0) {
        m_io.message(texts::noRecordsListed);
        return;
    }
    const QModelIndex index = m_grid->currentIndex();
    if (!index.isValid()) {
        m_io.message(texts::noItemSelected);
        return;
    }
    // Builds the "name|id" text the dialog looks up in its combo box; a row with name X in column
    // 1 and id 17 in column 2 gives "X|17".
    openDetails(m_model->text(index.row(), 1) + u'|' + m_model->text(index.row(), 2));
}

void ImplicationManagerWindow::deleteImplication()
{
    // The row count and the possibly empty id go along so deleteImplications can report an empty
    // list or a missing selection itself; the grid is refreshed only when it reports success.
    if (deleteImplications(*m_connection, m_io, m_model->rowCount(), currentParentId()))
        refresh();
}

ImplicationDetailsDialog::ImplicationDetailsDialog(shell::Connection& connection, shell::Interaction& io,
                                                   const QString& choice, QWidget* parent)
    : QDialog(parent), m_connection(connection), m_io(io), m_implicatedBox(new QComboBox(this)),
      m_tree(new CategoryCheckTree(this)), m_searchEdit(new QLineEdit(this))
{
    setObjectName(u"TForm44"_s);
    setWindowTitle(u"Implication Details"_s);
    resize(520, 640);
    m_implicatedBox->setObjectName(u"implicatedBox"_s);
    m_tree->setObjectName(u"triggerTree"_s);
    m_searchEdit->setObjectName(u"searchEdit"_s);

    auto* implicatedRow = new QHBoxLayout;
    implicatedRow->addWidget(new QLabel(u"Implicated Category:"_s, this));
    implicatedRow->addWidget(m_implicatedBox, 1);
    auto* triggers = new QGroupBox(u"Trigger Categories"_s, this);
    auto* triggerLayout = new QVBoxLayout(triggers);
    triggerLayout->addWidget(m_tree);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u"Search:"_s, triggers));
    searchRow->addWidget(m_searchEdit, 1);
    triggerLayout->addLayout(searchRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* saveButton = commandButton(u"SAVE"_s, u"saveButton"_s, this);
    QPushButton* cancelButton = commandButton(u"CANCEL"_s, u"cancelButton"_s, this);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(implicatedRow);
    layout->addWidget(triggers, 1);
    layout->addLayout(buttons);

    shell::Query query(m_connection);
    m_implicatedBox->addItems(implicatedCategoryChoices(m_io, query));
    const int chosen = m_implicatedBox->findText(choice);
    // findText needs an exact match; -1 falls back to index 0.
    m_implicatedBox->setCurrentIndex(chosen < 0 ? 0 : chosen);
    // Loaded once by hand before the signal is connected, so setting the index above does not load
    // the tree a second time.
    chooseImplicated(m_implicatedBox->currentIndex());
    connect(m_implicatedBox, &QComboBox::currentIndexChanged, this, &ImplicationDetailsDialog::chooseImplicated);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &ImplicationDetailsDialog::search);
    connect(saveButton, &QPushButton::clicked, this, &ImplicationDetailsDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ImplicationDetailsDialog::chooseImplicated(int index)
{
    // An empty result, as for the placeholder choice, leaves the tree cleared and shown empty;
    // second is the id whose triggers are ticked.
    const std::optional<std::pair<QString, QString>> implicated = implicatedCategoryOf(m_implicatedBox->itemText(index));
    m_categories.clear();
    if (implicated) {
        LiveCategoryReader reader(m_connection, m_io);
        LoadCategories(m_categories, AllCategories, QString(), reader);
    }
    // The tree is shown before checking, so the checks land on the nodes just displayed.
    m_tree->showTree(m_categories);
    if (implicated) {
        shell::Query query(m_connection);
        m_tree->check(Load_implications(m_io, query, m_categories, implicated->second));
    }
}

void ImplicationDetailsDialog::search(const QString& text)
{
    m_tree->select(QuickSearch(m_categories, text));
}

void ImplicationDetailsDialog::save()
{
    // The combo box text, not its index, identifies the implicated category to save.
    const ImplicationSave saved = saveImplications(m_connection, m_io, m_implicatedBox->currentText(), m_categories,
                                                   m_tree->checkedNodes());
    if (saved != ImplicationSave::Saved)
        return; // told why; the dialog stays for another try
    // The fix offer runs only after a successful save, with a progress window owned by this
    // dialog.
    offerImplicationFix(m_connection, m_io, AssociationProgressWindow::forRun(this));
    accept();
}

} // namespace categories
