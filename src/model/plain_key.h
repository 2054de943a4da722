#pragma once

#include <QString>
#include <QStringView>

namespace model {

// A text as a hash key, hashed plainly (FNV-1a over its UTF-16 units): the loaded
// tables and the kept texts are asked many times per product, and for their keys this
// is far cheaper than the seeded string hash of QHash.
size_t plainHash(QStringView text, size_t seed = 0) noexcept;

struct PlainKey {
    QString text;
    bool operator==(const PlainKey& other) const { return text == other.text; }
};

inline size_t qHash(const PlainKey& key, size_t seed = 0) noexcept
{
    return plainHash(key.text, seed);
}

} // namespace model
