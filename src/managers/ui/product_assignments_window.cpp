/*
 * A dialog showing which blog posts or custom fields of a product are assigned, above a grid of
 * those still available on the chosen site. The kind is chosen by the caller. The dialog opens its
 * own working connection and builds a ProductAssignments on it, and both grids are bound to that
 * object's lists at construction. Opening the dialog and changing the site reload the lists
 * through show, while assigning or removing only redraws the two grids from the model. The
 * destructor detaches the grids from the model before the members are destroyed.
 */
#include "managers/ui/product_assignments_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/ui/record_grid.h"

using namespace Qt::StringLiterals;

namespace managers {

ProductAssignmentsWindow::ProductAssignmentsWindow(shell::Connection& main, shell::Interaction& io,
                                                   ProductAssignments::Kind kind, const QString& productId,
                                                   QWidget* parent)
    : QDialog(parent),
      m_connection(main.openWorkingConnection()),
      m_assignments(std::make_unique<ProductAssignments>(m_connection.get(), io, kind, productId)),
      m_siteBox(new QComboBox(this)),
      m_assignedGrid(textgen::makeRecordGrid(this, m_assignments->assigned())),
      m_availableGrid(textgen::makeRecordGrid(this, m_assignments->available()))
{
    setObjectName(kind == ProductAssignments::Kind::Blogs ? u"productBlogs"_s : u"productCustomFields"_s);
    setWindowTitle(m_assignments->caption());
    m_siteBox->setObjectName(u"siteBox"_s);
    m_assignedGrid->setObjectName(u"assignedGrid"_s);
    m_availableGrid->setObjectName(u"availableGrid"_s);
    // Only the available grid accepts several rows at once; assignSelected sends them all.
    m_availableGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The box is filled before its signal is connected, so filling triggers no reload; setSite
    // below loads the first site explicitly.
    m_siteBox->addItems(m_assignments->sites());

    auto* add = new QPushButton(u"ADD"_s, this);
    connect(add, &QPushButton::clicked, this, &ProductAssignmentsWindow::assignSelected);
    auto* remove = new QPushButton(u"DELETE"_s, this);
    connect(remove, &QPushButton::clicked, this, &ProductAssignmentsWindow::removeCurrent);
    auto* close = new QPushButton(u"CLOSE"_s, this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* siteRow = new QHBoxLayout;
    siteRow->addWidget(new QLabel(u"Site:"_s, this));
    siteRow->addWidget(m_siteBox);
    siteRow->addStretch(1);
    siteRow->addWidget(add);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Assigned:"_s, this));
    layout->addWidget(m_assignedGrid, 1);
    // The layout runs top to bottom: assigned grid, its DELETE/CLOSE row, the site row with ADD,
    // then the available grid.
    layout->addLayout(buttons);
    layout->addLayout(siteRow);
    layout->addWidget(m_availableGrid, 1);
    resize(800, 600);

    // Without a connection the dialog stays disabled and nothing is loaded or connected.
    if (!m_connection->isConnected()) {
        io.message(u"Can't connect to server"_s);
        setEnabled(false);
        return;
    }
    connect(m_siteBox, &QComboBox::currentTextChanged, this, [this](const QString& site) {
        m_assignments->setSite(site);
        show();
    });
    // A double-click also selects the row clicked, so that row is assigned along with any other
    // selected rows.
    connect(m_availableGrid, &QTableView::doubleClicked, this, &ProductAssignmentsWindow::assignSelected);
    m_assignments->setSite(m_siteBox->currentText());
    show();
}

// The grids are child widgets and are deleted by QObject only after the unique_ptr members,
// including the model they display, are gone, so they are unbound first.
ProductAssignmentsWindow::~ProductAssignmentsWindow()
{
    m_assignedGrid->setModel(nullptr);
    m_availableGrid->setModel(nullptr);
}

// This private show hides QWidget::show within the class, so the calls here reload and redraw the
// lists rather than display the window.
void ProductAssignmentsWindow::show()
{
    m_assignments->refresh();
    textgen::showRecordList(m_assignedGrid, m_assignments->assigned());
    textgen::showRecordList(m_availableGrid, m_assignments->available());
}

void ProductAssignmentsWindow::assignSelected()
{
    QList<int> rows;
    for (const QModelIndex& index : m_availableGrid->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows follows the order of selection; sorting turns, for example, a selection of row
    // 5 then row 2 into [2, 5] before it reaches assign.
    std::sort(rows.begin(), rows.end());
    m_assignments->assign(rows);
    textgen::showRecordList(m_assignedGrid, m_assignments->assigned());
    textgen::showRecordList(m_availableGrid, m_assignments->available());
}

void ProductAssignmentsWindow::removeCurrent()
{
    // Which row counts as current is decided by the model; the window only redraws both grids
    // afterwards.
    m_assignments->removeCurrent();
    textgen::showRecordList(m_assignedGrid, m_assignments->assigned());
    textgen::showRecordList(m_availableGrid, m_assignments->available());
}

} // namespace managers
