#pragma once

#include <optional>

#include "managers/record_list.h"

// A product's characteristics (jellemzok): the rules behind the "Jellemzők" window and
// its editor.
namespace managers {

struct Characteristic {
    static inline const QString newKey = QStringLiteral("NA");
    QString key = newKey; // jell_id, "NA" for a new row
    QString productId;
    QString site = QStringLiteral("all"); // all, hu, sk, cz, none
    bool needImage = false;
    bool green = true; // with needImage: GREEN, else RED
    QString title;
    QString value;
};

class CharacteristicsManager : public RecordList {
public:
    CharacteristicsManager(shell::Connection* connection, shell::Interaction& io);

    void setProductId(const QString& id) { m_productId = id; }
    const QString& productId() const { return m_productId; }
    bool refreshGrid() override;

    Characteristic newCharacteristic() const;
    std::optional<Characteristic> editCharacteristic();
    bool deleteCurrent() override;
    bool deleteAll() override;

private:
    QString m_productId;
};

// The editor's choices: the site entries, and the titles and values in use (trimmed,
// non-empty, sorted, without repeats).
QStringList characteristicSites();
struct CharacteristicChoices {
    QStringList titles;
    QStringList values;
};
CharacteristicChoices loadCharacteristicChoices(shell::Connection& connection, shell::Interaction& io);

// The editor's save: a title is needed ("Record must have title!"); inserts for the key
// "NA", else updates; on a connection of its own. False when nothing was written.
bool saveCharacteristic(shell::Connection& main, shell::Interaction& io, const Characteristic& characteristic);

} // namespace managers
