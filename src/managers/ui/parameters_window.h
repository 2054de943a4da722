/*
 * Declares ParametersWindow. The product id is not stored in a field; it is read back from the
 * "Parameters|<id>" caption that the constructor sets. The ParameterList holds the rows the table
 * shows, and the accessors expose it and the widgets to other code.
 */
#pragma once

#include <QDialog>

#include "managers/parameters.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace managers {

// "Parameters|<id>": a product's key/value parameters, stored on SAVE.
class ParametersWindow : public QDialog {
    Q_OBJECT
public:
    ParametersWindow(shell::Connection& main, shell::Interaction& io, const QString& productId,
                     QWidget* parent = nullptr);

    // The id comes from the window title, so any later change to the title also changes the
    // product that save writes to.
    QString productId() const { return captionProductId(windowTitle()); }
    const ParameterList& list() const { return m_list; }
    QTableWidget* table() const { return m_table; }
    QComboBox* keyBox() const { return m_keyBox; }
    QLineEdit* valueEdit() const { return m_valueEdit; }
    QPushButton* inputButton() const { return m_inputButton; }

    void inputClicked();
    void editRow(int row);
    void deleteCurrent();
    void save();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showRows();

    shell::Connection& m_main;
    shell::Interaction& m_io;
    // The rows and the edit state behind the table and the input row.
    ParameterList m_list;
    QTableWidget* m_table;
    QComboBox* m_keyBox;
    QLineEdit* m_valueEdit;
    QPushButton* m_inputButton;
};

} // namespace managers
