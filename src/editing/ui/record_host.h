#pragma once

#include <QString>

#include "editing/product_record_io.h"

class QWidget;

namespace model {
class ValueLists;
}
namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace editing {

// What the record window's parts (sub-record managers, category levels, field exits)
// need of the window: its session, the way to the user and the product it holds.
class RecordHost {
public:
    // The window's own session; nullptr when it could not be opened.
    virtual shell::Connection* connection() const = 0;
    virtual shell::Interaction& interaction() const = 0;
    // The parent of the windows a part opens.
    virtual QWidget* hostWidget() = 0;
    virtual QString productId() const = 0;
    // The record as the controls hold it now.
    virtual ProductRecord form() const = 0;
    virtual const model::ValueLists& valueLists() const = 0;
    // Components are shown readable (the main menu's switch when the window opened).
    virtual bool conversionOn() const = 0;
    virtual bool cloning() const = 0;

protected:
    ~RecordHost() = default;
};

} // namespace editing
