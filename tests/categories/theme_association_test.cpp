#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "categories/association_data.h"
#include "categories/theme_association.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using categories::AssociationObserver;

namespace {

// Keeps the window's rows and, after every product, the counters as they stood.
class RecordingObserver : public AssociationObserver {
public:
    struct Log {
        QStringList captions;
        QList<std::map<int, QString>> afterEachProduct;
        QStringList changes; // "+<id> <category id>" / "-<id> <category id>"
        std::map<int, QString> rows;
    };
    explicit RecordingObserver(Log& log) : m_log(log) {}

    void setCaption(const QString& caption) override { m_log.captions.append(caption); }
    void setStatus(const QString&) override {}
    void setGauge(int) override {}
    void setValue(int row, const QString& value) override
    {
        m_log.rows[row] = value;
        if (row == categories::ProcessedRow && value != u"0"_s)
            m_log.afterEachProduct.append(m_log.rows);
    }
    void setQuery(const QString&) override {}
    void changed(const QString& productId, const QString& categoryId, bool added) override
    {
        m_log.changes.append((added ? u"+"_s : u"-"_s) + productId + u' ' + categoryId);
    }

private:
    Log& m_log;
};

// ok, bad, fixed, A, added, deleted, unreadable, current product
QString counters(const std::map<int, QString>& rows)
{
    QStringList values;
    for (int row : {categories::OkRow, categories::BadRow, categories::FixedRow, categories::AddedToARow,
                    categories::AddedRow, categories::DeletedRow, categories::UnreadableRow,
                    categories::CurrentProductRow})
        values.append(rows.count(row) ? rows.at(row) : u"?"_s);
    return values.join(u' ');
}

enum class Source { Loaded, Live };

class ThemeAssociationTest
    : public testing_support::DatabaseSuite<ThemeAssociationTest, ::testing::TestWithParam<Source>> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->exec(u"DROP TRIGGER IF EXISTS refuse_marker;"_s);
        db->truncate({u"categories"_s, u"product_categories"_s, u"laptop_adatbazis"_s, u"a_betu"_s,
                      u"category_implications"_s, u"fix_arak"_s});
    }

    // All products through the loaded data, or each named product through live statements.
    categories::AssociationOutcome run(const QList<int>& themes, RecordingObserver::Log& log,
                                       const categories::AssociationOptions& options = {})
    {
        QStringList ids;
        if (GetParam() == Source::Live)
            ids = db->scalar(u"SELECT GROUP_CONCAT(id ORDER BY id DESC) FROM laptop_adatbazis;"_s).split(u',');
        return categories::fixAssociations(
            themes, ids, db->connection(), io, [&log] { return std::make_unique<RecordingObserver>(log); }, options);
    }

    QString assignments(const QString& product)
    {
        return db->scalar(u"SELECT GROUP_CONCAT(CONCAT(prod_cat_type_id, ':', prod_cat_category_id) "
                          u"ORDER BY prod_cat_type_id, prod_cat_category_id) FROM product_categories "
                          u"WHERE prod_cat_product_id='"_s + product + u"';"_s);
    }

    testing_support::ScriptedInteraction io;
};

// Theme 10 (display size): a product that gains the theme with its size category and
// an A marker, one that loses both, one already right, one whose display cannot be
// read, and one that gains the theme while it already has the size category.
TEST_P(ThemeAssociationTest, DisplaySizeTheme_FixesWhatDisagreesAndLeavesTheUnreadableAlone)
{
    // A category whose name only begins with the theme's comes first by cat_id.
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'Laptop kijelző méret szerint akció', 0, -1), "
             u"(3, 'Laptop kijelző méret szerint', 0, -1), (4, '15 laptop kijelző', 1, 3), "
             u"(5, '14 laptop kijelző', 1, 3), (6, 'Tablet', 0, -1);"_s);
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, kijelzo) VALUES "
             u"(1, '101', 'HP', '15.6\"|HD|1366x768|1|0|0|'), (2, '102', 'HP', '14\"|HD|1366x768|1|0|0|'), "
             u"(3, '103', 'HP', '14\"|HD|1366x768|1|0|0|'), (4, '104', 'HP', 'nagy|HD|1366x768|1|0|0|'), "
             u"(5, '105', 'Dell', '15,6\"|HD|1366x768|1|0|0|');"_s);
    // 1 and 2 also carry accessory rows (type 1) of the theme: not theirs to read or delete.
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 1), (NULL, 1, 1, 3), "
             u"(NULL, 0, 2, 6), (NULL, 0, 2, 3), (NULL, 0, 2, 5), (NULL, 1, 2, 3), "
             u"(NULL, 0, 3, 1), (NULL, 0, 3, 3), (NULL, 0, 4, 1), (NULL, 0, 4, 3), "
             u"(NULL, 0, 5, 1), (NULL, 0, 5, 4);"_s);

    RecordingObserver::Log log;
    const categories::AssociationOutcome outcome = run({10}, log);
    ASSERT_TRUE(outcome.connected);
    ASSERT_EQ(outcome.themes.size(), 1);
    EXPECT_TRUE(outcome.themes.first().ran);
    EXPECT_EQ(log.captions.last(), u"Association Progress Window (Laptop kijelző méret szerint)"_s);

    // Newest first: 5, 4, 3, 2, 1.
    QStringList after;
    for (const auto& rows : log.afterEachProduct)
        after.append(counters(rows));
    EXPECT_EQ(after, (QStringList{u"0 1 1 1 1 0 0 105/Dell"_s, u"0 1 1 1 1 0 1 104/HP"_s,
                                  u"1 1 1 1 1 0 1 103/HP"_s, u"1 2 2 2 1 1 1 102/HP"_s,
                                  u"1 3 3 3 2 1 1 101/HP"_s}));
    EXPECT_EQ(log.changes, (QStringList{u"+5 3"_s, u"-2 3"_s, u"-2 5"_s, u"+1 3"_s, u"+1 4"_s}));

    EXPECT_EQ(assignments(u"1"_s), u"0:1,0:3,0:4,1:3"_s);
    EXPECT_EQ(assignments(u"2"_s), u"0:6,1:3"_s);
    EXPECT_EQ(assignments(u"3"_s), u"0:1,0:3"_s) << "a right theme leaves the size category alone";
    EXPECT_EQ(assignments(u"4"_s), u"0:1,0:3"_s) << "an unreadable display changes nothing";
    EXPECT_EQ(assignments(u"5"_s), u"0:1,0:3,0:4"_s) << "the size category is not doubled";
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(a_product_id ORDER BY a_id) FROM a_betu;"_s), u"5,2,1"_s);
    EXPECT_EQ(io.transcript(),
              QStringList{u"message: 1 product check(s) could not be made; those products were left as they are:\r"
                          u"4 (Laptop kijelző méret szerint): the kijelzo record \"nagy|HD|1366x768|1|0|0|\" cannot be read"_s});

    // Nothing left to do: a second run writes nothing.
    io.clear();
    const QString before = db->rows(u"SELECT * FROM product_categories ORDER BY prod_cat_id;"_s);
    RecordingObserver::Log again;
    run({10}, again);
    EXPECT_EQ(counters(again.afterEachProduct.last()), u"4 0 0 0 0 0 1 101/HP"_s);
    EXPECT_TRUE(again.changes.isEmpty());
    EXPECT_EQ(db->rows(u"SELECT * FROM product_categories ORDER BY prod_cat_id;"_s), before);
    EXPECT_EQ(db->count(u"a_betu"_s), 3);
}

TEST_P(ThemeAssociationTest, CheapTheme_FollowsTheGrossPriceBothWays)
{
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'Laptop olcsón', 0, -1);"_s);
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto) VALUES (1, '1', 'HP'), (2, '2', 'HP');"_s);
    db->exec(u"INSERT INTO fix_arak VALUES (NULL, 1, 0, '100000', '0', '0'), (NULL, 2, 0, '100001', '0', '0');"_s);
    // 2 was cheap before its price rose.
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 1), (NULL, 0, 2, 1), (NULL, 0, 2, 2);"_s);

    RecordingObserver::Log log;
    run({0}, log);
    EXPECT_EQ(log.changes, (QStringList{u"-2 2"_s, u"+1 2"_s}));
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(a_product_id ORDER BY a_id) FROM a_betu;"_s), u"2,1"_s);

    RecordingObserver::Log again;
    run({0}, again);
    EXPECT_TRUE(again.changes.isEmpty());
    EXPECT_EQ(again.rows[categories::OkRow], u"2"_s);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

// Ultrabook follows the implications among the product's own (laptop) categories; the
// touch-screen ultrabook theme later in the same run sees the Ultrabook row just added.
TEST_P(ThemeAssociationTest, FixAll_ImpliedUltrabookThenTouchScreenUltrabook)
{
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'Ultrabook', 0, -1), "
             u"(3, 'HP Ultrabook', 1, 2), (4, 'Érintőképernyős ultrabook', 0, -1), "
             u"(5, 'HP érintőképernyős ultrabook', 1, 4), (6, 'HP Laptop', 1, 1);"_s);
    db->exec(u"INSERT INTO category_implications VALUES (NULL, 2, 'Ultrabook', 3);"_s);
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, kijelzo) VALUES "
             u"(1, '1', 'HP', '13.3\"|HD|1366x768|1|0|1|'), (2, '2', 'HP', '13.3\"|HD|1366x768|1|0|1|');"_s);
    // 2 is in HP Ultrabook only as an accessory row.
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 1), (NULL, 0, 1, 3), (NULL, 0, 1, 6), "
             u"(NULL, 0, 2, 1), (NULL, 1, 2, 3);"_s);

    RecordingObserver::Log log;
    const categories::AssociationOutcome outcome = run(categories::allAssociationThemes(), log);
    EXPECT_EQ(outcome.themes.size(), 15);
    EXPECT_EQ(log.changes, (QStringList{u"+1 2"_s, u"+1 4"_s, u"+1 5"_s}));
    EXPECT_EQ(assignments(u"1"_s), u"0:1,0:2,0:3,0:4,0:5,0:6"_s);
    EXPECT_EQ(assignments(u"2"_s), u"0:1,1:3"_s);
    // The themes whose category this catalogue lacks are each told and skipped.
    EXPECT_EQ(io.transcript().filter(u"Cant find ID for category: "_s).size(), 13);
}

TEST_P(ThemeAssociationTest, GamerTheme_AlienwareStandsInForALargeDisplay)
{
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'Gamer laptop', 0, -1);"_s);
    const QString card = u"1|nVidia|GTX 860M|2GB|GDDR5||1"_s;
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, tipusmegnevezes, processzor, kijelzo, grafikus_kartya) "
             u"VALUES (1, '1', 'Dell', 'Alienware 14', 'Intel|Core i7|2.4GHz', '14\"|FULL HD', '"_s + card + u"'), "
             u"(2, '2', 'Dell', 'Alienware 14', 'Intel|Core i7|1.4GHz', '14\"|FULL HD', '"_s + card + u"'), "
             u"(3, '3', 'Dell', 'Alienware 14', 'Intel|Core i7|2.4GHz', 'tizennégy|FULL HD', '"_s + card + u"'), "
             u"(4, '4', 'Dell', 'Inspiron 14', 'Intel|Core i7|2.4GHz', 'tizennégy|FULL HD', '"_s + card + u"');"_s);
    // 2 and 4 are in the theme already.
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 1), (NULL, 0, 2, 1), (NULL, 0, 2, 2), "
             u"(NULL, 0, 3, 1), (NULL, 0, 4, 1), (NULL, 0, 4, 2);"_s);
    RecordingObserver::Log log;
    run({3}, log);
    // 2's clock is too slow; 4's size cannot be read and nothing else decides: left alone.
    EXPECT_EQ(log.changes, (QStringList{u"+3 2"_s, u"-2 2"_s, u"+1 2"_s}));
    EXPECT_EQ(log.rows[categories::UnreadableRow], u"1"_s);
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id=4 AND prod_cat_category_id=2"_s), 1);
}

TEST_P(ThemeAssociationTest, DryRun_TellsTheChangesAndWritesNothing)
{
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'Női laptopok', 0, -1), "
             u"(3, 'HP Női laptopok', 1, 2);"_s);
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, tipus) VALUES (1, '1', 'HP', 'X PINK');"_s);
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 1);"_s);
    RecordingObserver::Log log;
    categories::AssociationOptions options;
    options.dryRun = true;
    run({4}, log, options);
    EXPECT_EQ(log.changes, (QStringList{u"+1 2"_s, u"+1 3"_s}));
    EXPECT_EQ(log.rows[categories::AddedToARow], u"1"_s);
    EXPECT_EQ(db->count(u"product_categories"_s), 1);
    EXPECT_EQ(db->count(u"a_betu"_s), 0);
}

// Theme 10 with its 15-inch sub-category, and two 15.6-inch laptops outside the theme.
void twoLaptopsOutsideTheDisplayTheme(testing_support::TestDatabase& db)
{
    db.exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (3, 'Laptop kijelző méret szerint', 0, -1), "
            u"(4, '15 laptop kijelző', 1, 3);"_s);
    db.exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, kijelzo) VALUES "
            u"(1, '101', 'HP', '15.6\"|HD|1366x768|1|0|0|'), (2, '102', 'HP', '15.6\"|HD|1366x768|1|0|0|');"_s);
    db.exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 1), (NULL, 0, 2, 1);"_s);
}

// A product's assignments and its A marker are one transaction: when the marker cannot
// be written the product keeps its old assignments, and a later run fixes it.
TEST_P(ThemeAssociationTest, MarkerRefused_ThatProductsChangesAreUndoneTheOthersGoOn)
{
    twoLaptopsOutsideTheDisplayTheme(*db);
    db->exec(u"CREATE TRIGGER refuse_marker BEFORE INSERT ON a_betu FOR EACH ROW IF NEW.a_product_id = 2 THEN "
             u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF"_s);
    RecordingObserver::Log log;
    run({10}, log);
    EXPECT_EQ(log.changes, (QStringList{u"+1 3"_s, u"+1 4"_s}));
    EXPECT_EQ(assignments(u"2"_s), u"0:1"_s);
    EXPECT_EQ(assignments(u"1"_s), u"0:1,0:3,0:4"_s);
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(a_product_id) FROM a_betu;"_s), u"1"_s);
    EXPECT_EQ(counters(log.rows), u"0 2 1 1 1 0 0 101/HP"_s);
    ASSERT_EQ(io.transcript().filter(u"queryError: "_s).size(), 1) << io.transcript().join(u'\n').toStdString();

    db->exec(u"DROP TRIGGER refuse_marker;"_s);
    RecordingObserver::Log again;
    run({10}, again);
    EXPECT_EQ(again.changes, (QStringList{u"+2 3"_s, u"+2 4"_s}));
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(a_product_id ORDER BY a_id) FROM a_betu;"_s), u"1,2"_s);
}

// A writing run holds the catalogue lock: while another command holds it nothing is
// written and the user is told which command it is; a dry run only reads and goes on.
TEST_P(ThemeAssociationTest, CatalogueHeldByAnotherCommand_WritesNothingAndSaysWho)
{
    twoLaptopsOutsideTheDisplayTheme(*db);
    const QString before = db->rows(u"SELECT * FROM product_categories ORDER BY prod_cat_id;"_s);
    {
        shell::CatalogueLock archive(db->connection(), shell::CatalogueWriter::Archive);
        ASSERT_TRUE(archive.isHeld()) << archive.refusal().toStdString();
        RecordingObserver::Log log;
        const categories::AssociationOutcome outcome = run({10}, log);
        EXPECT_EQ(outcome.refused, shell::catalogueBusyText(u"archive"_s));
        EXPECT_EQ(io.transcript(), QStringList{u"message: "_s + outcome.refused});
        EXPECT_TRUE(log.captions.isEmpty()) << "no progress window opens";
        EXPECT_EQ(db->rows(u"SELECT * FROM product_categories ORDER BY prod_cat_id;"_s), before);
        EXPECT_EQ(db->count(u"a_betu"_s), 0);

        categories::AssociationOptions dry;
        dry.dryRun = true;
        RecordingObserver::Log dryLog;
        EXPECT_TRUE(run({10}, dryLog, dry).refused.isEmpty());
        EXPECT_EQ(dryLog.changes.size(), 4);
    }
    RecordingObserver::Log log;
    EXPECT_TRUE(run({10}, log).refused.isEmpty());
    EXPECT_EQ(log.changes.size(), 4);
}

// The lock goes with its session: once it is lost the run stops before the next
// product's changes are committed.
TEST_P(ThemeAssociationTest, LockSessionLost_RunStopsBeforeTheNextProduct)
{
    twoLaptopsOutsideTheDisplayTheme(*db);
    const QString lockName = shell::CatalogueLock::lockName(db->name());
    categories::AssociationOptions options;
    int asked = 0;
    options.mayCommit = [&] {
        if (++asked == 1)
            db->exec(u"KILL "_s + db->scalar(u"SELECT IS_USED_LOCK('"_s + lockName + u"');"_s) + u";"_s);
        return true;
    };
    RecordingObserver::Log log;
    const categories::AssociationOutcome outcome = run({10}, log, options);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(log.changes, (QStringList{u"+2 3"_s, u"+2 4"_s}));
    EXPECT_EQ(assignments(u"1"_s), u"0:1"_s);
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(a_product_id) FROM a_betu;"_s), u"2"_s);
    EXPECT_EQ(io.transcript(), QStringList{u"queryError: "_s + shell::queryErrorText({}, shell::catalogueLockLostText())})
        << io.transcript().join(u'\n').toStdString();
}

// A sub-category that does not exist is told once per run, with the number of
// products that would have had it; the theme itself is still given.
TEST_P(ThemeAssociationTest, MissingSubCategory_ToldOnceWithItsProductCount)
{
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (3, 'Laptop kijelző méret szerint', 0, -1);"_s);
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, kijelzo) VALUES "
             u"(1, '101', 'HP', '16\"|HD|1366x768|1|0|0|'), (2, '102', 'HP', '16.1\"|HD|1366x768|1|0|0|'), "
             u"(3, '103', 'HP', '15.6\"|HD|1366x768|1|0|0|');"_s);
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 1), (NULL, 0, 2, 1), (NULL, 0, 3, 1);"_s);
    RecordingObserver::Log log;
    const categories::AssociationOutcome outcome = run({10}, log);
    EXPECT_EQ(log.changes, (QStringList{u"+3 3"_s, u"+2 3"_s, u"+1 3"_s}));
    EXPECT_EQ(outcome.missingCategories, (QMap<QString, int>{{u"15 laptop kijelző"_s, 1}, {u"16 laptop kijelző"_s, 2}}));
    EXPECT_EQ(io.transcript(),
              QStringList{u"message: Sub-categories that do not exist, with the number of products that would have "
                          u"them:\r15 laptop kijelző: 1\r16 laptop kijelző: 2"_s});

    // The next run has nothing to change, but the products still lack the categories.
    io.clear();
    RecordingObserver::Log again;
    const categories::AssociationOutcome second = run({10}, again);
    EXPECT_TRUE(again.changes.isEmpty());
    EXPECT_EQ(second.missingCategories, outcome.missingCategories);
    EXPECT_EQ(io.transcript(),
              QStringList{u"message: Sub-categories that do not exist, with the number of products that would have "
                          u"them:\r15 laptop kijelző: 1\r16 laptop kijelző: 2"_s});
}

INSTANTIATE_TEST_SUITE_P(Sources, ThemeAssociationTest, ::testing::Values(Source::Loaded, Source::Live),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             return info.param == Source::Loaded ? "Loaded" : "Live";
                         });

} // namespace
