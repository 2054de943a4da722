#include "textgen/kept_text.h"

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

QString textKey(QStringView kind, std::initializer_list<QStringView> values)
{
    qsizetype size = kind.size();
    for (const QStringView value : values)
        size += value.size() + 8;
    QString key;
    key.reserve(size);
    key += kind;
    // Each value after its length, so no two lists of values give one key.
    for (const QStringView value : values) {
        char16_t digits[24];
        qsizetype at = std::size(digits);
        digits[--at] = u':';
        qsizetype length = value.size();
        do {
            digits[--at] = char16_t(u'0' + length % 10);
            length /= 10;
        } while (length > 0);
        digits[--at] = u'\x1f';
        key += QStringView(digits + at, std::size(digits) - at);
        key += value;
    }
    return key;
}

QString readable(model::CatalogueReader& reader, components::BuildResult (*build)(const QString&), const QString& stored)
{
    // Many products share a record: its text is made once per run.
    return keptText(reader, textKey(u"readable", {QString::number(reinterpret_cast<quintptr>(build)), stored}),
                    [&] { return build(stored).textOr(stored); });
}

} // namespace textgen
