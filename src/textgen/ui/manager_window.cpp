/*
 * Builds the frame shared by the manager dialogs: a working connection opened from the main one, a
 * read-only grid over an adopted list, a row of command buttons, and a fresh look at the list
 * after each command. A subclass hands its list to adopt before calling layOut, because layOut
 * places m_grid and hooks its double click. Commands act on the list first, then showList pushes
 * the list's current row and column layout back into the grid.
 */
#include "textgen/ui/manager_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "shell/connection.h"
#include "textgen/managed_list.h"
#include "textgen/ui/record_grid.h"

using namespace Qt::StringLiterals;

namespace textgen {

namespace {

// "DELETE ALL" gives "deleteAllButton".
QString buttonName(const QString& caption)
{
    QString name;
    // Words are split on spaces, with empty pieces skipped; the first word is lowercased and each
    // later one gets an upper first letter, so "OK" gives "okButton".
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        const QString lower = word.toLower();
        name += name.isEmpty() ? lower : lower.left(1).toUpper() + lower.mid(1);
    }
    return name + u"Button"_s;
}

} // namespace

ManagerWindow::ManagerWindow(shell::Connection& main, shell::Interaction& io, QWidget* parent)
    : QDialog(parent), m_main(main), m_io(io), m_connection(main.openWorkingConnection())
{
}

ManagerWindow::~ManagerWindow()
{
    // The grid's model belongs to the list: detach it before the list goes.
    if (m_grid)
        m_grid->setModel(nullptr);
}

void ManagerWindow::adoptList(std::unique_ptr<ManagedList> list)
{
    m_list = std::move(list);
    m_grid = makeRecordGrid(this, *m_list);
}

QPushButton* ManagerWindow::button(const QString& caption) const
{
    return findButton(this, caption);
}

QHBoxLayout* ManagerWindow::commandRow(const QList<Command>& commands, const QString& closeCaption)
{
    auto* row = new QHBoxLayout;
    for (const auto& [caption, run] : commands) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(buttonName(caption));
        // The window is the connection's context, so the command stops running once the window is
        // destroyed.
        connect(b, &QPushButton::clicked, this, run);
        row->addWidget(b);
    }
    // The stretch pushes the closing button to the far right.
    row->addStretch(1);
    if (!closeCaption.isEmpty()) {
        auto* b = new QPushButton(closeCaption, this);
        b->setObjectName(buttonName(closeCaption));
        connect(b, &QPushButton::clicked, this, &QDialog::accept);
        row->addWidget(b);
    }
    return row;
}

void ManagerWindow::layOut(QLayout* filters, const QString& closeCaption)
{
    auto* layout = new QVBoxLayout(this);
    if (filters)
        layout->addLayout(filters);
    // Stretch factor 1 gives the grid all the spare height.
    layout->addWidget(m_grid, 1);
    layout->addLayout(commandRow({{u"NEW"_s, [this] { newRecord(); }},
                                  {u"EDIT"_s, [this] { editRecord(); }},
                                  {u"DELETE"_s, [this] { deleteRecord(); }},
                                  {u"DELETE ALL"_s, [this] { deleteAll(); }}},
                                 closeCaption));
    connect(m_grid, &QTableView::doubleClicked, this, [this] { editRecord(); });
}

QHBoxLayout* ManagerWindow::siteSearchRow(QComboBox* siteBox, std::function<void(const QString&)> setSite,
                                          QLineEdit* search, std::function<void(const QString&)> setSearch)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Site:"_s, this));
    row->addWidget(siteBox);
    row->addWidget(new QLabel(u"Search:"_s, this));
    row->addWidget(search, 1);
    connect(siteBox, &QComboBox::currentTextChanged, this, [this, setSite](const QString& site) {
        setSite(site);
        refresh();
    });
    connect(search, &QLineEdit::textChanged, this, [this, setSearch](const QString& text) {
        setSearch(text);
        refresh();
    });
    return row;
}

void ManagerWindow::showList()
{
    showRecordList(m_grid, *m_list);
}

void ManagerWindow::refresh()
{
    // The listing's result is not checked: the grid is shown again either way, with whatever rows
    // the list kept.
    m_list->refreshGrid();
    showList();
}

void ManagerWindow::deleteRecord()
{
    // The grid is brought back in line with the list even when nothing was deleted.
    m_list->deleteCurrent();
    showList();
}

void ManagerWindow::deleteAll()
{
    m_list->deleteAll();
    showList();
}

} // namespace textgen
