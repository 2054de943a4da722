/*
 * Tests the SQL text helpers. sqlQuote is checked against expected literals and then against a
 * live server, where quoted values must be stored and found unchanged. sqlQuoteList must match
 * whole values only, and sqlEscapeLike must make %, _ and backslash match as themselves.
 */
#include <gtest/gtest.h>

#include "shell/connection.h"
#include "shell/sql_text.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

struct QuoteCase {
    QString value;
    QString literal;
};

class SqlQuoteTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(SqlQuoteTest, EscapesOnlyWhatWouldBreakTheLiteral)
{
    EXPECT_EQ(shell::sqlQuote(GetParam().value), GetParam().literal);
}

// Only the single quote, the backslash and NUL are escaped, each by a preceding backslash. Double
// quotes, accented letters and the LIKE signs % and _ pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Table, SqlQuoteTest, ::testing::Values(
    QuoteCase{u"Lenovo ThinkPad"_s, u"'Lenovo ThinkPad'"_s},
    QuoteCase{u"15.6\" FULL HD"_s, u"'15.6\" FULL HD'"_s},
    QuoteCase{u"O'Brien"_s, u"'O\\'Brien'"_s},
    QuoteCase{u"C:\\export\\"_s, u"'C:\\\\export\\\\'"_s},
    QuoteCase{QString(QChar(0)) + u"x"_s, u"'\\0x'"_s},
    QuoteCase{u"Kè elérhetõ űő"_s, u"'Kè elérhetõ űő'"_s},
    QuoteCase{u"50%_off"_s, u"'50%_off'"_s}));

// The escaped values reach the server as they were typed.
class SqlQuoteRoundTrip : public testing_support::DatabaseSuite<SqlQuoteRoundTrip> {
protected:
};

TEST_F(SqlQuoteRoundTrip, HostileValuesAreStoredAndFoundUnchanged)
{
    ASSERT_TRUE(db->ok());
    const QStringList values{u"O'Brien"_s, u"back\\slash"_s, u"end\\"_s, u"'; DROP TABLE taxes; --"_s,
                             QString(QChar(0)) + u"nul"_s, u"Kè elérhetõ"_s, u"100% _x_"_s};
    for (const QString& v : values) {
        db->exec(u"INSERT INTO taxes VALUES (NULL, "_s + shell::sqlQuote(v) + u", '27');"_s);
        // Reading back by equality, newest row first, shows that the stored text equals the value.
        EXPECT_EQ(db->scalar(u"SELECT tax_country FROM taxes WHERE tax_country="_s + shell::sqlQuote(v)
                             + u" ORDER BY tax_id DESC LIMIT 1;"_s),
                  v);
    }
    // One row per value: no value broke out of its literal into extra rows or statements.
    EXPECT_EQ(db->count(u"taxes"_s), values.size());
    // The same values as one list find every row, and nothing besides.
    EXPECT_EQ(db->count(u"taxes"_s, u"tax_country IN ("_s + shell::sqlQuoteList(values) + u")"_s), values.size());
    // O and Brien as separate items match nothing, so the list neither joins nor splits values.
    EXPECT_EQ(db->count(u"taxes"_s, u"tax_country IN ("_s + shell::sqlQuoteList({u"O"_s, u"Brien"_s}) + u")"_s), 0);
}

TEST_F(SqlQuoteRoundTrip, LikePatternMatchesSpecialCharactersLiterally)
{
    ASSERT_TRUE(db->ok());
    // Emptied first so the counts below see only these six names.
    db->truncate({u"categories"_s});
    for (const QString& name : {u"50% off"_s, u"500 off"_s, u"a_b"_s, u"axb"_s, u"c\\d"_s, u"c\\\\d"_s})
        db->exec(u"INSERT INTO categories VALUES (NULL, "_s + shell::sqlQuote(name) + u", '0', '-1');"_s);
    const auto matches = [](const QString& text) {
        return db->count(u"categories"_s,
                         u"cat_category_name LIKE '%"_s + shell::sqlEscapeLike(text) + u"%'"_s);
    };
    // 0% matches only "50% off", not "500 off"; a_ matches "a_b" but not "axb"; a single backslash
    // matches only the single-backslash name.
    EXPECT_EQ(matches(u"0%"_s), 1);
    EXPECT_EQ(matches(u"a_"_s), 1);
    EXPECT_EQ(matches(u"c\\d"_s), 1);
}

} // namespace
