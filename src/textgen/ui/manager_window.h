#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <QDialog>
#include <QList>

class QComboBox;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableView;

namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace textgen {

class ManagedList;

// What the manager windows share: a connection of their own, the read-only grid on
// their listing, the row of command buttons, and listing again after a command.
class ManagerWindow : public QDialog {
    Q_OBJECT
public:
    ~ManagerWindow() override;

    QTableView* grid() const { return m_grid; }
    QPushButton* button(const QString& caption) const;

    void refresh();
    virtual void newRecord() {}
    virtual void editRecord() {}
    void deleteRecord();
    void deleteAll();

protected:
    ManagerWindow(shell::Connection& main, shell::Interaction& io, QWidget* parent);

    // The window's listing, kept until the window goes; its grid is made here.
    template <class List>
    List* adopt(std::unique_ptr<List> list)
    {
        List* raw = list.get();
        adoptList(std::move(list));
        return raw;
    }
    using Command = std::pair<QString, std::function<void()>>;
    // A button for each command, in order, then one that closes the window at the right
    // when closeCaption is not empty.
    QHBoxLayout* commandRow(const QList<Command>& commands, const QString& closeCaption);
    // Shows the rows, the current row and the columns the list holds now.
    virtual void showList();
    // The window's layout: filters (may be null) above the grid, NEW, EDIT, DELETE and
    // DELETE ALL below it (and the closing button when closeCaption is not empty); a
    // double click on a row edits it.
    void layOut(QLayout* filters, const QString& closeCaption);
    // "Site:" and "Search:" in a row; a change of either is set and listed again.
    QHBoxLayout* siteSearchRow(QComboBox* siteBox, std::function<void(const QString&)> setSite, QLineEdit* search,
                               std::function<void(const QString&)> setSearch);

    shell::Connection& m_main;
    shell::Interaction& m_io;
    std::unique_ptr<shell::Connection> m_connection;

private:
    void adoptList(std::unique_ptr<ManagedList> list);

    std::unique_ptr<ManagedList> m_list;
    QTableView* m_grid = nullptr;
};

} // namespace textgen
