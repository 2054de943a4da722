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
// product travels in and out through the editing state's record buffer.
class RecordWindow : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit, Clone };

    RecordWindow(shell::Connection& mainConnection, shell::Interaction& io, const model::ValueLists& lists,
                 EditingState& state, Mode mode, QWidget* parent = nullptr);
    ~RecordWindow() override;

    Mode mode() const { return m_mode; }
    // The window's own session (nullptr when it could not be opened).
    shell::Connection* connection() const { return m_connection.get(); }
    // Fills the controls from the record buffer as the mode asks.
    void showRecord();
    // The record as the controls hold it now.
    ProductRecord form() const;
    CategoryChoice categoryChoice() const;
    QString productId() const;

    // The handlers behind the controls (public so that tests and the main window can
    // drive them as a user would).
    void fieldLeft(QWidget* field);
    void saveAndClose();
    void closeWithoutSaving();
    void fixCategoryAssociations();
    void levelChanged(int level);
    void siteChanged();
    void addStatus();
    void modify(const QString& field);
    void translate(const QString& field);
    void showDescription();
    void editCategories();
    void editRelatedCategories();
    // The sub-record managers, each for the product the window holds; the button's
    // count follows when the manager closes.
    void openSiteProperties();
    void openModules();
    void openCharacteristics();
    void openRelatedProducts();
    void openParameters();
    void openBlogs();
    void openCustomFields();

    // Named controls.
    QLabel* idLabel() const { return m_idLabel; }
    QLabel* priceLabel() const { return m_priceLabel; }
    QComboBox* box(const QString& field) const { return m_boxes.value(field); }
    QLineEdit* edit(const QString& field) const { return m_edits.value(field); }
    QLineEdit* siteEdit(const QString& group, int site) const; // tobbletnyeresegek, kedvezmenyek, fix_ar
    QCheckBox* check(const QString& field) const { return m_checks.value(field); }
    QComboBox* levelBox(int level) const { return m_levelBoxes.at(std::size_t(level)); }
    QRadioButton* saleRadio() const { return m_saleRadio; }
    QRadioButton* noSaleRadio() const { return m_noSaleRadio; }
    QPushButton* button(const QString& name) const { return m_buttons.value(name); }
    // Holds everything but Save and Close, which stay in view below it.
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QComboBox* priceSiteBox() const { return m_priceSiteBox; }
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

    // record_window_categories.cpp
    void selectCategories(const QString& id);

    // record_window_counts.cpp
    void setCounts(bool coloured, bool all);
    void setCountCaption(const QString& name, const QString& caption, const QString& count, bool coloured);
    // After a manager closed: the button's caption (and colour) with the new count.
    void recount(const QString& name, const QString& caption, QString (*count)(shell::Connection&, const QString&),
                 bool coloured = true);

    // record_window_exits.cpp: leaving a box.
    // The caption of a net-price or site amount box; empty for any other edit.
    QString amountEditCaption(QLineEdit* edit) const;
    // The field of an edit, with its site (0 HU, 1 SK, 2 CZ) for the split fields, else -1.
    std::pair<QString, int> editField(QLineEdit* edit) const;
    void recalculatePrice();
    void proposeCurrency();
    void stockToggled(bool on);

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

    QLabel* m_idLabel = nullptr;
    QLabel* m_priceLabel = nullptr;
    QComboBox* m_priceSiteBox = nullptr;
    QLabel* m_priceSiteLabel = nullptr;
    QHash<QString, QComboBox*> m_boxes;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QCheckBox*> m_checks;
    QHash<QString, QPushButton*> m_buttons;
    QHash<QString, QLabel*> m_labels;
    std::array<QLineEdit*, 9> m_siteEdits{}; // profit HU SK CZ, discount …, fixed price …
    std::array<QComboBox*, 3> m_levelBoxes{};
    QRadioButton* m_noSaleRadio = nullptr;
    QRadioButton* m_saleRadio = nullptr;
    QComboBox* m_descriptionSiteBox = nullptr;
    QComboBox* m_descriptionTypeBox = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    bool m_fitted = false;
    // What showRecord() showed, for hasChanges().
    ProductRecord m_shownForm;
    CategoryChoice m_shownCategories;
};

} // namespace editing
