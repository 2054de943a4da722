/*
 * Picks a graphics card's model name out of a card description, by maker. GetGCardTipus chooses
 * the maker branch and skips a fixed number of leading characters, taking them to be the maker
 * word. It then hands the rest to that maker's trimmer. The trimmers cut at a "+" or ";", drop
 * trailing memory words and DirectX, CUDA or dual remarks, and collapse runs of blanks.
 */
#include "components/gcard_type.h"

#include "common/text.h"
#include "common/text_ci.h"

using namespace Qt::StringLiterals;
using common::containsCI;
using common::removeAfterCI;
using common::removeAfterLastCI;
using common::removeBeforeCI;
using common::removeCI;

namespace components {

namespace {

// A "+" or ";" ends the card text: a second card or a remark follows.
QString cutAtSeparators(QString rest)
{
    // Keeps what precedes the first "+", then what precedes the first ";".
    for (const QString& mark : {u"+"_s, u";"_s}) {
        if (rest.contains(mark))
            rest = removeCI(removeAfterCI(rest, mark), mark);
    }
    return rest;
}

// Memory type and size trail the type name as their own words. Trimmed first: a blank
// left where "DirectX 11" was removed is no word separator.
QString cutMemoryWords(QString rest)
{
    rest = common::trim(rest);
    // Each test drops one final word whenever its letters occur anywhere, so the size is expected
    // before the type: "GT 630M 1GB DDR3" loses "DDR3", then "1GB".
    if (containsCI(rest, u"ddr"))
        rest = removeAfterLastCI(rest, u" ");
    if (containsCI(rest, u"mb") || containsCI(rest, u"gb"))
        rest = removeAfterLastCI(rest, u" ");
    return rest;
}

QString singleBlanks(QString rest)
{
    // Repeats until no double blank is left, so any run of blanks becomes one.
    while (rest.contains(u"  "_s))
        rest.replace(u"  "_s, u" "_s);
    return rest;
}

} // namespace

QString nvidiaCardType(QString rest)
{
    if (containsCI(rest, u"geforce")) {
        const bool dual = containsCI(rest, u"dual");
        rest = removeBeforeCI(rest, u"geforce");
        rest = removeCI(rest, u"directx 11");
        rest = cutMemoryWords(cutAtSeparators(rest));
        if (containsCI(rest, u"cuda"))
            rest = removeCI(removeBeforeCI(rest, u"cuda"), u"cuda");
        if (dual)
            rest = removeCI(removeAfterLastCI(rest, u"2 x"), u"2 x");
        return u"Geforce "_s + common::trim(singleBlanks(rest));
    }
    if (containsCI(rest, u"quadro")) {
        rest = removeCI(removeBeforeCI(rest, u"quadro"), u"directx 11");
        rest = cutMemoryWords(cutAtSeparators(rest));
        return u"Quadro "_s + common::trim(singleBlanks(rest));
    }
    if (containsCI(rest, u"ion")) {
        rest = removeBeforeCI(rest, u"ion");
        if (rest.contains(u';'))
            rest = removeCI(removeAfterCI(rest, u";"), u";");
        rest = cutMemoryWords(rest);
        return u"ION "_s + common::trim(singleBlanks(rest));
    }
    return {};
}

QString amdCardType(QString rest)
{
    // Longest spelling first, so "directx11" is removed whole instead of leaving "11".
    for (const auto directx : {u"directx11", u"directx 11", u"directx"})
        rest = removeCI(rest, directx);
    rest = cutMemoryWords(cutAtSeparators(common::trim(rest)));
    if (containsCI(rest, u"dual"))
        rest = removeCI(removeAfterLastCI(rest, u"dual"), u"dual");
    if (containsCI(rest, u"cross"))
        rest = removeCI(removeAfterCI(rest, u"cross"), u"cross");
    rest = singleBlanks(rest);
    // Any mention of Robson replaces the whole type with "Robson".
    if (containsCI(rest, u"robson"))
        rest = u"Robson"_s;
    return rest;
}

QString intelCardType(const QString& rest)
{
    return common::trim(singleBlanks(cutAtSeparators(rest)));
}

QString GetGCardTipus(const QString& text)
{
    // The maker word is skipped by its length, with fromPos counting from 1: starting at character
    // 7 skips "nVidia", 4 skips "AMD" or "ATI", and 6 skips "Intel".
    if (containsCI(text, u"nvidia"))
        // The text is expected to begin with the family name.
        return common::trim(nvidiaCardType(common::trim(common::fromPos(text, 7))));
    if (containsCI(text, u"amd") || containsCI(text, u"ati"))
        return common::trim(amdCardType(common::trim(common::fromPos(text, 4))));
    if (containsCI(text, u"intel"))
        return intelCardType(common::trim(common::fromPos(text, 6)));
    return {};
}

} // namespace components
