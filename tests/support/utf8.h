#pragma once

#include <QString>

// Table cases are written as UTF-8 literals (accents, "õ" and "ő"); this reads one.
inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}
