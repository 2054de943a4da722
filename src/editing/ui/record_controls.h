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

namespace editing {

// The record window's named controls, built by the window and read by its parts.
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

    // A site's edit of tobbletnyeresegek, kedvezmenyek or fix_ar (site 0 HU, 1 SK, 2 CZ).
    QLineEdit* siteEdit(const QString& group, int site) const;
};

} // namespace editing
