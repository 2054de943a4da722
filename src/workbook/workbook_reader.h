#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "workbook/cell_texts.h"

// Reads the cells of a workbook's active sheet (.xlsx, .xlsm) as texts, the way a
// user sees them: a cell's content (what was typed, "=" + formula for a formula), its
// displayed text (the value through its number format) and its value.
namespace workbook {

struct WorkbookLimits {
    qint64 maxPartBytes = 512LL * 1024 * 1024;   // one inflated part (the sheet aside)
    qint64 maxTotalBytes = 1024LL * 1024 * 1024; // every part read whole, together
    // The sheet is read as it goes, never whole: its bound is one of time, not memory.
    qint64 maxSheetBytes = 8LL * 1024 * 1024 * 1024;
    qint64 maxSharedStrings = 4'000'000;         // items of the shared-string table
    qint64 maxSharedCharacters = 64LL * 1024 * 1024; // their characters, together
    int maxColumn = 16384;
    int maxRow = 1048576;
};

struct SheetCell {
    int column = 0;        // 1-based
    QString content;
    QString displayed;
    // The value the cell holds: what was typed, or a formula's stored result (empty when
    // the file keeps none); numbers in the shortest decimal form, dates as ISO text.
    QString value;
    bool formula = false;
};

// One row of a sheet: the cells that hold something, by column.
struct SheetRow {
    int number = 0;        // 1-based
    QList<SheetCell> cells; // sorted by column

    const SheetCell* cell(int column) const;
    QString content(int column) const;
    QString displayed(int column) const;
};

class Sheet {
public:
    // The last row that holds a cell (0 for an empty sheet).
    int lastRow() const { return int(m_rows.size()); }
    // Row and column are 1-based; a cell that is not there reads as "".
    QString content(int row, int column) const;
    QString displayed(int row, int column) const;
    const SheetCell* cell(int row, int column) const;

    QString name() const { return m_name; }

private:
    friend std::optional<Sheet> readActiveSheet(const QString&, QString*, const WorkbookLimits&);
    QString m_name;
    QList<QList<SheetCell>> m_rows; // index row - 1; each row sorted by column
};


// The rows of a workbook's active sheet (the workbook's activeTab, else the first),
// read from the file as they are asked for: memory holds the shared strings and one
// row, never the sheet. Rows come in ascending order; a file that lists them otherwise
// is refused when the reader meets it.
class SheetReader {
public:
    // nullptr with a message that names the file and what is wrong with it.
    static std::unique_ptr<SheetReader> open(const QString& path, QString* error, const WorkbookLimits& limits = {});
    ~SheetReader();
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    QString name() const;
    // The next row that holds a cell; false at the end of the sheet or when the file
    // turns out damaged there (error() says so, and stays set).
    bool next(SheetRow& row);
    QString error() const;
    // Back to the first row, to read the sheet once more.
    bool rewind();
    // Only these columns' cells are read into the rows that follow (the others are
    // passed over, quicker); empty: every column again.
    void readOnlyColumns(const QList<int>& columns);

private:
    struct Private;
    explicit SheetReader(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

// The whole active sheet in memory (for small workbooks), or nullopt with a message
// that names the file and what is wrong with it.
std::optional<Sheet> readActiveSheet(const QString& path, QString* error, const WorkbookLimits& limits = {});

} // namespace workbook
