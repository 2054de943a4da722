#pragma once

#include <array>

#include <QHash>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace editing {

// The record window's named controls, built by RecordWindowBuilder and read by the
// window and its parts (and by tests, through RecordWindow::controls()).
struct RecordControls {
    QLabel* idLabel = nullptr;
    QLabel* priceLabel = nullptr;
    QComboBox* priceSiteBox = nullptr;
    QLabel* priceSiteLabel = nullptr;
    QHash<QString, QComboBox*> boxes;
    QHash<QString, QLineEdit*> edits;
    QHash<QString, QCheckBox*> checks;
    QHash<QString, QPushButton*> buttons;
    QHash<QString, QLabel*> labels;
    std::array<QLineEdit*, 9> siteEdits{}; // profit HU SK CZ, discount …, fixed price …
    std::array<QComboBox*, 3> levelBoxes{};
    QRadioButton* noSaleRadio = nullptr;
    QRadioButton* saleRadio = nullptr;
    QComboBox* descriptionSiteBox = nullptr;
    QComboBox* descriptionTypeBox = nullptr;
    // Holds everything but Save and Close, which stay in view below it.
    QScrollArea* scrollArea = nullptr;
    QWidget* content = nullptr; // the scrolled part

    QComboBox* box(const QString& field) const { return boxes.value(field); }
    QLineEdit* edit(const QString& field) const { return edits.value(field); }
    QCheckBox* check(const QString& field) const { return checks.value(field); }
    QPushButton* button(const QString& name) const { return buttons.value(name); }
    QComboBox* levelBox(int level) const { return levelBoxes.at(std::size_t(level)); }
    // A site's edit of tobbletnyeresegek, kedvezmenyek or fix_ar (site 0 HU, 1 SK, 2 CZ).
    QLineEdit* siteEdit(const QString& group, int site) const;
};

} // namespace editing
