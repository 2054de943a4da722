#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
}

// Column captions, widths and visibility of the product grid, kept in `fieldnames`.
namespace productlist {

struct FieldCaption {
    QString fieldname;
    QString caption;
    int width = 10;
    bool visible = true;
};

// Loads the caption record of every field, asking for a caption that has no row
// (answer "exit" gives "NA", which is thrown away again so the question returns at
// the next start). Runs on a working connection of `main`.
QList<FieldCaption> loadFieldCaptions(shell::Connection& main, shell::Interaction& io,
                                      const QStringList& fieldNames);

// The field names of the accessories table, read from its newest row's columns.
QStringList stuffFieldNames(shell::Connection& main, shell::Interaction& io);

// Writes every record back, keyed by field name; a failing row is reported and the
// next one is written.
void SetFieldNames(shell::Connection& main, shell::Interaction& io,
                   const QList<FieldCaption>& captions);

} // namespace productlist
