/*
 * Checks that the fix-price query is built only for the site codes hu, sk and cz, with the code
 * spliced into the fix_ar_ column name. Every other value yields std::nullopt, including an empty
 * string, upper case, a trailing space or text carrying more SQL.
 */
#include <gtest/gtest.h>

#include "model/catalogue_sql.h"

using namespace Qt::StringLiterals;
using model::catalogue_sql::selectFixPrice;

namespace {

TEST(FixPriceStatementTest, OnlyTheThreeSitesNameAColumn)
{
    for (const QString& site : {u"hu"_s, u"sk"_s, u"cz"_s}) {
        EXPECT_EQ(selectFixPrice(u"4"_s, site),
                  u"SELECT fix_ar_"_s + site + u" FROM fix_arak WHERE fix_product_id='4' "
                                               u"AND fix_product_type_id='0' ORDER BY fix_id DESC LIMIT 1;"_s);
    }
    for (const QString& other : {u""_s, u"de"_s, u"HU"_s, u"hu "_s, u"hu, fix_ar_sk"_s,
                                 u"hu FROM fix_arak; DROP TABLE fix_arak; --"_s})
        EXPECT_EQ(selectFixPrice(u"4"_s, other), std::nullopt) << other.toStdString();
}

} // namespace
