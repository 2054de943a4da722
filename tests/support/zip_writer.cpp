/*
 * Makes ZIP archives for tests: writeZip stores name/content pairs through libzip, and
 * handMadeWorkbook returns the minimal parts of a one-sheet spreadsheet workbook, ready to be
 * passed to writeZip. The sheet's XML wraps exactly the rows a test gives, so cells can be written
 * in any form the test needs.
 */
#include "support/zip_writer.h"

#include <zip.h>

#include <QFile>

#include <gtest/gtest.h>

namespace testing_support {

void writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& members)
{
    int code = 0;
    // ZIP_TRUNCATE replaces any archive an earlier run left at path instead of adding to it.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : members) {
        zip_source_t* source = zip_source_buffer(zip, content.constData(), zip_uint64_t(content.size()), 0);
        // The member's name in the message shows which entry libzip refused; its buffer stays
        // owned by members until zip_close reads it.
        ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0) << name.toStdString();
    }
    ASSERT_EQ(zip_close(zip), 0);
}

QList<std::pair<QString, QByteArray>> handMadeWorkbook(const QByteArray& rows)
{
    // The relationships namespace and the type prefix are shared by the package's two .rels parts.
    const QByteArray relationships = "http://schemas.openxmlformats.org/package/2006/relationships";
    const QByteArray officeDocument = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // A reader finds the one sheet by following the chain from _rels/.rels to xl/workbook.xml,
    // then through its rels entry rId1 to worksheets/sheet1.xml.
    return {
        {QStringLiteral("[Content_Types].xml"),
         R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {QStringLiteral("_rels/.rels"),
         "<Relationships xmlns=\"" + relationships + "\"><Relationship Id=\"rId1\" Type=\"" + officeDocument
             + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + officeDocument
             + "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"" + relationships + "\"><Relationship Id=\"rId1\" Type=\"" + officeDocument
             + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows
             + "</sheetData></worksheet>"},
    };
}

} // namespace testing_support
