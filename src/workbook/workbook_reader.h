#pragma once

#include <optional>

#include <QList>
#include <QString>

// Reads the cells of a workbook's active sheet (.xlsx, .xlsm) as texts, the way a
// user sees them: a cell's content (what was typed, "=" + formula for a formula) and
// its displayed text (the value through its number format). The whole sheet is read
// and checked before anyone uses it, so a damaged file is refused as a whole.
namespace workbook {

struct SheetCell {
    int column = 0;        // 1-based
    QString content;
    QString displayed;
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
    friend class SheetBuilder;
    QString m_name;
    QList<QList<SheetCell>> m_rows; // index row - 1; each row sorted by column
};

struct WorkbookLimits {
    qint64 maxPartBytes = 512LL * 1024 * 1024;   // one inflated part
    qint64 maxTotalBytes = 1024LL * 1024 * 1024; // every part read, together
    int maxColumn = 16384;
    int maxRow = 1048576;
};

// The active sheet (the workbook's activeTab, else the first), or nullopt with a
// message that names the file and what is wrong with it.
std::optional<Sheet> readActiveSheet(const QString& path, QString* error, const WorkbookLimits& limits = {});

// "A1" -> (1, 1), "AB12" -> (12, 28); nullopt for anything else.
std::optional<std::pair<int, int>> cellReference(QStringView reference);

// The displayed text of a number under a number format code ("General", "0", "0.00",
// "#,##0", "0%", "@", ...). Formats it does not know show the value as General does.
QString formatNumber(double value, const QString& formatCode);

} // namespace workbook
