/*
 * Answers main-category questions from a product's category rows, read through CategoryReader.
 * RecognisedMainCategory maps a root name onto one of four fixed names. GetMainCategory and
 * GetSecondMainCategory pick among the product's level-0 rows. GetThirdCategory goes from the
 * "<manufacturer> <main>" level-1 row down to a level-2 series. GetCategoryURL turns a
 * main-category name into a URL segment. Everywhere, an empty string means no answer, including
 * when a read fails.
 */
#include "categories/main_category.h"

#include "categories/category_reader.h"
#include "categories/category_texts.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "model/catalogue_reader.h"

using namespace Qt::StringLiterals;

namespace categories {

QString RecognisedMainCategory(const QString& name)
{
    // Both the short "asztali" and the full desktop name give the full name, compared without
    // regard to case.
    if (common::sameTextCI(name, u"asztali"_s) || common::sameTextCI(name, texts::mainDesktop))
        return texts::mainDesktop;
    if (common::sameTextCI(name, texts::mainLaptop))
        return texts::mainLaptop;
    if (common::sameTextCI(name, texts::mainTablet))
        return texts::mainTablet;
    if (common::sameTextCI(name, texts::mainAio))
        return texts::mainAio;
    return {};
}

QString GetMainCategory(CategoryReader& reader, const QString& productId)
{
    // Level-0 rows; a failed read gives the same empty answer as a product with no recognised
    // root. The first recognised row in the reader's order wins.
    const auto roots = reader.productRows(productId, 0);
    if (!roots)
        return {};
    for (const CategoryRow& row : *roots) {
        if (const QString main = RecognisedMainCategory(row.name); !main.isEmpty())
            return main;
    }
    return {};
}

QString GetSecondMainCategory(CategoryReader& reader, const QString& productId)
{
    const QString main = GetMainCategory(reader, productId);
    const auto roots = reader.productRows(productId, 0, true);
    // With fewer than two roots there can be no second main category.
    if (!roots || roots->size() <= 1)
        return {};
    // Newest first; the last recognised root other than the main one is the answer.
    QString candidate;
    QString result;
    // candidate keeps the last recognised name seen, and result follows it whenever it differs
    // from the main one. For roots Laptop, X, Tablet with main Laptop, the result is "Tablet".
    for (const CategoryRow& row : *roots) {
        if (const QString recognised = RecognisedMainCategory(row.name); !recognised.isEmpty())
            candidate = recognised;
        if (!candidate.isEmpty() && candidate != main)
            result = candidate;
    }
    return result;
}

QString GetThirdCategory(CategoryReader& reader, model::CatalogueReader& catalogue, const QString& productId)
{
    const model::FieldsLookup product = catalogue.productFields(productId, {u"gyarto"_s});
    const QString manufacturer = common::trim(product.value(0));
    // A missing product row or a blank manufacturer ends the search.
    if (!product.found() || manufacturer.isEmpty())
        return {};
    // For example, "Acer" and "Laptop" give "Acer Laptop".
    const QString makerCategory = manufacturer + u' ' + GetMainCategory(reader, productId);
    const auto makers = reader.productRows(productId, 1);
    if (!makers)
        return {};
    // Only the first level-1 row with this name is used. If it has no level-2 child, the answer is
    // empty, not another maker row's series.
    for (const CategoryRow& maker : *makers) {
        if (!common::sameTextCI(maker.name, makerCategory))
            continue;
        const auto series = reader.productRows(productId, 2);
        if (!series)
            return {};
        for (const CategoryRow& row : *series) {
            if (row.parentId == maker.id)
                return common::trim(common::removeCI(row.name, manufacturer));
        }
        return {};
    }
    return {};
}

QString GetCategoryURL(const QString& prefix, const QString& category)
{
    QString result;
    // With a prefix the tests run one after another and a later match overwrites: prefix "Acer"
    // with a category holding "tablet" gives "acer-tablet" even if "laptop" also matched.
    if (!prefix.isEmpty()) {
        const QString maker = common::asciiLower(prefix);
        if (common::containsCI(category, u"asztali"_s))
            result = maker + u"-asztali-pc"_s;
        if (common::containsCI(category, u" AIO PC"_s))
            result = maker + u"-minden-egyben-pc"_s;
        if (common::containsCI(category, u"laptop"_s))
            result = maker + u"-laptop"_s;
        if (common::containsCI(category, u"tablet"_s))
            result = maker + u"-tablet"_s;
        return result;
    }
    // Without a prefix, only the desktop is found by containment; the other three need the exact
    // name, in any case. Anything else gives empty.
    if (common::containsCI(category, u"asztali"_s))
        result = u"asztali-pc"_s;
    else if (common::sameTextCI(category, texts::mainLaptop))
        result = u"laptop"_s;
    else if (common::sameTextCI(category, texts::mainTablet))
        result = u"tablet"_s;
    else if (common::sameTextCI(category, texts::mainAio))
        result = u"minden-egyben-pc-aio-pc"_s;
    return result;
}

} // namespace categories
