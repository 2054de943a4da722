/*
 * Builds the main toolbar: six record buttons that start disabled and are found later by object
 * name, a disabled filter button, a search box, a field box listing the product column captions, a
 * spacer, and a clear image. Double clicks on the image reach eventFilter, which empties the
 * search box and emits searchCleared; every other event goes to QToolBar.
 */
#include "productlist/ui/main_tool_bar.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "model/listing.h"
#include "model/product_columns.h"
#include "shell/ui/hover_emphasis.h"

using namespace Qt::StringLiterals;

namespace productlist {

QStringList productColumnCaptions()
{
    QStringList captions;
    // Entry i is column i's caption, so an index in the field box equals a column number;
    // setCurrentIndex(model::defaultSearchField) relies on this.
    for (int i = 0; i < model::productColumnCount; ++i)
        captions.append(model::productColumnCaption(i));
    return captions;
}

MainToolBar::MainToolBar(QWidget* parent) : QToolBar(u"Toolbar"_s, parent)
{
    setObjectName(u"toolBar"_s);
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char* name;
        QString caption;
    } buttons[] = {{"addButton", u"Add"_s},       {"editButton", u"Edit"_s},
                   {"cloneButton", u"Clone"_s},   {"deleteButton", u"Delete"_s},
                   {"deleteAllButton", u"Delete All"_s}, {"viewButton", u"View"_s}};
    for (const auto& b : buttons) {
        QAction* action = addAction(b.caption);
        // The object name is what button() looks up later.
        action->setObjectName(QString::fromLatin1(b.name));
        action->setEnabled(false); // the record window and the bulk commands plug in here
    }
    // Built like the others so button("viewButton") finds it, but hidden from the start.
    button("viewButton")->setVisible(false);
    addSeparator();
    m_filterButton = addAction(u"FILTER - DEACTIVATED"_s);
    m_filterButton->setObjectName(u"filterButton"_s);
    m_filterButton->setEnabled(false); // until the lists and the listing are there
    addSeparator();

    m_searchBox = new QLineEdit(this);
    m_searchBox->setObjectName(u"searchBox"_s);
    m_searchBox->setMinimumWidth(220);
    m_searchBox->setClearButtonEnabled(false);
    addWidget(m_searchBox);
    m_searchFieldBox = new QComboBox(this);
    m_searchFieldBox->setObjectName(u"searchFieldBox"_s);
    m_searchFieldBox->addItems(productColumnCaptions());
    m_searchFieldBox->setCurrentIndex(model::defaultSearchField);
    addWidget(m_searchFieldBox);

    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);
    m_clearSearchImage = new QLabel(this);
    m_clearSearchImage->setObjectName(u"clearSearchImage"_s);
    m_clearSearchImage->setProperty(shell::HoverEmphasis::optOutProperty, true);
    m_clearSearchImage->setPixmap(style()->standardIcon(QStyle::SP_LineEditClearButton).pixmap(16, 16));
    m_clearSearchImage->setToolTip(u"Double click: clear the search"_s);
    // Without this filter, the label's double clicks would never reach eventFilter.
    m_clearSearchImage->installEventFilter(this);
    addWidget(m_clearSearchImage);
}

QAction* MainToolBar::button(const char* name) const
{
    // findChild searches child objects recursively and returns nullptr for a name that was never
    // set.
    return findChild<QAction*>(QString::fromLatin1(name));
}

bool MainToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_clearSearchImage && event->type() == QEvent::MouseButtonDblClick) {
        // The box is emptied before the signal, so receivers already see an empty search.
        // Returning true keeps the label from handling the double click itself.
        m_searchBox->clear();
        Q_EMIT searchCleared();
        return true;
    }
    return QToolBar::eventFilter(watched, event);
}

} // namespace productlist
