#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include <QDialog>
#include <QHash>
#include <QUrl>

#include "editing/editing_state.h"
#include "editing/product_record_io.h"
#include "editing/ui/record_category_levels.h"
#include "editing/ui/record_controls.h"
#include "editing/ui/record_field_exits.h"
#include "editing/ui/record_host.h"
#include "editing/ui/record_sub_records.h"
#include "tools/ui/picture_commands.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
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
// product travels in and out through the editing state's record buffer. Its parts (the
// sub-record managers, the category levels, the field exits) are built on it as their
// RecordHost.
class RecordWindow : public QDialog, public RecordHost {
    Q_OBJECT
public:
    enum class Mode { Add, Edit, Clone };

    RecordWindow(shell::Connection& mainConnection, shell::Interaction& io, const model::ValueLists& lists,
                 EditingState& state, Mode mode, QWidget* parent = nullptr);
    ~RecordWindow() override;

    Mode mode() const { return m_mode; }
    // The window's own session (nullptr when it could not be opened).
    shell::Connection* connection() const override { return m_connection.get(); }
    shell::Interaction& interaction() const override { return m_io; }
    QWidget* hostWidget() override { return this; }
    const model::ValueLists& valueLists() const override { return m_lists; }
    bool conversionOn() const override { return m_conversionOn; }
    bool cloning() const override { return m_mode == Mode::Clone; }
    // Fills the controls from the record buffer as the mode asks.
    void showRecord();
    // The record as the controls hold it now.
    ProductRecord form() const override;
    QString productId() const override;

    // The window's parts.
    SubRecordManagers& subRecords() { return m_subRecords; }
    CategoryLevels& categoryLevels() { return m_categories; }
    FieldExits& exits() { return m_exits; }

    // The handlers behind the controls (public so that tests can drive them as a user
    // would).
    void saveAndClose();
    void closeWithoutSaving();
    void addStatus();
    void modify(const QString& field);
    void translate(const QString& field);
    void showDescription();

    // Named controls.
    QLabel* idLabel() const { return m_ui.idLabel; }
    QLabel* priceLabel() const { return m_ui.priceLabel; }
    QComboBox* box(const QString& field) const { return m_ui.boxes.value(field); }
    QLineEdit* edit(const QString& field) const { return m_ui.edits.value(field); }
    // tobbletnyeresegek, kedvezmenyek, fix_ar
    QLineEdit* siteEdit(const QString& group, int site) const { return m_ui.siteEdit(group, site); }
    QCheckBox* check(const QString& field) const { return m_ui.checks.value(field); }
    QComboBox* levelBox(int level) const { return m_ui.levelBoxes.at(std::size_t(level)); }
    QRadioButton* saleRadio() const { return m_ui.saleRadio; }
    QRadioButton* noSaleRadio() const { return m_ui.noSaleRadio; }
    QPushButton* button(const QString& name) const { return m_ui.buttons.value(name); }
    // Holds everything but Save and Close, which stay in view below it.
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QComboBox* priceSiteBox() const { return m_ui.priceSiteBox; }
    QTimer* pingTimer() const { return m_pingTimer; }
    bool modified() const { return m_state.modification_made; }
    // Anything differs from what showRecord() showed, or a listed action set the flag.
    bool hasChanges() const;
    // Opens addresses with the desktop's default handler; replaceable for tests.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    // How the picture check asks the shops (tests point it at servers of their own).
    void setPictureHooks(tools::PictureCommandHooks hooks) { m_pictureHooks = std::move(hooks); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Escape closes as "Close without Saving" does, and asks whenever anything was
    // changed (typing too), so a stray key never drops the edits.
    void reject() override { leave(hasChanges()); }

private:
    // record_window.cpp: the lists, showing the record, the size.
    void openConnection();
    void AddItemsToCBOXs();
    void fillControls(const ProductRecord& shown);
    void setTranslationCaptions();
    // Opens at the designed size, or as much of it as the screen holds.
    void fitToScreen();

    // record_window_widgets.cpp and record_window_right_side.cpp: the controls.
    void build();
    QWidget* buildIdentity(QWidget* parent);
    QWidget* buildComponents(QWidget* parent);
    QWidget* buildRightSide(QWidget* parent);
    QWidget* buildFreeTexts(QWidget* side);
    QWidget* buildMoney(QWidget* side);
    QWidget* buildCategoryLevels(QWidget* side);
    QLayout* buildCountButtons(QWidget* side);
    QLayout* buildPictureButtons(QWidget* side);
    QLayout* buildDescriptionRow(QWidget* side);
    QLayout* buildPriceRow(QWidget* side);

    // record_window_closing.cpp
    // Closes without saving; ask: offer to save first. A new product's rows must not be left behind.
    void leave(bool ask);

    bool isNew() const { return m_mode != Mode::Edit; }

    shell::Interaction& m_io;
    const model::ValueLists& m_lists;
    EditingState& m_state;
    Mode m_mode;
    bool m_conversionOn = true;
    std::unique_ptr<shell::Connection> m_connection;
    QTimer* m_pingTimer = nullptr;
    std::function<bool(const QUrl&)> m_openUrl;
    tools::PictureCommandHooks m_pictureHooks;

    RecordControls m_ui;
    SubRecordManagers m_subRecords{*this, m_ui};
    CategoryLevels m_categories{*this, m_ui, m_subRecords};
    FieldExits m_exits{*this, m_ui};
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    bool m_fitted = false;
    // What showRecord() showed, for hasChanges().
    ProductRecord m_shownForm;
    CategoryChoice m_shownCategories;
};

} // namespace editing
