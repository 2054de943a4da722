/*
 * Writes name/content pairs into a new or truncated ZIP file through libzip, failing the current
 * test at the first step libzip rejects.
 */
#include "support/zip_files.h"

#include <zip.h>

#include <QFile>

#include <gtest/gtest.h>

namespace testing_support {

void writeArchive(const QString& path, const QList<std::pair<QString, QByteArray>>& members)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : members) {
        // Flag 0 means libzip reads but never frees these bytes; they belong to members, which
        // stays alive until zip_close below reads them.
        zip_source_t* source = zip_source_buffer(zip, content.constData(), zip_uint64_t(content.size()), 0);
        ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

} // namespace testing_support
