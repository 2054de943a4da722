#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include <QDialog>

#include "editing/editing_state.h"
#include "editing/product_record_io.h"
#include "editing/ui/record_actions.h"
#include "editing/ui/record_category_levels.h"
#include "editing/ui/record_controls.h"
#include "editing/ui/record_field_exits.h"
#include "editing/ui/record_host.h"
#include "editing/ui/record_sub_records.h"
#include "tools/ui/picture_commands.h"

class QTimer;

namespace model {
class ValueLists;
}
namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace editing {

// The record window: one product with its prices, flags, components, free texts and
// categories, opened to add, edit or clone it. Works on a connection of its own; the
// product travels in and out through the editing state's record buffer. The window
// keeps its lifecycle (open, show the record, save or leave, size); RecordWindowBuilder
// builds its controls, and its parts (the sub-record managers, the category levels, the
// field exits, the field buttons' actions) are built on it as their RecordHost.
class RecordWindow : public QDialog, public RecordHost {
    Q_OBJECT
public:
    enum class Mode { Add, Edit, Clone };

    RecordWindow(shell::Connection& mainConnection, shell::Interaction& io, const model::ValueLists& lists,
                 EditingState& state, Mode mode, QWidget* parent = nullptr);
    ~RecordWindow() override;

    Mode mode() const { return m_mode; }
    // Fills the controls from the record buffer as the mode asks.
    void showRecord();
    // Save and Close, Close without Saving.
    void saveAndClose();
    void closeWithoutSaving();
    bool modified() const { return m_state.modification_made; }
    // Anything differs from what showRecord() showed, or a listed action set the flag.
    bool hasChanges() const;

    // The named controls, and the window's parts.
    const RecordControls& controls() const { return m_ui; }
    SubRecordManagers& subRecords() { return m_subRecords; }
    CategoryLevels& categoryLevels() { return m_categories; }
    FieldExits& exits() { return m_exits; }
    RecordActions& actions() { return m_actions; }
    // How the picture check asks the shops and the procurement link opens (with the
    // desktop's default handler); tests replace them.
    tools::PictureCommandHooks& pictureHooks() { return m_pictureHooks; }

    // RecordHost
    // The window's own session (nullptr when it could not be opened).
    shell::Connection* connection() const override { return m_connection.get(); }
    shell::Interaction& interaction() const override { return m_io; }
    QWidget* hostWidget() override { return this; }
    const model::ValueLists& valueLists() const override { return m_lists; }
    bool conversionOn() const override { return m_conversionOn; }
    bool cloning() const override { return m_mode == Mode::Clone; }
    // The record as the controls hold it now.
    ProductRecord form() const override;
    QString productId() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Escape closes as "Close without Saving" does, and asks whenever anything was
    // changed (typing too), so a stray key never drops the edits.
    void reject() override { leave(hasChanges()); }

private:
    // record_window.cpp: showing the record, the size.
    void fillControls(const ProductRecord& shown);
    void setTranslationCaptions();
    // Opens at the designed size, or as much of it as the screen holds.
    void fitToScreen();

    // record_window_closing.cpp
    // Closes without saving; ask: offer to save first. A new product's rows must not be left behind.
    void leave(bool ask);

    shell::Interaction& m_io;
    const model::ValueLists& m_lists;
    EditingState& m_state;
    Mode m_mode;
    bool m_conversionOn = true;
    std::unique_ptr<shell::Connection> m_connection;
    QTimer* m_pingTimer = nullptr;
    tools::PictureCommandHooks m_pictureHooks;

    RecordControls m_ui;
    SubRecordManagers m_subRecords{*this, m_ui};
    CategoryLevels m_categories{*this, m_ui, m_subRecords};
    FieldExits m_exits{*this, m_ui};
    RecordActions m_actions{*this, m_ui, m_state, m_pictureHooks};
    bool m_fitted = false;
    // What showRecord() showed, for hasChanges().
    ProductRecord m_shownForm;
    CategoryChoice m_shownCategories;
};

} // namespace editing
