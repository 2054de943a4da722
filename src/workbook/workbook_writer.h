#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// Writes one-sheet .xlsx workbooks row by row in constant memory. The file appears
// whole under its name at commit() or not at all: rows go to a temporary file beside
// it, which replaces the target only when the workbook was closed without an error.
namespace workbook {

// A cell text that is written as a number: an optional "-", digits without a leading
// zero (a lone "0" is fine), an optional "." and digits, at most 15 significant digits
// (beyond them a number would not read back as written). Everything else -
// "007", "1E5", "1/2", "=1+1", "1 500" - is a text cell holding exactly the text.
bool isPlainDecimalNumber(QStringView text);

class WorkbookWriter {
public:
    explicit WorkbookWriter(QString path);
    ~WorkbookWriter(); // an uncommitted workbook is removed
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    bool open(QString* error);
    // Appends the next row (the first call writes row 1). False once the sheet is full
    // or the library refused a cell; error() then says why.
    bool appendRow(const QStringList& cells);
    // Closes the workbook and moves it into place.
    bool commit(QString* error);

    QString error() const { return m_error; }
    // Cells cut at the sheet's limit of 32,767 characters, as "R<row>C<column>".
    QStringList cutCells() const { return m_cutCells; }
    // Cells holding characters the sheet's XML cannot carry (a control character other
    // than tab, line feed and carriage return, U+FFFE, U+FFFF, half a surrogate pair),
    // written as the format's "_xHHHH_" escape, which spreadsheet programs read back as
    // the character: "R<row>C<column> (U+HHHH, ...)", each character named once.
    QStringList mendedCells() const { return m_mendedCells; }

private:
    void discard();

    QString m_path;
    QString m_temporaryPath;
    ::lxw_workbook* m_workbook = nullptr;
    ::lxw_worksheet* m_sheet = nullptr;
    ::lxw_format* m_textFormat = nullptr;
    int m_row = 0;
    QString m_error;
    QStringList m_cutCells;
    QStringList m_mendedCells;
};

using Table = QList<QStringList>;

// Writes a feed table (row 0 its column names) as a workbook at path, the gauge
// (0..100) told after each row. Empty error on success.
QString ExportArrayToExcel(const Table& table, const QString& path,
                           const std::function<void(int)>& gauge = {});

} // namespace workbook
