#pragma once

#include <optional>

#include "editing/editing_state.h"
#include "productlist/ui/command_group.h"

class QTableView;

namespace productlist {

class BackgroundWork;

// Add, Edit and Clone: the record window on a new product, the grid's current one, or
// a copy of it. Loading and saving live in editing/.
class RecordGroup : public CommandGroup {
public:
    struct Triggers {
        QAction* addButton;
        QAction* editButton;
        QAction* cloneButton;
        QTableView* grid; // a double click edits
    };
    RecordGroup(CommandHost& host, const MainMenuActions& actions, BackgroundWork& work, const Triggers& triggers);

    void addRecord();
    void editRecord();
    void cloneRecord();
    // The record buffer the record window and the component editors share.
    editing::EditingState& editingState() { return m_editing; }

private:
    // Opens the record window on the buffer, then re-lists and puts the cursor back on
    // the remembered row when it still exists and is above minimumRow.
    void openRecordWindow(int mode, int row, int minimumRow);
    // A new temporary id for the product about to be entered, held while its window is
    // open; it becomes unique_id. nullopt when none could be drawn (reported).
    std::optional<qint32> holdTemporaryId();
    // Edit's and Clone's start: the grid's product and a session of their own; nullopt
    // when there is none (told why).
    std::optional<GridState> productInHand(std::unique_ptr<shell::Connection>& working);

    BackgroundWork& m_work;
    editing::EditingState m_editing;
    bool m_waitingForLists = false; // a record window waits for the value lists
};

} // namespace productlist
