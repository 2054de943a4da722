#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A supplier's price list: one product a line, fields separated by ";".
namespace import {

// 1-based field positions.
struct PriceListColumns {
    int number = 1; // the manufacturer's product number
    int price = 2;  // net purchase price
    int stock = 3;  // quantity in the supplier's warehouse
    bool operator==(const PriceListColumns&) const = default;
};

// "product number 1, price 2, stock 3"
QString describeColumns(const PriceListColumns& columns);
// "number=N,price=N,stock=N", any of them, in any order; an error text or empty.
QString parseColumns(const QString& text, PriceListColumns& columns);

struct PriceListEntry {
    int line = 0;
    QString number;
    QString price;                // stored form ("1299.90"); empty when the line has none usable
    QString stockText;            // as the list has it
    std::optional<bool> inStock;  // unknown when the stock field is not a number
};

struct PriceList {
    int lines = 0;                // lines read, blank ones included
    QList<PriceListEntry> entries;
    QStringList rejected;         // "line N: why", in line order; a field that is not usable
    int headerLine = 0;           // the first line, when it names the columns rather than a product
};

// Reads the list (UTF-8, or Latin-1 when it is not valid UTF-8; lines end in CR LF, LF
// or CR). A line without a product number is rejected; a price or stock that is not a
// number, or a price outside 0.01 to 10^12, is named and left out of the entry; a
// product number already listed is rejected.
PriceList readPriceList(const QByteArray& bytes, const PriceListColumns& columns);

} // namespace import
