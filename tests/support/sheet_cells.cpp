/*
 * Opens the written file as a zip and reads xl/worksheets/sheet1.xml with a stream reader. It
 * collects each c element's reference, type and text. Shared-string cells are then replaced by
 * their text from xl/sharedStrings.xml.
 */
#include "support/sheet_cells.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QXmlStreamReader>

#include "workbook/zip_archive.h"

namespace testing_support {
namespace {

// Gives one string per si element: the texts of all its t children joined, so rich-text runs
// become one string. A missing or unreadable part gives an empty list.
QStringList sharedStrings(const workbook::ZipArchive& archive)
{
    QStringList strings;
    const workbook::ZipMember* member = archive.member(QStringLiteral("xl/sharedStrings.xml"));
    if (!member)
        return strings;
    QString error;
    // 1 << 30 is the largest part size, in bytes, that the read accepts.
    const auto xml = archive.read(*member, 1 << 30, &error);
    if (!xml)
        return strings;
    QXmlStreamReader reader(*xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"si") {
            inItem = true;
            current.clear();
        } else if (reader.isEndElement() && reader.name() == u"si") {
            inItem = false;
            strings.append(current);
        } else if (inItem && reader.isStartElement() && reader.name() == u"t") {
            current += reader.readElementText();
        }
    }
    return strings;
}

} // namespace

QMap<QString, SheetCell> readSheetCells(const QString& path)
{
    QMap<QString, SheetCell> cells;
    QString error;
    const auto archive = workbook::ZipArchive::open(path, &error);
    if (!archive) {
        ADD_FAILURE() << error.toStdString();
        return cells;
    }
    const workbook::ZipMember* sheet = archive->member(QStringLiteral("xl/worksheets/sheet1.xml"));
    if (!sheet) {
        ADD_FAILURE() << "no first sheet in " << path.toStdString();
        return cells;
    }
    const auto xml = archive->read(*sheet, 1 << 30, &error);
    if (!xml) {
        ADD_FAILURE() << error.toStdString();
        return cells;
    }
    const QStringList shared = sharedStrings(*archive);
    QXmlStreamReader reader(*xml);
    QString reference;
    SheetCell cell;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"c") {
            reference = reader.attributes().value(QLatin1StringView("r")).toString();
            cell = SheetCell{reader.attributes().value(QLatin1StringView("t")).toString(), QString()};
            // A c element with no t attribute holds a number, so "n" is stored to match the type
            // list.
            if (cell.type.isEmpty())
                cell.type = QStringLiteral("n");
        } else if (reader.isStartElement() && (reader.name() == u"v" || reader.name() == u"t")) {
            // v holds a value or shared index. t is an inline string's text; both add to the same
            // text.
            cell.text += reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == u"c") {
            if (cell.type == u"s")
                cell = SheetCell{cell.type, shared.value(cell.text.toInt())};
            cells.insert(reference, cell);
        }
    }
    // A malformed sheet fails the test but still returns the cells read before the error.
    if (reader.hasError())
        ADD_FAILURE() << "sheet XML: " << reader.errorString().toStdString();
    return cells;
}

} // namespace testing_support
