#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "productlist/bulk_commands.h"
#include "tools/ui/picture_commands.h"

class QWidget;

namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace productlist {

class ProductTableModel;

// The paths and switches the command groups read, handed over as a value (the window
// fills it at start-up and when a switch changes).
struct CommandSettings {
    QString applicationPath; // the program's folder, ending in '/'
    bool multiSelect = false;
};

// What the main window's command groups need of it: the session, the way to the user,
// the grid as the commands see it, and the long-command and re-listing rules.
class CommandHost {
public:
    virtual shell::Connection& connection() = 0;
    virtual shell::Interaction& interaction() = 0;
    // The parent of the windows a command opens.
    virtual QWidget* hostWidget() = 0;
    virtual CommandSettings commandSettings() const = 0;

    virtual GridState gridState() const = 0;
    virtual int currentRow() const = 0;
    virtual ProductTableModel* model() const = 0;
    virtual QStringList listedIds() = 0;
    virtual QStringList GetMultiSelectIDs(const QString& field) = 0;
    virtual void selectRow(int row) = 0;

    virtual void runLongCommand(const std::function<void()>& work) = 0;
    virtual bool longCommandRunning() const = 0;
    virtual void search() = 0;
    virtual void RefreshGrid() = 0;
    virtual void followListing(int row) = 0;

    // The picture checks' and the preview's hooks, with the window's address opener.
    virtual tools::PictureCommandHooks currentPictureHooks() const = 0;

protected:
    ~CommandHost() = default;
};

} // namespace productlist
