/*
 * Tests three helpers used by the grid's row commands, each working without a window.
 * procurementLink reads the stored link of a listed row and returns either a URL to open or a
 * message to show instead. priceLabelText picks the price label's text from what triggered the
 * update and whether the server is remote, and calls a price callback only when a price is really
 * wanted. currentRowRefusal picks a command's refusal wording from the row count and the current
 * row, or returns an empty string when the command may go ahead. The link test lists real database
 * rows through a QueryTableModel and reads them by position, so the insert order must match the
 * cases array.
 */
#include <gtest/gtest.h>

#include "model/query_table_model.h"
#include "productlist/grid_commands.h"
#include "shell/sql_text.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using productlist::PriceTrigger;

namespace {

// A database-backed fixture that gives the test its db handle and adds nothing of its own.
class ProcurementLinkTest : public testing_support::DatabaseSuite<ProcurementLinkTest> {};

TEST_F(ProcurementLinkTest, OpensOnlyWebAddressesAndSaysWhyNot)
{
    // Each case fills exactly one of url and message and leaves the other null; the loop compares
    // the null one with nullopt or with an empty QString.
    struct Case {
        const char* stored;
        const char* url;     // opened, or
        const char* message; // said instead
    };
    const Case cases[] = {
        {"https://supplier.example/p/4", "https://supplier.example/p/4", nullptr},
        {"  www.supplier.example/p?id=5 ", "http://www.supplier.example/p?id=5", nullptr},
        {"   ", nullptr, "This product has no procurement link (Beszerzési link)."},
        {"file:///etc/passwd", nullptr, "Cannot open the procurement link: file:///etc/passwd"},
        {"/usr/bin/xterm", nullptr, "Cannot open the procurement link: /usr/bin/xterm"},
        {"javascript:alert(1)", nullptr, "Cannot open the procurement link: javascript:alert(1)"},
    };
    // Emptying the table first makes the listed rows exactly these cases.
    db->truncate({u"laptop_adatbazis"_s});
    for (const Case& c : cases)
        db->exec(u"INSERT INTO laptop_adatbazis (beszerzesi_link) VALUES ("_s
                 + shell::sqlQuote(QString::fromUtf8(c.stored)) + u");"_s);
    model::QueryTableModel listing;
    // Sorting by ascending id makes row n the n-th inserted case, as long as ids grow with
    // insertion.
    ASSERT_TRUE(listing.run(db->connection(), u"SELECT * FROM laptop_adatbazis ORDER BY id ASC;"_s));
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case& c = cases[row];
        // Labels any failure with the stored text of its case.
        SCOPED_TRACE(c.stored);
        const productlist::LinkTarget target = productlist::procurementLink(listing, row);
        // A refused or missing link must give no URL at all, not an empty one.
        EXPECT_EQ(target.url, c.url ? std::optional(QUrl(QString::fromUtf8(c.url))) : std::nullopt);
        EXPECT_EQ(target.message, c.message ? QString::fromUtf8(c.message) : QString());
    }
    // Row -1 means no current row. It is checked while the listing still has rows, so the
    // selection wording is expected.
    EXPECT_EQ(productlist::procurementLink(listing, -1).message, u"No record is selected"_s);
    db->truncate({u"laptop_adatbazis"_s});
    // After the table is emptied the listing is refreshed, so asking for row 0 gets the
    // empty-database wording instead of a selection complaint.
    ASSERT_TRUE(listing.refresh(db->connection()));
    EXPECT_EQ(productlist::procurementLink(listing, 0).message, u"No records in DB"_s);
}

TEST(PriceLabelTest, TriggersAndServersDecideWhatTheLabelShows)
{
    // One input combination and the label text it should produce; a missing id means no product is
    // current.
    struct Case {
        PriceTrigger trigger;
        bool remote;
        std::optional<QString> id;
        std::optional<QString> text; // nullopt: the label keeps its text
    };
    const QString offer = u"Click here to get price"_s;
    // With a local server every trigger except LabelClick prices the product, and LabelClick
    // leaves the label alone. With a remote server, StartUp, GridClick and Relisted show the offer
    // text without pricing, while KeyRelease, SiteChange and LabelClick price. A missing id leaves
    // the label as it is, except under Relisted, which clears it. A negative id shows NA without
    // pricing.
    const Case cases[] = {
        {PriceTrigger::StartUp, false, u"7"_s, u"price of 7"_s},
        {PriceTrigger::GridClick, false, u"7"_s, u"price of 7"_s},
        {PriceTrigger::KeyRelease, false, u"7"_s, u"price of 7"_s},
        {PriceTrigger::SiteChange, false, u"7"_s, u"price of 7"_s},
        {PriceTrigger::LabelClick, false, u"7"_s, std::nullopt},
        {PriceTrigger::StartUp, true, u"7"_s, offer},
        {PriceTrigger::GridClick, true, u"7"_s, offer},
        {PriceTrigger::GridClick, true, std::nullopt, offer},
        {PriceTrigger::KeyRelease, true, u"7"_s, u"price of 7"_s},
        {PriceTrigger::SiteChange, true, u"7"_s, u"price of 7"_s},
        {PriceTrigger::LabelClick, true, u"7"_s, u"price of 7"_s},
        {PriceTrigger::LabelClick, true, std::nullopt, std::nullopt},
        {PriceTrigger::KeyRelease, false, std::nullopt, std::nullopt},
        {PriceTrigger::KeyRelease, false, u"-3"_s, u"NA"_s},
        {PriceTrigger::Relisted, false, u"7"_s, u"price of 7"_s},
        {PriceTrigger::Relisted, true, u"7"_s, offer},
        {PriceTrigger::Relisted, false, std::nullopt, u""_s}, // an empty listing names no product
    };
    // Counts the price callback's calls and is reset for each case.
    int priced = 0;
    const auto price = [&](const QString& id) -> QString {
        ++priced;
        return u"price of "_s + id;
    };
    for (const Case& c : cases) {
        // Packs trigger and remote into one traced number: the tens give the trigger's value, the
        // units the remote flag.
        SCOPED_TRACE(int(c.trigger) * 10 + c.remote);
        priced = 0;
        EXPECT_EQ(productlist::priceLabelText(c.trigger, c.remote, c.id, price), c.text);
        // The callback must run exactly once when the expected text is a price and never
        // otherwise, so NA, the offer text and the empty label all come without pricing.
        EXPECT_EQ(priced, c.text && c.text->startsWith(u"price"_s) ? 1 : 0);
    }
}

} // namespace

namespace {

// With zero rows the empty-grid wording wins even though the current row is -1. Row -1, or a row
// equal to the row count (3 of 3 rows), is refused as nothing selected. Row 2 of 3 returns an
// empty string, meaning go ahead. Each command passes its own wording table, which is why casing
// and punctuation differ between them.
TEST(CurrentRowRefusal, EmptyGridThenNoCurrentRowEachInTheCommandsOwnWords)
{
    using productlist::currentRowRefusal;
    EXPECT_EQ(currentRowRefusal(0, -1, productlist::previewRefusals), u"no records in database"_s);
    EXPECT_EQ(currentRowRefusal(3, -1, productlist::previewRefusals), u"no record is selected!"_s);
    EXPECT_EQ(currentRowRefusal(3, 3, productlist::shopLinkRefusals), u"no record selected"_s);
    EXPECT_EQ(currentRowRefusal(3, -1, productlist::pictureCheckRefusals), u"No record is selected"_s);
    EXPECT_EQ(currentRowRefusal(3, 2, productlist::shopLinkRefusals), QString());
}

} // namespace
