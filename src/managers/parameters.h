#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// A product's free key/value parameters: the rules behind the "Parameters" window.
namespace managers {

struct ParameterRow {
    QString key;
    QString value;
    bool operator==(const ParameterRow&) const = default;
};

// The product id the window's caption carries after its first "|".
QString captionProductId(const QString& caption);

// The list as the window shows it, with the input row's ADD / SAVE.
class ParameterList {
public:
    const QList<ParameterRow>& rows() const { return m_rows; }
    void setRows(QList<ParameterRow> rows) { m_rows = std::move(rows); }

    // ADD: a row with the trimmed key and value; an empty key adds nothing.
    bool add(const QString& key, const QString& value);
    // Double click on a row: its key is being edited (-1 when none).
    bool beginEdit(int row);
    int editedRow() const { return m_edited; }
    bool isEditing() const { return m_edited >= 0; }
    // SAVE of the input row: the key's value becomes the trimmed text.
    void commitEdit(const QString& value);
    void remove(int row);

    // What SAVE stores: every row in order, a repeated key with its first row's value.
    QList<ParameterRow> storedRows() const;

private:
    QList<ParameterRow> m_rows;
    int m_edited = -1;
};

// The key drop-down: every key in use.
QStringList loadParameterKeys(shell::Connection& connection, shell::Interaction& io);
// The product's rows; nullopt when they could not be read (reported).
std::optional<QList<ParameterRow>> loadParameters(shell::Connection& connection, shell::Interaction& io,
                                                  const QString& productId);

// SAVE: the product's rows replaced by rows in one transaction on a connection of its own.
// A failure is reported and the old rows stay; false then. The keys and non-empty values
// are then looked up in the hu and sk dictionary (a missing one is asked for).
bool saveParameters(shell::Connection& main, shell::Interaction& io, const QString& productId,
                    const QList<ParameterRow>& rows);

} // namespace managers
