#pragma once

#include <optional>

#include <QList>
#include <QString>

// The rules that decide whether a product belongs to one of the fifteen theme
// categories, on the stored component records. A rule answers yes, no, or nullopt
// when the record cannot be read (a field is missing, a number does not parse): the
// caller then leaves the product as it is instead of guessing.
namespace categories {

using Check = std::optional<bool>;

// How a theme's sub-category is named.
enum class SubCategory {
    None,
    MakerAndTheme,          // gyarto + " " + theme name
    MakerAndLowerTheme,     // gyarto + " " + lower-case theme name
    DisplaySize,            // Get_CategoryNameByDisplaySize(kijelzo)
};

struct AssociationTheme {
    int number;
    QString caption;      // menu item
    QString categoryName; // theme category, found with GetCategoryId
    SubCategory sub;
};

// Themes 0 to 14 in menu order.
const QList<AssociationTheme>& associationThemes();
// The theme's category name; "ismeretlen" for a number outside 0 to 14.
QString themeCategoryName(int theme);
SubCategory themeSubCategory(int theme);
// The sub-category name of a theme for a manufacturer or display; empty when there is none.
QString subCategoryName(int theme, const QString& gyarto, const QString& kijelzo);

// The gross HU price, a whole number, is at most 100000.
Check Check_ProductPrice(const QString& price);
// os contains needle, ignoring case.
bool Check_OS(const QString& needle, const QString& os);
// An Intel processor whose model contains family ("i3", "i5", "i7"), ignoring case.
Check Check_CPU_i(const QString& family, const QString& processzor);
// The base clock is at least 1.5 GHz (decimal comma accepted).
Check Check_CPU(const QString& processzor);
// The running result over the "^"-separated cards: an entry of fewer than four fields
// makes it false, one of at least 2 GB true; any other leaves it. MB are MB.
bool Check_GraphicsMemory(const QString& grafikus_kartya);
// At least 15 inches; false without a size, nullopt for a size that does not read
// as a number.
Check Check_DisplaySize(const QString& kijelzo);
// low <= size < high; false without a size.
Check Check_DisplaySize_Between(double low, double high, const QString& kijelzo);
// Contains "alienware", ignoring case.
bool Check_TipusMegnevezes(const QString& tipusmegnevezes);
// Contains one of the colour words, case-sensitive.
bool Check_Color(const QString& tipus);
// The display's touch flag is "1"; false when the field is missing.
bool Check_Erintokepernyo(const QString& kijelzo);
// The keyboard record names a layout.
Check Check_Billentyuzet(const QString& billentyuzet);

// "15 laptop kijelző" for a 15.6-inch display; empty without a size or outside 11 to 19.
QString Get_CategoryNameByDisplaySize(const QString& kijelzo);

} // namespace categories
