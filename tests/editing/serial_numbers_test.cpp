/*
 * Tests serial number allocation and availability against a test database. GetNextSorszam proposes
 * the next free serial counting on from the newest plain numbers, and SorszamAvailable compares
 * exact text. A failure must be reported through the interaction and give no serial. Fixture tests
 * empty the product table first and insert serials in order, so a later row counts as newer.
 */
#include <gtest/gtest.h>

#include "editing/serial_numbers.h"
#include "shell/connection.h"
#include "shell/sql_text.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;
using testing_support::TestDatabase;

namespace {

class SerialNumberTest : public testing_support::DatabaseSuite<SerialNumberTest> {
protected:
    // Emptying the table before each test keeps rows from an earlier test from becoming the newest
    // serial.
    void SetUp() override
    {
        ASSERT_TRUE(db->ok());
        db->truncate({u"laptop_adatbazis"_s});
    }
    // Products in insertion order: the last one is the newest.
    static void addProducts(const QStringList& serials)
    {
        for (const QString& serial : serials)
            db->exec(u"INSERT INTO laptop_adatbazis (sorszam) VALUES ("_s + shell::sqlQuote(serial) + u");"_s);
    }

    ScriptedInteraction io;
};

struct AllocationCase {
    const char* name;
    QStringList serials; // oldest first
    QString next;
};

// Each case's name becomes the test name suffix through the generator below.
class SerialAllocation : public SerialNumberTest, public ::testing::WithParamInterface<AllocationCase> {};

TEST_P(SerialAllocation, CountsOnFromTheNewestPlainNumber)
{
    addProducts(GetParam().serials);
    EXPECT_EQ(editing::GetNextSorszam(db->connection(), io), std::optional<QString>(GetParam().next));
    // Allocation from readable data must not show any message.
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

// Alternates "AKC1", "akc-2", "AKC3" and so on, so both spellings and both letter cases occur.
QStringList handNumbered(int count)
{
    QStringList serials;
    for (int i = 1; i <= count; ++i)
        serials.append((i % 2 ? u"AKC"_s : u"akc-"_s) + QString::number(i));
    return serials;
}

// With 542, 540, 541, AKC12, the newest plain number is 541 and 542 is taken, giving 543. With
// 0013 then 0012, the result is 13, because "0013" differs from "13" as text. No plain number at
// all gives "0000". Ten AKC-style newest rows still lead back to 77, giving 78.
INSTANTIATE_TEST_SUITE_P(Table, SerialAllocation, ::testing::Values(
    AllocationCase{"empty_table", {}, u"0000"_s},
    AllocationCase{"after_0000", {u"0000"_s}, u"1"_s},
    AllocationCase{"skips_newest_akc", {u"540"_s, u"541"_s, u"AKC12"_s}, u"542"_s},
    AllocationCase{"steps_over_taken", {u"542"_s, u"540"_s, u"541"_s, u"AKC12"_s}, u"543"_s},
    AllocationCase{"steps_over_a_run", {u"101"_s, u"103"_s, u"102"_s, u"100"_s}, u"104"_s},
    AllocationCase{"leading_zeros_dropped", {u"0013"_s, u"0012"_s}, u"13"_s},
    AllocationCase{"lower_case_akc", {u"9"_s, u"akc5"_s}, u"10"_s},
    AllocationCase{"ten_akc_use_older_number", QStringList{u"76"_s, u"77"_s, u"x-9"_s} + handNumbered(10), u"78"_s},
    AllocationCase{"only_akc_anywhere", handNumbered(12), u"0000"_s},
    AllocationCase{"beyond_32_bits", {u"4294967296"_s}, u"4294967297"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialNumberTest, NewestSerialThatIsNoNumberStopsTheAllocation)
{
    addProducts({u"12"_s, u"X-1"_s});
    // A newest serial that is neither a number nor AKC-style gives nullopt and a message naming
    // it.
    EXPECT_EQ(editing::GetNextSorszam(db->connection(), io), std::nullopt);
    EXPECT_EQ(io.transcript(), QStringList{u"message: 'X-1' is not a valid integer value"_s});
}

TEST_F(SerialNumberTest, WithoutConnectionTheSerialIsEmpty)
{
    shell::Connection notConnected;
    // Both a never-opened and a refused connection give an empty serial rather than nullopt, and
    // neither shows a message.
    EXPECT_EQ(editing::GetNextSorszam(notConnected, io), std::optional<QString>(QString()));

    shell::Connection refused;
    shell::ConnectionSettings closed = db->settings();
    // Port 1 makes the open fail.
    closed.port = 1;
    refused.open(closed);
    EXPECT_EQ(editing::GetNextSorszam(refused, io), std::optional<QString>(QString()));
    EXPECT_TRUE(io.transcript().isEmpty());
}

TEST_F(SerialNumberTest, AvailabilityComparesTheExactTextAndHandlesQuotes)
{
    addProducts({u"0013"_s, u"O'Neil\\1"_s});
    shell::Query query(db->connection());
    // "0013" is taken but "13" is free: the check matches stored text, not numeric value.
    EXPECT_FALSE(editing::SorszamAvailable(u"0013"_s, query, io));
    EXPECT_TRUE(editing::SorszamAvailable(u"13"_s, query, io));
    // The backslash is matched literally, so the same text without it is free.
    EXPECT_FALSE(editing::SorszamAvailable(u"O'Neil\\1"_s, query, io));
    EXPECT_TRUE(editing::SorszamAvailable(u"O'Neil1"_s, query, io));
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

// A failed check must never hand out a number: it could already be taken.
TEST(SerialNumberFailure, FailedAvailabilityCheckIsReportedAndNothingIsHandedOut)
{
    TestDatabase db(false);
    ASSERT_TRUE(db.ok());
    ScriptedInteraction io;

    // No table: the check itself fails.
    shell::Query query(db.connection());
    bool failed = false;
    // The flag tells a failed check apart from a taken serial, since both return false.
    EXPECT_FALSE(editing::SorszamAvailable(u"5"_s, query, io, &failed));
    EXPECT_TRUE(failed);
    ASSERT_EQ(io.transcript().size(), 1);
    EXPECT_TRUE(io.transcript().at(0).startsWith(
        u"queryError: Error in Query: \r\rSELECT sorszam FROM laptop_adatbazis WHERE sorszam='5' ORDER BY id DESC LIMIT 1;\r\r"_s))
        << io.transcript().at(0).toStdString();
    io.clear();
    // Allocation reports the same failure once and hands out nothing.
    EXPECT_EQ(editing::GetNextSorszam(db.connection(), io), std::nullopt);
    EXPECT_EQ(io.transcript().size(), 1);
    io.clear();

    // A table whose oldest row cannot be read: the ten newest serials come back, but
    // checking a number nobody has yet reads every row and fails.
    db.exec(u"CREATE TABLE serial_rows (id INT PRIMARY KEY, s VARCHAR(64));"_s);
    db.exec(u"INSERT INTO serial_rows VALUES (1, 'unreadable'), (2, '2'), (3, '3'), (4, '4'), (5, '5'), "
            u"(6, '6'), (7, '7'), (8, '8'), (9, '9'), (10, '10'), (11, '11');"_s);
    // The oldest row's sorszam becomes a subquery returning two rows, so reading that row fails
    // while the ten newer rows read fine.
    db.exec(u"CREATE VIEW laptop_adatbazis AS SELECT id, IF(s = 'unreadable', (SELECT 1 UNION SELECT 2), s) "
            u"AS sorszam FROM serial_rows;"_s);
    EXPECT_EQ(editing::GetNextSorszam(db.connection(), io), std::nullopt);
    ASSERT_EQ(io.transcript().size(), 1) << io.transcript().join(u'\n').toStdString();
    // The newest is 11, so 12 is checked, and proving it free reads every row, including the
    // broken one.
    EXPECT_TRUE(io.transcript().at(0).contains(u"WHERE sorszam='12'"_s)) << io.transcript().at(0).toStdString();
}

} // namespace
