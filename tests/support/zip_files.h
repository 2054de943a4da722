#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace testing_support {

// Writes a ZIP archive with libzip: each member's name and content, deflated. Fails the
// test when it cannot.
void writeArchive(const QString& path, const QList<std::pair<QString, QByteArray>>& members);

} // namespace testing_support
