#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

// A written feed is read back before the run reports success: a file the service would
// reject is told with its line and reason instead of being found out by the service.
// Each problem reads "<name>, line <n>: <reason>".
namespace exporting {

// The XML feeds the program writes. Each has a schema shipped with the program
// (export/schemas/), written from the portal's rules and the feed's written format.
enum class XmlFeed { Argep, Grando, Heureka };

struct CsvFeedShape {
    int columns = 0;         // fields on every line, the header's too
    QChar separator = u',';
    QChar quote = u'"';      // a quoted field doubles the quotes inside it
    QList<int> urlColumns;   // 0-based; each must hold an absolute http(s) URL
    QList<int> priceColumns; // each must hold a price that is neither empty nor 0
};

struct XmlFeedShape {
    QString item;            // the element of one product
    qsizetype items = -1;    // how many there must be; -1: any number
    QStringList urlElements; // their texts must be absolute http(s) URLs
    QStringList priceElements;
    bool decimalComma = false; // the prices are written with "," as the decimal point
    // A file that reads back clean is then validated against this feed's schema; its
    // faults read "<name>, line <n>: item <k>: <libxml2's words naming element and rule>"
    // (no item for a fault outside the items).
    std::optional<XmlFeed> schema = std::nullopt;
};

// How a feed file is told apart (by its root element) and checked.
struct XmlFeedKind {
    XmlFeed feed;
    QString root;
    QString title;      // "Heureka SK feed"
    XmlFeedShape shape; // any number of items, the schema included
};
const QList<XmlFeedKind>& xmlFeedKinds();
const XmlFeedKind& xmlFeedKind(XmlFeed feed);
// nullptr for a root no feed has.
const XmlFeedKind* xmlFeedKindByRoot(const QString& root);
// The name of a file's root element; empty when none can be read, *error saying why.
QString xmlRootElement(const QString& path, QString* error);

// Fields joined by a separator without quoting, a record per line ended by CR LF; the
// last field takes the rest of the line, separators and lone line breaks included.
struct SplitFeedShape {
    int fields = 0;
    QList<int> urlFields;   // 0-based
    QList<int> priceFields;
    QChar separator = u';';
};

// A workbook feed: row 1 the column names, a row per product.
struct WorkbookFeedShape {
    QStringList titles;
    qsizetype rows = -1;     // product rows there must be; -1: any number
    QList<int> urlColumns;   // 0-based
    QList<int> priceColumns;
};

// name is how the problems name the file ("hu/arukereso.csv").
QStringList checkCsvFeed(const QString& path, const QString& name, const CsvFeedShape& shape);
QStringList checkVateraFeed(const QString& path, const QString& name, const SplitFeedShape& shape);
// *items: how many items were read.
QStringList checkXmlFeed(const QString& path, const QString& name, const XmlFeedShape& shape,
                         qsizetype* items = nullptr);
// Problems name the worksheet row as the line.
QStringList checkWorkbookFeed(const QString& path, const QString& name, const WorkbookFeedShape& shape);

// "http://" or "https://", a host, no control character, line break or tab, and no
// blank at either end (a blank inside is allowed: the shops' picture names have them).
bool isAbsoluteHttpUrl(const QString& text);
// Why a price would be refused: empty, 0, or not a number; empty when it is fine.
QString priceProblem(const QString& price);

} // namespace exporting
