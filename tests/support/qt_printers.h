/*
 * PrintTo overloads that gtest finds for QString and QStringList, so failure messages show the
 * text.
 */
#pragma once

#include <ostream>

#include <QString>
#include <QStringList>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    // {"a", "b"} prints as {"a", "b"}: each item is quoted, with a comma before all but the first.
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *out << '}';
}
