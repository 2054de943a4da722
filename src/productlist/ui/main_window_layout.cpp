// The main window's widgets and their layout: toolbar, grid, bottom panel, status bar.
#include "productlist/ui/main_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "model/product_columns.h"
#include "productlist/column_widths.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/filter_panel.h"
#include "productlist/ui/grid_delegate.h"
#include "productlist/ui/grid_header.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/status_panel_strip.h"
#include "shell/ui/hover_emphasis.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {

QLabel* labelFor(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    return label;
}

} // namespace

QStringList MainWindow::columnCaptions()
{
    QStringList captions;
    for (int i = 0; i < model::productColumnCount; ++i)
        captions.append(model::productColumnCaption(i));
    return captions;
}

void MainWindow::buildLayout()
{
    buildToolBar();

    auto* central = new QWidget(this);
    central->setObjectName(u"gridPanel"_s);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_filterPanel = new FilterPanel(m_work->lists(), *m_connection, m_io, central);
    m_filterPanel->setMinimumHeight(380);
    m_filterPanel->hide();
    layout->addWidget(m_filterPanel);

    m_grid = new QTableView(central);
    m_grid->setObjectName(u"productGrid"_s);
    m_grid->setHorizontalHeader(new GridHeader(m_grid));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new GridDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One-line rows: a text that does not fit is cut at its end, not wrapped away.
    m_grid->setWordWrap(false);
    m_grid->setTextElideMode(Qt::ElideRight);
    m_grid->setSortingEnabled(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(17);
    m_grid->verticalHeader()->setMinimumSectionSize(17);
    m_grid->verticalHeader()->hide();
    QFont titleFont = m_grid->horizontalHeader()->font();
    titleFont.setBold(true);
    m_grid->horizontalHeader()->setFont(titleFont);
    m_grid->horizontalHeader()->setFixedHeight(20);
    m_grid->horizontalHeader()->setMinimumSectionSize(minimumColumnWidth);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    m_bottomPanel = new QWidget(central);
    m_bottomPanel->setObjectName(u"bottomPanel"_s);
    layout->addWidget(m_bottomPanel);
    buildBottomPanel();
    setCentralWidget(central);

    // Eleven panels: the first 100 pixels wide, the others 50.
    auto* strip = m_statusStrip = new StatusPanelStrip(statusBar());
    for (int i = 0; i < statusPanelCount; ++i) {
        auto* panel = new QLabel(strip);
        panel->setObjectName(u"statusPanel%1"_s.arg(i + 1));
        panel->setProperty(shell::HoverEmphasis::optOutProperty, true);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(i == 0 ? 100 : 50);
        strip->addPanel(panel);
        m_statusPanels.append(panel);
    }
    statusBar()->addWidget(strip, 1);
}

void MainWindow::buildToolBar()
{
    m_toolBar = addToolBar(u"Toolbar"_s);
    m_toolBar->setObjectName(u"toolBar"_s);
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char* name;
        QString caption;
    } buttons[] = {{"addButton", u"Add"_s},       {"editButton", u"Edit"_s},
                   {"cloneButton", u"Clone"_s},   {"deleteButton", u"Delete"_s},
                   {"deleteAllButton", u"Delete All"_s}, {"viewButton", u"View"_s}};
    for (const auto& b : buttons) {
        QAction* action = m_toolBar->addAction(b.caption);
        action->setObjectName(QString::fromLatin1(b.name));
        action->setEnabled(false); // the record window and the bulk commands plug in here
    }
    m_toolBar->findChild<QAction*>(u"viewButton"_s)->setVisible(false);
    m_toolBar->addSeparator();
    m_filterButton = m_toolBar->addAction(u"FILTER - DEACTIVATED"_s);
    m_filterButton->setObjectName(u"filterButton"_s);
    m_filterButton->setEnabled(false); // until the lists and the listing are there
    m_toolBar->addSeparator();

    m_searchBox = new QLineEdit(m_toolBar);
    m_searchBox->setObjectName(u"searchBox"_s);
    m_searchBox->setMinimumWidth(220);
    m_searchBox->setClearButtonEnabled(false);
    m_toolBar->addWidget(m_searchBox);
    m_searchFieldBox = new QComboBox(m_toolBar);
    m_searchFieldBox->setObjectName(u"searchFieldBox"_s);
    m_searchFieldBox->addItems(columnCaptions());
    m_searchFieldBox->setCurrentIndex(model::defaultSearchField);
    m_toolBar->addWidget(m_searchFieldBox);

    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_clearSearchImage = new QLabel(m_toolBar);
    m_clearSearchImage->setObjectName(u"clearSearchImage"_s);
    m_clearSearchImage->setProperty(shell::HoverEmphasis::optOutProperty, true);
    m_clearSearchImage->setPixmap(style()->standardIcon(QStyle::SP_LineEditClearButton).pixmap(16, 16));
    m_clearSearchImage->setToolTip(u"Double click: clear the search"_s);
    m_clearSearchImage->installEventFilter(this);
    m_toolBar->addWidget(m_clearSearchImage);
}

void MainWindow::buildBottomPanel()
{
    auto* row = new QHBoxLayout(m_bottomPanel);
    row->setContentsMargins(6, 4, 6, 4);

    m_priceLabel = new QLabel(m_bottomPanel);
    m_priceLabel->setObjectName(u"priceLabel"_s);
    m_priceLabel->setProperty(shell::HoverEmphasis::optOutProperty, true);
    m_priceLabel->setToolTip(u"Regular Price / Fix Price"_s);
    m_priceLabel->setMinimumWidth(220);
    QFont priceFont = m_priceLabel->font();
    priceFont.setBold(true);
    priceFont.setPointSizeF(priceFont.pointSizeF() * 1.3);
    m_priceLabel->setFont(priceFont);
    m_priceLabel->installEventFilter(this);
    row->addWidget(m_priceLabel);

    row->addWidget(labelFor(u"Select site:"_s, m_bottomPanel));
    m_siteBox = new QComboBox(m_bottomPanel);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_siteBox->addItems({u"HU"_s, u"SK"_s, u"CZ"_s});
    row->addWidget(m_siteBox);

    auto* quasteButton = new QPushButton(u"Button - ONLY FOR QUASTE"_s, m_bottomPanel);
    quasteButton->setObjectName(u"quasteButton"_s);
    quasteButton->setEnabled(false);
    row->addWidget(quasteButton);

    auto* optionsButton = new QToolButton(m_bottomPanel);
    optionsButton->setObjectName(u"optionsButton"_s);
    optionsButton->setText(u"Options"_s);
    optionsButton->setPopupMode(QToolButton::InstantPopup);
    optionsButton->setMenu(m_menus->options());
    row->addWidget(optionsButton);
    row->addStretch(1);

    row->addWidget(labelFor(u"Rendezés oszlopa:"_s, m_bottomPanel));
    m_sortColumnBox = new QComboBox(m_bottomPanel);
    m_sortColumnBox->setObjectName(u"sortColumnBox"_s);
    row->addWidget(m_sortColumnBox);
    row->addWidget(labelFor(u"Rendezési sorrend:"_s, m_bottomPanel));
    m_orderBox = new QComboBox(m_bottomPanel);
    m_orderBox->setObjectName(u"orderBox"_s);
    m_orderBox->addItems(model::orderCaptions());
    m_orderBox->setCurrentIndex(model::defaultOrder);
    row->addWidget(m_orderBox);
    row->addWidget(labelFor(u"LIMIT:"_s, m_bottomPanel));
    m_limitBox = new QComboBox(m_bottomPanel);
    m_limitBox->setObjectName(u"limitBox"_s);
    m_limitBox->addItems(model::limitCaptions());
    m_limitBox->setCurrentIndex(model::defaultLimit);
    row->addWidget(m_limitBox);
}

} // namespace productlist
