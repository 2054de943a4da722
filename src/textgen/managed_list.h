#pragma once

class QAbstractItemModel;

namespace textgen {

// What a manager window lists and acts on: the rows as a model, the row EDIT and DELETE
// act on, how the grid shows the columns, and the commands every manager has.
class ManagedList {
public:
    virtual ~ManagedList() = default;

    virtual QAbstractItemModel& model() = 0;
    virtual const QAbstractItemModel& model() const = 0;
    // The row EDIT and DELETE act on: -1 for none.
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;

    // Applied to the grid after every listing; a width of 0 leaves the grid's own.
    virtual bool isColumnShown(int /*column*/) const { return true; }
    virtual int columnWidth(int /*column*/) const { return 0; }

    // The commands every manager has in its way: list again, DELETE, DELETE ALL.
    virtual bool refreshGrid() { return false; }
    virtual bool deleteCurrent() { return false; }
    virtual bool deleteAll() { return false; }
};

} // namespace textgen
