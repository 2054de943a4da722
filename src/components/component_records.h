#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringView>

// Component columns of laptop_adatbazis hold records: fields joined by "|", several
// records of one column joined by "^". Converters (Template*) turn any typed or pasted
// text into a record; builders (Build*) turn a record back into readable text.
namespace components {

// A builder's answer: the readable text, or why the stored value is not a record of
// its column's layout (legacy and hand-written values). Never both.
struct BuildResult {
    QString text;
    QString error;

    bool ok() const { return error.isEmpty(); }
    // The readable text, or the fallback (usually the raw stored value) after an error.
    QString textOr(const QString& fallback) const { return ok() ? text : fallback; }
};

QString GetItemDelimiter();  // "|"
QString GetEntryDelimiter(); // "^"

QString Remove_Standard_Items(const QString& text);
// Both give the item for an empty list text, else list text + " " + item.
QString AddToEgyeb(const QString& list, const QString& item);
QString AddToTipus(const QString& list, const QString& item);

// Converters: any text in, a record out.
QString Template_Processzor(const QString& text);
QString Template_Kijelzo(const QString& text);
QString Template_Memory(const QString& text);
QString Template_Merevlemez(const QString& text);
QString Merevl(const QString& entry); // one drive: "|size|type|speed|count"
QString Template_GCard(const QString& text);
QString GCard(const QString& entry);  // one card: "|maker|type|memory|memory type|feature|count"
QString Template_Numbered(const QString& text, int kind); // 0 usb, 1 webkamera, 2 operacios_rendszer
QString Template(const QString& text, int kind);          // 0..12, see componentColumns()
QString Template_Akkumulator(const QString& text);
// The warehouse of a supplier text: by the supplier's keys, else by a warehouse's name
// (any case); "|-1" when neither matches.
QString Template_Nagyraktar(const QString& text);
// Why a supplier text names no warehouse, naming the known ones; empty when it names one
// (or is empty: no warehouse given).
QString unknownWarehouseText(const QString& text);

// Builders: a record in, readable text or an error out.
BuildResult Build_Processzor(const QString& record);
BuildResult Build_Kijelzo(const QString& record);
BuildResult Build_Memory(const QString& record);
BuildResult Build_Merevlemez(const QString& record);
BuildResult build_GCard(const QString& record);
BuildResult Build_Numbered(const QString& record);
BuildResult Build(const QString& record);
BuildResult Build_Akkumulator(const QString& record);

// One component column: how its texts are stored and shown.
struct ComponentColumn {
    QString name; // column of laptop_adatbazis
    std::function<QString(const QString& text)> convert;
    // Empty for nagyraktar, which is only converted (supplier import).
    std::function<BuildResult(const QString& record)> build;
};

// Every component column, in the order of the product table, then nagyraktar.
const QList<ComponentColumn>& componentColumns();
// The column of that exact name, or nullptr.
const ComponentColumn* componentColumn(QStringView name);

} // namespace components
