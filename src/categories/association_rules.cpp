/*
 * Implements the theme rules. A fixed table of fifteen themes gives each number its menu caption,
 * its category name and the way its sub-category is named. The Check_ functions read the
 * "|"-separated component records, and the "^"-separated card list, to decide whether a product
 * fits a theme. Numbers are parsed with the C locale after a decimal comma has been turned into a
 * point, so "2,5" reads as 2.5 whatever the system locale. A check gives nullopt when a needed
 * field is absent or does not parse, except where an empty record or size plainly means no.
 */
#include "categories/association_rules.h"

#include <QLocale>
#include <QStringList>

#include "common/numbers.h"
#include "common/text.h"
#include "common/text_ci.h"

using namespace Qt::StringLiterals;

namespace categories {

namespace {

QStringList fieldsOf(const QString& record)
{
    return common::StringExtract(record, u'|');
}

// A component number: "," taken as the decimal point, blanks at the ends ignored.
std::optional<double> number(QString text)
{
    // The replacement must come before parsing: QLocale::c() accepts only a point, so "1,8" would
    // otherwise fail to parse.
    text.replace(u',', u'.');
    text = common::trim(text);
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Display field 0 without the inch sign, ready to be read as a number.
QString displaySizeText(const QString& kijelzo)
{
    // A display record beginning `15,6"` gives "15.6" here. An empty record gives an empty string,
    // which callers treat as having no size.
    QString size = fieldsOf(kijelzo).value(0);
    size.remove(u'"');
    size.replace(u',', u'.');
    return common::trim(size);
}

} // namespace

const QList<AssociationTheme>& associationThemes()
{
    static const QList<AssociationTheme> themes{
        {0, u"Laptop olcsón"_s, u"Laptop olcsón"_s, SubCategory::None},
        {1, u"Laptop Windows 7 rendszerrel"_s, u"Laptop windows 7 rendszerrel"_s, SubCategory::None},
        {2, u"Laptop Windows 8 rendszerrel"_s, u"Laptop windows 8 rendszerrel"_s, SubCategory::None},
        {3, u"Gamer laptop"_s, u"Gamer laptop"_s, SubCategory::None},
        {4, u"Női laptopok"_s, u"Női laptopok"_s, SubCategory::MakerAndTheme},
        {5, u"Laptop i3 processzorral"_s, u"Laptop i3 processzorral"_s, SubCategory::None},
        {6, u"Laptop i5 processzorral"_s, u"Laptop i5 processzorral"_s, SubCategory::None},
        {7, u"Laptop i7 processzorral"_s, u"Laptop i7 processzorral"_s, SubCategory::None},
        {8, u"Ultrabook"_s, u"Ultrabook"_s, SubCategory::MakerAndTheme},
        {9, u"Üzleti laptop"_s, u"Üzleti laptop"_s, SubCategory::None},
        {10, u"Laptop kijelző méret szerint"_s, u"Laptop kijelző méret szerint"_s, SubCategory::DisplaySize},
        {11, u"Érintőképernyős laptop"_s, u"Érintőképernyős laptop"_s, SubCategory::MakerAndLowerTheme},
        {12, u"Érintőképernyős ultrabook"_s, u"Érintőképernyős ultrabook"_s, SubCategory::MakerAndLowerTheme},
        {13, u"Érintőképernyős PC"_s, u"Érintőképernyős pc"_s, SubCategory::None},
        {14, u"Tablet billentyűzettel"_s, u"Tablet billentyűzettel"_s, SubCategory::None},
    };
    return themes;
}

QString themeCategoryName(int theme)
{
    // The bounds are checked against the table, so theme -1 or 15 gives the placeholder name
    // instead of an out-of-range access.
    if (theme < 0 || theme >= associationThemes().size())
        return u"ismeretlen"_s;
    return associationThemes().at(theme).categoryName;
}

SubCategory themeSubCategory(int theme)
{
    if (theme < 0 || theme >= associationThemes().size())
        return SubCategory::None;
    return associationThemes().at(theme).sub;
}

QString subCategoryName(int theme, const QString& gyarto, const QString& kijelzo)
{
    switch (themeSubCategory(theme)) {
    case SubCategory::None:
        return {};
    case SubCategory::MakerAndTheme:
        // Theme 4 with maker "HP" gives "HP Női laptopok".
        return gyarto + u' ' + themeCategoryName(theme);
    case SubCategory::MakerAndLowerTheme:
        // The theme names start with an accented capital, which A-Z folding would keep.
        return gyarto + u' ' + themeCategoryName(theme).toLower();
    case SubCategory::DisplaySize:
        return Get_CategoryNameByDisplaySize(kijelzo);
    }
    return {};
}

Check Check_ProductPrice(const QString& price)
{
    // A price that strictToInt64 does not accept gives nullopt. 100000 passes and 100001 does not.
    const std::optional<qint64> value = common::strictToInt64(common::trim(price));
    if (!value)
        return std::nullopt;
    return *value < 100001;
}

bool Check_OS(const QString& needle, const QString& os)
{
    return common::containsCI(os, needle);
}

Check Check_CPU_i(const QString& family, const QString& processzor)
{
    const QStringList fields = fieldsOf(processzor);
    // A processor that is not Intel is a plain no even when its record is short. Only an Intel
    // record that lacks a model field is unreadable.
    if (!common::sameTextCI(fields.value(0), u"intel"_s))
        return false;
    if (fields.size() < 2)
        return std::nullopt;
    return common::containsCI(fields.at(1), family);
}

Check Check_CPU(const QString& processzor)
{
    if (processzor.isEmpty())
        return false; // no processor recorded
    const QStringList fields = fieldsOf(processzor);
    if (fields.size() < 3)
        return std::nullopt;
    // Field 2 is the clock. "1,60 GHz" loses its unit (in any case), becomes 1.60 and passes,
    // because it is at least 1.5.
    const std::optional<double> clock = number(common::removeCI(fields.at(2), u"ghz"));
    if (!clock)
        return std::nullopt;
    return *clock >= 1.5;
}

bool Check_GraphicsMemory(const QString& grafikus_kartya)
{
    bool result = false;
    // Entries are read in order and the result is carried along. An entry with fewer than four
    // fields resets it to false, so a later short entry cancels an earlier large card. An entry
    // whose size does not parse leaves the result as it was.
    for (const QString& entry : common::StringExtract(grafikus_kartya, u'^')) {
        const QStringList fields = fieldsOf(entry);
        if (fields.size() < 4) {
            result = false;
            continue;
        }
        const QString memory = fields.at(3);
        const bool megabytes = common::containsCI(memory, u"mb");
        // Field 3 is the memory. "2048 MB" becomes 2048/1024 = 2 and counts. "1 GB" stays 1 and
        // does not.
        const std::optional<double> size = number(common::removeCI(common::removeCI(memory, u"mb"), u"gb"));
        if (size && (megabytes ? *size / 1024 : *size) >= 2)
            result = true;
    }
    return result;
}

Check Check_DisplaySize(const QString& kijelzo)
{
    const QString text = displaySizeText(kijelzo);
    // An empty size field is a no, not an unreadable record.
    if (text.isEmpty())
        return false;
    const std::optional<double> size = number(text);
    if (!size)
        return std::nullopt;
    return *size >= 15;
}

Check Check_DisplaySize_Between(double low, double high, const QString& kijelzo)
{
    const QString text = displaySizeText(kijelzo);
    if (text.isEmpty())
        return false;
    const std::optional<double> size = number(text);
    if (!size)
        return std::nullopt;
    // The range is half-open: 15.0 falls in [15, 16) but not in [14, 15).
    return low <= *size && *size < high;
}

bool Check_TipusMegnevezes(const QString& tipusmegnevezes)
{
    return common::containsCI(tipusmegnevezes, u"alienware");
}

bool Check_Color(const QString& tipus)
{
    // szin_be
    static const QStringList colours{u"WHITE"_s,  u"BLUE"_s,   u"BROWN"_s,      u"RED"_s,    u"ORANGE"_s,
                                     u"GREEN"_s,  u"PINK"_s,   u"BROWN_CLEMENTINE"_s, u"HOT_PINK"_s,
                                     u"PURPLE"_s, u"BRONZ"_s,  u"BRONZE"_s,     u"GOLD"_s,   u"UMBER"_s,
                                     u"BANANA"_s, u"PAPAYA"_s, u"STRAWBERRY"_s, u"GOLDROSE"_s, u"FLOWER"_s,
                                     u"BALLOON"_s, u"YELLOW"_s};
    // Each word is matched as a case-sensitive substring, so "RED" is found in "DARKRED" but not
    // in "red".
    for (const QString& colour : colours) {
        if (tipus.contains(colour, Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool Check_Erintokepernyo(const QString& kijelzo)
{
    // value(5) is empty when the record has fewer than six fields, so a short record is a no.
    return fieldsOf(kijelzo).value(5) == u"1"_s;
}

Check Check_Billentyuzet(const QString& billentyuzet)
{
    if (billentyuzet.isEmpty())
        return false; // no keyboard recorded
    const QStringList fields = fieldsOf(billentyuzet);
    // An empty record is a no and a one-field record is unreadable. Otherwise any text in field 1
    // counts as a layout.
    if (fields.size() < 2)
        return std::nullopt;
    return !fields.at(1).isEmpty();
}

QString Get_CategoryNameByDisplaySize(const QString& kijelzo)
{
    const std::optional<double> size = number(displaySizeText(kijelzo));
    if (!size)
        return {};
    // Finds the whole-inch band. 15.6 lies in [15, 16) and gives "15 laptop kijelző". 10.1 and
    // 19.0 lie outside every band and give an empty name.
    for (int n = 11; n <= 18; ++n) {
        if (n <= *size && *size < n + 1)
            return QString::number(n) + u" laptop kijelző"_s;
    }
    return {};
}

} // namespace categories
