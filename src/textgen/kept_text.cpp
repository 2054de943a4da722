#include "textgen/kept_text.h"

#include <algorithm>
#include <iterator>

#include "model/catalogue_reader.h"
#include "model/kept_texts.h"
#include "textgen/dictionary.h"

using namespace Qt::StringLiterals;

namespace textgen {

QString keptTextOf(model::CatalogueReader& reader, const QString& key, const std::function<QString()>& make)
{
    model::KeptTexts* texts = reader.keptTexts();
    if (!texts)
        return make();
    if (const QString* kept = texts->find(key))
        return *kept;
    const int gaps = translationGaps();
    QString text = make();
    // A text with a phrase left out is made again next time, so its question is asked
    // again as it would be without keeping.
    if (translationGaps() == gaps)
        texts->keep(key, text);
    return text;
}

namespace {

// The digits of n, written backwards ending at end; where they start.
char16_t* digitsBefore(char16_t* end, quint64 n)
{
    do {
        *--end = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    return end;
}

} // namespace

QString textKey(QStringView kind, std::initializer_list<QStringView> values)
{
    // Written in place into one allocation: a run makes some twenty keys per product.
    qsizetype size = kind.size();
    for (const QStringView value : values)
        size += value.size() + 22;
    QString key(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    std::copy(kind.utf16(), kind.utf16() + kind.size(), out);
    out += kind.size();
    // Each value after its length, so no two lists of values give one key.
    for (const QStringView value : values) {
        char16_t digits[20];
        const char16_t* first = digitsBefore(std::end(digits), quint64(value.size()));
        *out++ = u'\x1f';
        out = std::copy(first, static_cast<const char16_t*>(std::end(digits)), out);
        *out++ = u':';
        out = std::copy(value.utf16(), value.utf16() + value.size(), out);
    }
    key.truncate(out - reinterpret_cast<char16_t*>(key.data()));
    return key;
}

QString readable(model::CatalogueReader& reader, components::BuildResult (*build)(const QString&), const QString& stored)
{
    // Many products share a record: its text is made once per run.
    char16_t digits[20];
    const char16_t* first = digitsBefore(std::end(digits), quint64(reinterpret_cast<quintptr>(build)));
    const QStringView builder(first, static_cast<const char16_t*>(std::end(digits)) - first);
    return keptText(reader, textKey(u"readable", {builder, stored}), [&] { return build(stored).textOr(stored); });
}

} // namespace textgen
