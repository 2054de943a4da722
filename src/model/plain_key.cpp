#include "model/plain_key.h"

namespace model {

// Hashes text by xoring each UTF-16 unit into the running value, then multiplying; the seed alters
// the starting value.
size_t plainHash(QStringView text, size_t seed) noexcept
{
    size_t hash = 14695981039346656037ULL ^ seed;
    for (const QChar c : text)
        hash = (hash ^ c.unicode()) * 1099511628211ULL;
    return hash;
}

} // namespace model
