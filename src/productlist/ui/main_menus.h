#pragma once

#include <QHash>
#include <QMenu>
#include <QString>

namespace productlist {

// The Options menu and the grid's context menu with their exact captions, nesting
// and initial check marks. Every action is reachable by its caption path, e.g.
// "EXPORT/Export To Sites/MERIDANT". Actions whose feature is not present are
// disabled until it is wired up.
class MainMenus {
public:
    explicit MainMenus(QWidget* parent);

    QMenu* options() const { return m_options; }
    QMenu* grid() const { return m_grid; }

    // Options actions by path below "Options", grid actions below "Grid".
    QAction* option(const QString& path) const;
    QAction* gridAction(const QString& path) const;
    // Every action that runs a command (no check marks, no submenus), of both menus.
    QList<QAction*> commands() const;

    // The caption tree as text lines ("EXPORT/Export To Sites/MERIDANT [x]"), for
    // checking the layout.
    static QStringList describe(QMenu* menu);

    static QStringList themeCaptions();

private:
    QAction* add(QMenu* menu, const QString& path, const QString& caption, bool checkable = false,
                 bool checked = false);
    QMenu* submenu(QMenu* menu, const QString& path, const QString& caption);
    void buildOptions();
    void buildGrid();

    QMenu* m_options;
    QMenu* m_grid;
    QHash<QString, QAction*> m_actions;
};

} // namespace productlist
