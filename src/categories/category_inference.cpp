/*
 * Proposes a product's categories from its component records once its type and series are chosen.
 * InferCategories checks the type, checks that the series category exists at level 2, clears the
 * assigned tree and assigns the series category. The type's rules then add further categories
 * through an Assigner. The Assigner looks each name up in the category tree at a given level and
 * passes that category's path to AddNewCategory for the product. Names missing from the tree are
 * passed over without a message. Laptops, ultrabooks and women's laptops share one set of rules,
 * while tablets and all-in-one PCs have one rule each.
 */
#include "categories/category_inference.h"

#include <algorithm>
#include <functional>

#include <QLocale>

#include "categories/category_operations.h"
#include "categories/category_texts.h"
#include "common/numeric.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "pricing/price_calculation.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace categories {

namespace {

// The limit for the cheap-laptop category: a calculated price of 119999 qualifies and 120000 does
// not.
constexpr double cheapBelow = 120000;

QString field(const QString& record, int index)
{
    return common::StringExtract(record, u'|').value(index);
}

// A component value "made numeric" (blanks dropped, decimal comma accepted).
std::optional<double> numeric(const QString& text)
{
    bool ok = false;
    // The cleaned text is parsed with the C locale. Text it rejects gives nullopt, and the rule
    // that asked is then skipped.
    const double value = QLocale::c().toDouble(common::MakeValidNumericValue_save(common::trim(text)), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool anyEntry(const QString& entries, int index, const std::function<bool(const QString&)>& test)
{
    // True as soon as one "^"-separated entry passes the test on its field at index. A missing
    // field is tested as an empty string.
    for (const QString& entry : common::StringExtract(entries, u'^')) {
        if (test(field(entry, index)))
            return true;
    }
    return false;
}

// The name split at everything that is not a letter or a digit.
bool hasWordCI(const QString& text, const QString& word)
{
    // Words are runs of letters and digits. "Asus PRO P 2540" contains the word "P", but "Acer
    // P249" does not.
    QString current;
    const auto matches = [&] { return !current.isEmpty() && common::sameTextCI(current, word); };
    for (QChar c : text) {
        if (c.isLetterOrNumber()) {
            current += c;
        } else {
            if (matches())
                return true;
            current.clear();
        }
    }
    // The last word has no separator after it, so it is checked here.
    return matches();
}

class Assigner {
public:
    Assigner(const CategoryTree& categoryTree, CategoryTree& assignedTree, const QString& productId,
             shell::Connection& connection, shell::Interaction& io)
        : m_categoryTree(categoryTree), m_assignedTree(assignedTree), m_productId(productId),
          m_connection(connection), m_io(io)
    {
    }

    // Missing categories are skipped: the shop simply has no such category.
    void assign(const QString& name, int level)
    {
        // Names are looked up at the level the caller gives: 0 for theme categories, 1 for maker
        // and size sub-categories, 2 for series.
        const int index = GetIdxFromTreeViewByName(m_categoryTree, name, level);
        if (index < 0)
            return;
        AddNewCategory(m_assignedTree, GetCategoryPath(m_categoryTree, index, m_io), m_productId, m_connection,
                       m_io);
    }

private:
    const CategoryTree& m_categoryTree;
    CategoryTree& m_assignedTree;
    // This is held by reference, so the Assigner must not outlive the productId it was given;
    // inside InferCategories it does not.
    const QString& m_productId;
    shell::Connection& m_connection;
    shell::Interaction& m_io;
};

void inferLaptop(Assigner& to, const CatInfo& info, int productType, model::CatalogueReader& prices)
{
    // The touch flag is field 5 of the display record. A shorter record counts as not touch.
    const bool touch = field(info.display, 5) == u"1"_s;
    if (IsBusinessLaptop(info.manufacturer, info.productName))
        to.assign(u"Üzleti laptop"_s, 1);
    if (touch)
        to.assign(info.manufacturer + u" érintõképernyős laptop"_s, 1);

    // The gross price is worked out from the currency, new net price, discount, extra profit and
    // warehouse, using the catalogue's prices. A price text that does not parse skips the cheap
    // rule.
    const QString price = pricing::CalculatePrice(prices, info.currency, info.newNetPrice, info.discount,
                                                  info.extraProfit, info.warehouse);
    if (const std::optional<double> value = numeric(price); value && *value < cheapBelow)
        to.assign(u"Laptop olcsón"_s, 0);

    // Any card with a memory number of at least 1 after its unit is removed counts. Here "1024 MB"
    // reads as 1024 and "1 GB" as 1.
    if (anyEntry(info.graphicsCard, 3, [](const QString& memory) {
            const std::optional<double> size = numeric(common::removeCI(common::removeCI(memory, u"mb"), u"gb"));
            return size && *size >= 1;
        }))
        to.assign(u"Gamer laptop"_s, 0);

    const QString inches = field(info.display, 0);
    if (!inches.isEmpty()) {
        QString sizeCategory;
        if (const std::optional<double> size = numeric(QString(inches).remove(u'"'))) {
            // 13.3 inches gives "13 laptop kijelző". Sizes outside 11 to 19 leave the name empty,
            // so no size category is assigned.
            for (int n = 11; n <= 18; ++n) {
                if (n <= *size && *size < n + 1)
                    sizeCategory = QString::number(n) + u" laptop kijelző"_s;
            }
        }
        if (!sizeCategory.isEmpty())
            to.assign(sizeCategory, 1);
    }

    // An operating-system entry is serial|present|name|count: the name is field 2
    // (field 1 is the present flag, which never names a Windows).
    for (const QString& windows : {u"windows 7"_s, u"windows 8"_s}) {
        if (anyEntry(info.operatingSystem, 2, [&](const QString& name) { return common::containsCI(name, windows); }))
            to.assign(u"Laptop "_s + windows + u" rendszerrel"_s, 0);
    }
    // Field 2 of the hard-disk record containing "ssd", in any case, adds the SSD category.
    if (common::containsCI(field(info.hardDisk, 2), u"ssd"))
        to.assign(u"Laptop SSD-vel"_s, 0);
    // Field 1 of the processor record is read as the model, so "Core i5-8250U" adds the i5
    // category. No maker is checked here.
    const QString cpu = field(info.processor, 1);
    for (const QString& family : {u"i3"_s, u"i5"_s, u"i7"_s}) {
        if (common::containsCI(cpu, family))
            to.assign(u"Laptop "_s + family + u" processzorral"_s, 0);
    }

    if (productType == UltrabookType) {
        // A maker sub-category needs a manufacturer name, or the lookup would be for a name with a
        // leading blank.
        if (!info.manufacturer.isEmpty())
            to.assign(info.manufacturer + u" Ultrabook"_s, 1);
        if (touch)
            to.assign(info.manufacturer + u" érintőképernyős ultrabook"_s, 1);
    }
    if (productType == WomensLaptopType && !info.manufacturer.isEmpty())
        to.assign(info.manufacturer + u" Női laptopok"_s, 1);
}

} // namespace

const QStringList& productTypeNames()
{
    static const QStringList names{u"Select Type"_s, u"Laptop"_s, u"Tablet"_s, u"Minden Egyben PC - AIO PC"_s,
                                   u"Ultrabook"_s, u"Női laptopok"_s};
    return names;
}

bool IsBusinessLaptop(const QString& manufacturer, const QString& productName)
{
    static const QStringList elfogadott_gyartok{u"HP"_s, u"ASUS"_s, u"ACER"_s, u"DELL"_s, u"SONY"_s, u"TOSHIBA"_s};
    // "lattitude" is how the list has always spelt Dell's line; names spell it "latitude".
    static const QStringList elfogadott_tipusok{u"probook"_s, u"elitebook"_s, u"travelmate"_s, u"lattitude"_s,
                                                u"latitude"_s, u"precision"_s, u"sv-s"_s, u"sv-z"_s,
                                                u"tecra"_s, u"portege"_s, u"b"_s, u"p"_s};
    if (manufacturer.isEmpty() || productName.isEmpty())
        return false;
    if (std::none_of(elfogadott_gyartok.begin(), elfogadott_gyartok.end(),
                     [&](const QString& maker) { return common::sameTextCI(manufacturer, maker); }))
        return false;
    // One-letter lines ("b", "p") are whole words; the others may sit inside a word.
    return std::any_of(elfogadott_tipusok.begin(), elfogadott_tipusok.end(), [&](const QString& type) {
        return type.size() == 1 ? hasWordCI(productName, type) : common::containsCI(productName, type);
    });
}

void InferCategories(const CategoryTree& categoryTree, CategoryTree& assignedTree, const QString& productId,
                     const CatInfo& info, int productType, const QString& series, shell::Connection& connection,
                     model::CatalogueReader& prices, shell::Interaction& io)
{
    // Index 0 is "Select Type", and indices past the name list are rejected, as is an empty
    // series. The user is asked to choose first and nothing is changed.
    if (productType <= SelectType || productType >= productTypeNames().size() || series.isEmpty()) {
        io.message(texts::chooseTypeFirst);
        return;
    }
    const QString type = productTypeNames().at(productType);
    const QString seriesCategory = info.manufacturer + u' ' + series;
    // The message, after the createSeriesFirst text, names the path to create. For type Laptop,
    // maker HP and series ProBook that is "Laptop/HP Laptop/HP ProBook".
    if (GetIdxFromTreeViewByName(categoryTree, seriesCategory, 2) < 0) {
        io.message(texts::createSeriesFirst + type + u'/' + info.manufacturer + u' ' + type + u'/' + seriesCategory);
        return;
    }
    // The tree is cleared only after both checks pass, so a rejected request leaves the earlier
    // proposal in place.
    assignedTree.clear();
    Assigner to(categoryTree, assignedTree, productId, connection, io);
    to.assign(seriesCategory, 2);

    switch (productType) {
    case LaptopType:
    case UltrabookType:
    case WomensLaptopType:
        inferLaptop(to, info, productType, prices);
        break;
    case TabletType:
        // A tablet counts as having a keyboard when field 1 of its keyboard record is not empty.
        if (!field(info.keyboard, 1).isEmpty())
            to.assign(u"Tablet billentyűzettel"_s, 0);
        break;
    case AioType:
        // An all-in-one PC gets the touch category when its display's touch flag, field 5, is "1".
        if (field(info.display, 5) == u"1"_s)
            to.assign(u"Érintőképernyős pc"_s, 0);
        break;
    }
    io.message(texts::inferenceDone);
}

} // namespace categories
