#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace testing_support {

// Writes a ZIP archive with libzip: name → content, each member deflated. Fails the
// test when the archive cannot be made.
void writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& members);

} // namespace testing_support
