#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace model {
class ValueLists;
}

// The record window's fields and buttons in its order, shared by the window's files.
namespace editing::recordwindow {

// An amount box's last text that was kept.
inline constexpr char acceptedAmount[] = "acceptedAmount";

// The component boxes in the window's order, each with a "Modify" button.
const QStringList& componentFields();
const QStringList& identityFields();
const QStringList& freeTextFields();
const QStringList& siteGroups();

// The count buttons in the order of countSideRecords, with their design names.
struct CountButton {
    QString name;
    QString caption; // "Modules" → "Modules (n)"
};
const QList<CountButton>& countButtons();

// The value list of a column of laptop_adatbazis.
QStringList columnList(const model::ValueLists& lists, const QString& column);
// The column whose value list feeds a field's box.
QString columnOf(const QString& field);

} // namespace editing::recordwindow
