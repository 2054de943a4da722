// The Options menu's and the grid menu's captions, nesting and check marks.
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include "productlist/ui/main_menus.h"

using namespace Qt::StringLiterals;

namespace {

// Builds the menus on a bare parent widget and compares flattened descriptions rather than QAction
// trees. The last check shows that commands whose feature is absent are still present, only
// disabled.
TEST(MainMenusTest, CaptionsNestingAndCheckMarks)
{
    QWidget parent;
    productlist::MainMenus menus(&parent);
    // describe turns each leaf into one string: the captions on its path joined by '/', with "
    // [x]" or " [ ]" after a checkable action. "MERIDANT [x]" is a checked leaf two submenus down,
    // and "ShopMania" is not checkable.
    const QStringList lines = productlist::MainMenus::describe(menus.options());
    // The captions are compared exactly as they appear, spelling included; "&&" is Qt's escape for
    // a literal ampersand in action text, so the raw text keeps it.
    const QStringList expected{
        u"IMPORT/Clean Import"_s,
        u"EXPORT/Export only products selected With \"A\""_s,
        u"EXPORT/Copy \"A\" betu TO \"B\" Betu"_s,
        u"EXPORT/Export Search Sites/Arukereső [ ]"_s,
        u"EXPORT/Export Search Sites/ShopMania"_s,
        u"EXPORT/Export Search Sites/Heureka [ ]"_s,
        u"EXPORT/Export To Sites/MERIDANT [x]"_s,
        u"EXPORT/Export To Sites/SOLVARIS [x]"_s,
        u"EXPORT/Export To Sites/TARVENIK [ ]"_s,
        u"EXPORT/Export Options/After Succesfully Export Delete \"A\" Marker [ ]"_s,
        u"EXPORT/Export Options/Export Related Products && Categories [x]"_s,
        u"EXPORT/Export Options/Add Custom Fields [ ]"_s,
        u"EXPORT/Export View To Excel (SQL -> XLS)"_s,
        u"REFRESH/eD'System [ ]"_s,
        u"REFRESH/REFRESH - Prices [x]"_s,
        u"REFRESH/REFRESH - Availability [x]"_s,
        u"ADMIN/"_s,
        u"RUN/Filter Update - Get Strings for Product Filters"_s,
        u"SET/Profit Margins"_s,
        u"FIX/Category Associations/FIX ALL"_s,
        u"FIX/Category Associations/Tablet billentyűzettel"_s,
        u"FIX/Filters/CZ"_s,
        u"FIX/Restore A Betu if Deleted"_s,
        u"MODIFY/Custom Fields/CREATE Custom Fields"_s,
        u"MODIFY/Custom Fields For Categories"_s,
        u"MODIFY/Blogs/CREATE Blogs"_s,
        u"MODIFY/Exclusions/By Category"_s,
        u"VISIT/Saját weboldalon/SK"_s,
        u"SHOW/Selected Items Detail Page/CZ"_s,
        u"PICTURES/Check Listed Items For Picture Availability"_s,
        u"OPTIONS/MultiSelect [ ]"_s,
        u"OPTIONS/Do Parameter Convert On Product Detail Windows [x]"_s,
        u"MAINTENANCE/Archive Categories That are not used"_s,
        u"MAINTENANCE/Unarchive Products..."_s,
        u"INITIATE/product_adatlap/Only Missing"_s,
    };
    // contains is used instead of equality, so other lines may exist and order does not matter.
    // Streaming the line names the missing entry when a check fails.
    for (const QString& line : expected)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    // The pattern needs at least one character after the last slash, so it counts only leaves;
    // "FIX ALL" is one of the 16.
    EXPECT_EQ(lines.filter(QRegularExpression(u"^FIX/Category Associations/."_s)).size(), 16);

    // The grid's menu uses the same format. Its top-level commands have no prefix, and its
    // category path starts "FIX Category Associations/" rather than the Options menu's
    // "FIX/Category Associations/".
    const QStringList grid = productlist::MainMenus::describe(menus.grid());
    for (const QString& line : {u"Mutasd - Képek elérhetőek?"_s, u"Mutasd - MERIDANT"_s,
                                u"FIX Category Associations/Érintőképernyős PC"_s, u"Csináld/Raktárkészlet/Nem"_s,
                                u"Csináld/Add To A Betu/All Items Listed"_s, u"ARCHIVE THIS RECORD(S)"_s})
        EXPECT_TRUE(grid.contains(line)) << line.toStdString();
    // Commands without their feature are present but disabled.
    EXPECT_FALSE(menus.option(u"REFRESH/REFRESH - All"_s)->isEnabled());
}

} // namespace
