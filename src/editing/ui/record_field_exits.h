#pragma once

#include <utility>

#include <QString>

class QLineEdit;
class QWidget;

namespace editing {

class RecordHost;
struct RecordControls;

// What leaving a box of the record window does: amounts checked and formatted, the
// price recalculated, a translation's count, the currency proposed for a warehouse;
// and the price label's site, the stock box's hold on the publish box.
class FieldExits {
public:
    FieldExits(RecordHost& host, RecordControls& ui) : m_host(host), m_ui(ui) {}

    void fieldLeft(QWidget* field);
    // The caption of a net-price or site amount box; empty for any other edit.
    QString amountEditCaption(QLineEdit* edit) const;
    void stockToggled(bool on);
    void siteChanged();

private:
    // The field of an edit, with its site (0 HU, 1 SK, 2 CZ) for the split fields, else -1.
    std::pair<QString, int> editField(QLineEdit* edit) const;
    void recalculatePrice();
    void proposeCurrency();

    RecordHost& m_host;
    RecordControls& m_ui;
};

} // namespace editing
