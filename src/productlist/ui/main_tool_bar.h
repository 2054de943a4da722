#pragma once

#include <QToolBar>

class QComboBox;
class QLabel;
class QLineEdit;

namespace productlist {

// The main window's toolbar: the record and delete buttons (off until their command
// groups plug in), the filter button, the search box with its field and the image
// whose double click clears the search.
class MainToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit MainToolBar(QWidget* parent = nullptr);

    // A button by its design name ("addButton", "editButton", "cloneButton",
    // "deleteButton", "deleteAllButton", "viewButton").
    QAction* button(const char* name) const;
    QAction* filterButton() const { return m_filterButton; }
    QLineEdit* searchBox() const { return m_searchBox; }
    QComboBox* searchFieldBox() const { return m_searchFieldBox; }

Q_SIGNALS:
    // The image was double-clicked: the search box is empty again.
    void searchCleared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* m_filterButton = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QComboBox* m_searchFieldBox = nullptr;
    QLabel* m_clearSearchImage = nullptr;
};

// The 42 product columns' captions, as the search field and sort boxes list them.
QStringList productColumnCaptions();

} // namespace productlist
