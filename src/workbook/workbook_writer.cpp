/*
 * Streams rows of cell text into a one-sheet xlsx through libxlsxwriter, writing each cell either
 * as a number or as a text cell in the "@" format. open() reserves a hidden temporary file beside
 * the target and starts a constant-memory workbook on it. appendRow() writes one row and counts
 * it, and commit() closes the workbook and renames the temporary file over the target. discard(),
 * also run by the destructor, closes and deletes whatever is left, and a non-empty m_error makes
 * commit() drop the file instead of moving it into place.
 */
#include "workbook/workbook_writer.h"

#include <algorithm>
#include <cstdio>

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace workbook {
namespace {

// Counted in UTF-16 code units of the QString, so a surrogate pair uses two of them.
constexpr int maxCellCharacters = 32767;
// Used only by isPlainDecimalNumber: a 16-digit string such as "1234567890123456" becomes a text
// cell.
constexpr int maxSignificantDigits = 15;

// The library's own text for a libxlsxwriter error code, quoted in the messages of appendRow and
// commit.
QString libraryMessage(lxw_error code)
{
    return QString::fromUtf8(lxw_strerror(code));
}

QString hex4(char16_t c)
{
    // Four upper-case hex digits, zero padded: 0x1B gives "001B". The escape and the "U+" name
    // both come from here, so they always agree.
    return QString::number(uint(c), 16).rightJustified(4, u'0').toUpper();
}

// Tab, line feed and carriage return are the only controls XML carries.
bool isXmlControl(char16_t c)
{
    // Everything below 0x20 except those three, NUL included; 0x7F and above are not counted here.
    return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}

// A cell's text as the sheet can hold it.
struct SheetText {
    // The text to hand to the library, with this file's escapes in place and possibly cut.
    QString text;
    QStringList mended; // "U+HHHH" of each character XML cannot carry, once, in order met
    // Set when the input did not fit and its tail was dropped.
    bool cut = false;
};

// XML cannot carry the controls but tab, line feed and carriage return, nor U+FFFE,
// U+FFFF or half a surrogate pair; the format writes such a character as "_xHHHH_". The
// library escapes the controls itself, but a NUL would end its C string and the others
// would reach the sheet as they are and make it unreadable, so those are escaped here.
// The library takes at most maxCellCharacters, counted before its own escapes and
// after ours: a text that does not fit is cut, never inside an escape or a pair.
SheetText sheetText(const QString& value)
{
    // The characters the library would not escape itself. Lone surrogates join them in the loop
    // below, while the other controls are left to the library but still reported.
    const auto escapedHere = [](char16_t c) { return c == 0 || c == 0xFFFE || c == 0xFFFF; };
    // Fast path: a text that fits and holds nothing to escape or report is returned as it is,
    // without a copy. A valid surrogate pair also leaves this path, and the copy below keeps it
    // whole.
    bool plain = value.size() <= maxCellCharacters;
    for (qsizetype i = 0; plain && i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        plain = !isXmlControl(c) && !escapedHere(c) && !QChar::isSurrogate(c);
    }
    if (plain)
        return {value, {}, false};

    // An escape costs seven characters against the limit, because the limit is counted after these
    // escapes.
    constexpr qsizetype escapeLength = 7; // "_xHHHH_"
    SheetText result;
    result.text.reserve(std::min(value.size(), qsizetype(maxCellCharacters)));
    qsizetype length = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        // A high surrogate directly followed by a low one; a high one at the end, or a low one on
        // its own, is half a pair and gets escaped.
        const bool pair =
            QChar::isHighSurrogate(c) && i + 1 < value.size() && QChar::isLowSurrogate(value.at(i + 1).unicode());
        const bool escape = escapedHere(c) || (QChar::isSurrogate(c) && !pair);
        const qsizetype width = escape ? escapeLength : pair ? 2 : 1;
        // The loop stops at the first unit that does not fit, even if later ones would. Example:
        // at length 32763 a NUL of width 7 makes 32770, which is over 32767, so the text ends
        // there with cut set and no partial escape is kept.
        if (length + width > maxCellCharacters) {
            result.cut = true;
            break;
        }
        length += width;
        if (escape || isXmlControl(c)) {
            const QString name = QStringLiteral("U+") + hex4(c);
            // Each character is named once, in the order it was first met.
            if (!result.mended.contains(name))
                result.mended.append(name);
        }
        if (escape) {
            result.text += QStringLiteral("_x") + hex4(c) + u'_';
        } else {
            result.text += value.at(i);
            // Both halves of a pair are copied and ++i skips the low half, so the loop never sees
            // it alone.
            if (pair)
                result.text += value.at(++i);
        }
    }
    return result;
}

} // namespace

bool isPlainDecimalNumber(QStringView text)
{
    qsizetype i = 0;
    // Only a single leading "-" is allowed; "+" makes the cell text.
    if (i < text.size() && text[i] == u'-')
        ++i;
    const qsizetype integerStart = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    const qsizetype integerDigits = i - integerStart;
    // This rejects "", "-", ".5" (no integer digits) and "007"; "0" and "0.5" pass.
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == u'0'))
        return false;
    qsizetype fractionDigits = 0;
    // The fraction is optional, but a "." with no digits after it ("5.") is rejected.
    if (i < text.size() && text[i] == u'.') {
        ++i;
        const qsizetype fractionStart = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        fractionDigits = i - fractionStart;
        if (fractionDigits == 0)
            return false;
    }
    // Anything left over, such as an exponent, a space or a second ".", makes the cell text.
    if (i != text.size())
        return false;
    // Leading zeros of "0.05" are not significant.
    qsizetype significant = integerDigits + fractionDigits;
    // The integer part can only be a lone "0" here, so only fraction digits count, minus the zeros
    // right after the point. "0.0500" has 4 fraction digits, loses one leading zero and gives 3.
    // Trailing zeros count, and so do all digits of "123.450", which gives 6.
    if (text[integerStart] == u'0') {
        significant = fractionDigits;
        for (qsizetype k = integerStart + 2; k < text.size() && text[k] == u'0'; ++k)
            --significant;
    }
    return significant <= maxSignificantDigits;
}

// Only stores the path; nothing touches the disk until open().
WorkbookWriter::WorkbookWriter(QString path) : m_path(std::move(path)) {}

WorkbookWriter::~WorkbookWriter()
{
    // Removes the temporary file unless commit() succeeded, which clears m_temporaryPath so the
    // committed target stays.
    discard();
}

bool WorkbookWriter::open(QString* error)
{
    const QFileInfo target(m_path);
    // The hidden ".<name>.XXXXXX.part" sits in the target's own directory, so commit() can rename
    // it into place. QTemporaryFile fills in XXXXXX to make the name unique.
    QTemporaryFile reserve(target.absolutePath() + u"/." + target.fileName() + u".XXXXXX.part");
    // The reserved file must outlive this object; commit() or discard() disposes of it.
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        m_error = QStringLiteral("%1 cannot be written: %2")
                      .arg(QDir::toNativeSeparators(m_path), reserve.errorString());
        if (error)
            *error = m_error;
        return false;
    }
    m_temporaryPath = reserve.fileName();
    // Only the name was needed; the library opens the path itself.
    reserve.close();

    lxw_workbook_options options{};
    // In constant-memory mode rows must be written in ascending order, which m_row only ever
    // advances.
    options.constant_memory = LXW_TRUE;
    // Lets the package go past the 4 GB limits of plain ZIP.
    options.use_zip64 = LXW_TRUE;
    const QByteArray name = QFile::encodeName(m_temporaryPath);
    m_workbook = workbook_new_opt(name.constData(), &options);
    // A failure to start the workbook and a failure to add its sheet give the same message below.
    m_sheet = m_workbook ? workbook_add_worksheet(m_workbook, nullptr) : nullptr;
    if (!m_sheet) {
        m_error = QStringLiteral("%1 cannot be written: the workbook could not be started")
                      .arg(QDir::toNativeSeparators(m_path));
        if (error)
            *error = m_error;
        // Frees a half-started workbook and removes the reserved file.
        discard();
        return false;
    }
    // Text cells keep the text format, so the sheet shows "007" as typed when edited.
    m_textFormat = workbook_add_format(m_workbook);
    // "@" is the Text number format.
    format_set_num_format(m_textFormat, "@");
    return true;
}

bool WorkbookWriter::appendRow(const QStringList& cells)
{
    // Not opened, or already committed or discarded: false, with m_error left as it was.
    if (!m_sheet)
        return false;
    // m_row is zero-based, so the last index written is LXW_ROW_MAX - 1. The message is not copied
    // out; the caller reads error().
    if (m_row >= LXW_ROW_MAX) {
        m_error = QStringLiteral("%1: more than %2 rows do not fit on a sheet")
                      .arg(QDir::toNativeSeparators(m_path))
                      .arg(LXW_ROW_MAX);
        return false;
    }
    // Columns at or beyond LXW_COL_MAX are skipped without a report.
    for (int column = 0; column < cells.size() && column < LXW_COL_MAX; ++column) {
        const QString& text = cells.at(column);
        // An empty string leaves the cell blank.
        if (text.isEmpty())
            continue;
        lxw_error result;
        if (isPlainDecimalNumber(text)) {
            // Numbers get no format, so they stay numeric: "-12.50" is stored as -12.5.
            result = worksheet_write_number(m_sheet, lxw_row_t(m_row), lxw_col_t(column),
                                            text.toDouble(), nullptr);
        } else {
            const SheetText value = sheetText(text);
            if (value.cut || !value.mended.isEmpty()) {
                // One-based names: row index 0, column index 2 gives "R1C3".
                const QString cell = QStringLiteral("R%1C%2").arg(m_row + 1).arg(column + 1);
                if (value.cut)
                    m_cutCells.append(cell);
                if (!value.mended.isEmpty())
                    m_mendedCells.append(cell + QStringLiteral(" (") + value.mended.join(QStringLiteral(", ")) + u')');
            }
            result = worksheet_write_string(m_sheet, lxw_row_t(m_row), lxw_col_t(column),
                                            value.text.toUtf8().constData(), m_textFormat);
        }
        // The first refused cell ends the row. Earlier cells of the row are already written and
        // m_row does not advance, and the error then makes commit() drop the workbook.
        if (result != LXW_NO_ERROR) {
            m_error = QStringLiteral("%1: row %2, column %3 could not be written: %4")
                          .arg(QDir::toNativeSeparators(m_path))
                          .arg(m_row + 1)
                          .arg(column + 1)
                          .arg(libraryMessage(result));
            return false;
        }
    }
    ++m_row;
    return true;
}

bool WorkbookWriter::commit(QString* error)
{
    // Never opened, or open() failed.
    if (!m_workbook) {
        if (error)
            *error = m_error.isEmpty() ? QStringLiteral("the workbook was not opened") : m_error;
        return false;
    }
    // An earlier appendRow error: the partly written workbook is dropped rather than moved into
    // place.
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        discard();
        return false;
    }
    const lxw_error closed = workbook_close(m_workbook);
    // workbook_close frees the workbook whatever it returns, so the pointers are cleared and
    // discard() will not close it again.
    m_workbook = nullptr;
    m_sheet = nullptr;
    if (closed != LXW_NO_ERROR) {
        m_error = QStringLiteral("%1 cannot be written: %2")
                      .arg(QDir::toNativeSeparators(m_path), libraryMessage(closed));
    } else if (std::rename(QFile::encodeName(m_temporaryPath).constData(),
                           QFile::encodeName(m_path).constData()) != 0) {
        m_error = QStringLiteral("%1 cannot be replaced").arg(QDir::toNativeSeparators(m_path));
    } else {
        // Clearing the path keeps discard() and the destructor from deleting the committed file.
        m_temporaryPath.clear();
        return true;
    }
    if (error)
        *error = m_error;
    // Removes the temporary file after either a failed close or a failed rename.
    discard();
    return false;
}

void WorkbookWriter::discard()
{
    if (m_workbook) {
        // Closing is the library's only way to free a workbook; the file is dropped below.
        workbook_close(m_workbook);
        m_workbook = nullptr;
        m_sheet = nullptr;
    }
    // Covers both the reserved file from open() and a partly written workbook.
    if (!m_temporaryPath.isEmpty()) {
        QFile::remove(m_temporaryPath);
        m_temporaryPath.clear();
    }
}

QString ExportArrayToExcel(const Table& table, const QString& path,
                           const std::function<void(int)>& gauge)
{
    // On every early return the writer's destructor removes the temporary file.
    WorkbookWriter writer(path);
    QString error;
    if (!writer.open(&error))
        return error;
    // An empty table writes an empty sheet; the gauge is never called, so the division below never
    // meets zero.
    const qsizetype rows = table.size();
    for (qsizetype i = 0; i < rows; ++i) {
        // appendRow has no out parameter, so its message is taken from error().
        if (!writer.appendRow(table.at(i)))
            return writer.error();
        if (gauge)
            gauge(int(qRound(double(i + 1) / double(rows) * 100.0)));
    }
    if (!writer.commit(&error))
        return error;
    return {};
}

} // namespace workbook
