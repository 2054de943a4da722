/*
 * Tests the exclusion manager, which lists exclusion_warehouse rows joined to warehouse names and
 * filters them by site and manufacturer. It creates, edits and deletes rows through an editor
 * callback and through confirmations from a ScriptedInteraction. The fixture reseeds three tables
 * before each test, loads the manufacturer list and the listing, and keeps ModelChecks on the
 * manager's model. A second suite runs the exclusions list command and checks its tab-separated
 * output and its site argument check.
 */
#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/model_checks.h"
#include "support/qt_printers.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "tools/exclusion_manager.h"
#include "tools/exclusion_sql.h"

using namespace Qt::StringLiterals;
using tools::ExclusionChoices;
using tools::ExclusionManager;
using tools::ExclusionRecord;

namespace {

// Warehouses get ids 3 and 1 with secret values in their last column. Exclusion 4 points at
// warehouse 9, which has no row, to exercise an unmatched join. The doubled quote stores a
// manufacturer name containing an apostrophe.
void seed(testing_support::TestDatabase& db)
{
    db.truncate({u"nagyraktarak"_s, u"laptop_adatbazis"_s, u"exclusion_warehouse"_s});
    db.exec(u"INSERT INTO nagyraktarak VALUES (3, 'ATC', 'shop', 'secret-3'), (1, 'agem.sk', 'shop', 'secret-1');"_s);
    db.exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto) VALUES "
            u"(1, 'S1', 'Lenovo'), (2, 'S2', 'HP'), (3, 'S3', 'Lenovo'), (4, 'S4', 'O''Neil');"_s);
    db.exec(u"INSERT INTO exclusion_warehouse VALUES (1, 3, 'SK', 'Lenovo'), (2, 1, 'HU', 'HP'), "
            u"(3, 3, 'SK', 'HP'), (4, 9, 'CZ', 'O''Neil');"_s);
}

class ExclusionManagerTest : public testing_support::DatabaseSuite<ExclusionManagerTest> {
protected:
    void SetUp() override
    {
        // Runs the suite's own setup first, then reseeds, so every test starts from the same four
        // exclusions.
        DatabaseSuite::SetUp();
        seed(*db);
        // The manufacturer entries are filled first, and the listing load must succeed or the test
        // stops.
        manager.loadManufacturers();
        ASSERT_TRUE(manager.load());
    }
    QStringList listed()
    {
        QStringList rows;
        // Each row is flattened to id/warehouse id/site/manufacturer/warehouse name.
        for (const tools::ExclusionRow& r : manager.model().rows())
            rows.append(QStringList{r.id, r.warehouseId, r.site, r.manufacturer, r.warehouseName}.join(u'/'));
        return rows;
    }
    QString table()
    {
        // The expected strings show that rows() joins columns with | and rows with ;.
        return db->rows(u"SELECT ex_wh_id, ex_wh_wh_id, ex_wh_site, ex_wh_manufacturer FROM exclusion_warehouse ORDER BY ex_wh_id;"_s);
    }
    testing_support::ScriptedInteraction io;
    // Members initialise in declaration order, so io exists before manager takes it, and manager
    // exists before checks watches its model.
    ExclusionManager manager{db->connection(), io};
    testing_support::ModelChecks checks{&manager.model()};
};

TEST_F(ExclusionManagerTest, Listing_FilteredBySiteAndManufacturer_WithoutTheWarehousePasswords)
{
    // ALL comes first, then the manufacturers in the order of the seeded laptop rows, with the
    // apostrophe intact.
    EXPECT_EQ(manager.manufacturerEntries(), (QStringList{u"ALL"_s, u"Lenovo"_s, u"HP"_s, u"O'Neil"_s}));
    // Exclusion 4 has no matching warehouse, so its name is empty but the row is still listed.
    EXPECT_EQ(listed(), (QStringList{u"1/3/SK/Lenovo/ATC"_s, u"2/1/HU/HP/agem.sk"_s, u"3/3/SK/HP/ATC"_s,
                                     u"4/9/CZ/O'Neil/"_s}));
    // No cell of the model may hold a warehouse password.
    for (int row = 0; row < manager.model().rowCount(); ++row) {
        for (int column = 0; column < manager.model().columnCount(); ++column)
            EXPECT_FALSE(manager.model().index(row, column).data().toString().contains(u"secret"_s));
    }
    const struct {
        const char* site;
        const char* manufacturer;
        QStringList ids;
    } cases[] = {{"SK", "ALL", {u"1"_s, u"3"_s}},
                 {"ALL", "HP", {u"2"_s, u"3"_s}},
                 {"SK", "HP", {u"3"_s}},
                 {"CZ", "O'Neil", {u"4"_s}},
                 {"HU", "Lenovo", {}}};
    // Each case sets the filter and reloads. After a load the current row is 0, or -1 when nothing
    // matched.
    for (const auto& c : cases) {
        manager.setFilter(QString::fromUtf8(c.site), QString::fromUtf8(c.manufacturer));
        ASSERT_TRUE(manager.load());
        QStringList ids;
        for (const tools::ExclusionRow& r : manager.model().rows())
            ids.append(r.id);
        EXPECT_EQ(ids, c.ids) << c.site << " " << c.manufacturer;
        EXPECT_EQ(manager.currentRow(), c.ids.isEmpty() ? -1 : 0);
    }
    const QString statement = tools::exclusion_sql::selectExclusions(u"SK"_s, u"ALL"_s);
    // The generated statement for SK with ALL filters only on site and orders by ascending id.
    EXPECT_TRUE(statement.endsWith(u"ON a.ex_wh_wh_id=b.id WHERE ex_wh_site='SK' ORDER BY ex_wh_id ASC;"_s));
    // The warehouse's password never leaves the server.
    EXPECT_FALSE(statement.contains(u"jelszo"_s) || statement.contains(u"*"_s)) << statement.toStdString();
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(ExclusionManagerTest, NewAndEdit_OfferTheChoicesAndWriteWhatWasChosen)
{
    std::optional<ExclusionRecord> seen;
    ExclusionChoices offered;
    bool editing = true;
    // Builds an editor callback that records the initial record, the choices and the edit flag it
    // was given, then returns reply as if saved.
    const auto answer = [&](ExclusionRecord reply) {
        return [&, reply](const ExclusionRecord& initial, const ExclusionChoices& choices, bool edit) {
            seen = initial;
            offered = choices;
            editing = edit;
            return std::optional<ExclusionRecord>(reply);
        };
    };
    // A new record opens the editor with edit false, and each default is the first entry of its
    // choice list.
    manager.newRecord(answer({u"ATC|3"_s, u"CZ"_s, u"HP"_s}));
    EXPECT_FALSE(editing);
    // Warehouses are offered as name|id, and sites as the fixed HU, SK, CZ list.
    EXPECT_EQ(offered.warehouses, (QStringList{u"agem.sk|1"_s, u"ATC|3"_s}));
    EXPECT_EQ(offered.sites, (QStringList{u"HU"_s, u"SK"_s, u"CZ"_s}));
    EXPECT_EQ(offered.manufacturers, (QStringList{u"Lenovo"_s, u"HP"_s, u"O'Neil"_s}));
    EXPECT_EQ(seen->warehouse, u"agem.sk|1"_s);
    EXPECT_EQ(seen->site, u"HU"_s);
    EXPECT_EQ(seen->manufacturer, u"Lenovo"_s);
    // The saved record makes five rows.
    EXPECT_EQ(manager.model().rowCount(), 5);

    // Row 1 is exclusion 2; the editor starts from its stored values, and the save overwrites
    // warehouse, site and manufacturer.
    manager.setCurrentRow(1);
    manager.editRecord(answer({u"ATC|3"_s, u"SK"_s, u"O'Neil"_s}));
    EXPECT_TRUE(editing);
    EXPECT_EQ(seen->warehouse, u"agem.sk|1"_s);
    EXPECT_EQ(seen->site, u"HU"_s);
    EXPECT_EQ(seen->manufacturer, u"HP"_s);
    // Exclusion 2 now has warehouse 3, SK and the new manufacturer, and the new record got id 5.
    EXPECT_EQ(table(), u"1|3|SK|Lenovo;2|3|SK|O'Neil;3|3|SK|HP;4|9|CZ|O'Neil;5|3|CZ|HP"_s);

    // Closed without saving: nothing changes.
    manager.newRecord([](const ExclusionRecord&, const ExclusionChoices&, bool) { return std::nullopt; });
    // A nullopt reply stores nothing.
    EXPECT_EQ(manager.model().rowCount(), 5);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(ExclusionManagerTest, Guards_NoRowsOrNoCurrentRow)
{
    // Fails the test if any guard lets the editor open.
    const auto noEditor = [](const ExclusionRecord&, const ExclusionChoices&, bool) {
        ADD_FAILURE() << "no dialog expected";
        return std::optional<ExclusionRecord>();
    };
    // With no current row, edit and delete report no selection. After a filter that matches
    // nothing, edit, delete and delete-all each report an empty listing in their own wording.
    manager.setCurrentRow(-1);
    manager.editRecord(noEditor);
    manager.deleteRecord();
    manager.setFilter(u"HU"_s, u"Lenovo"_s);
    manager.load();
    manager.editRecord(noEditor);
    manager.deleteRecord();
    manager.deleteAll();
    EXPECT_EQ(io.transcript(), (QStringList{u"message: No record is selected"_s, u"message: No record is selected"_s,
                                            u"message: No records is the database"_s,
                                            u"message: No records is database"_s, u"message: No records in database"_s}));
    // No guard deleted anything.
    EXPECT_EQ(db->count(u"exclusion_warehouse"_s), 4);
}

TEST_F(ExclusionManagerTest, DeleteAndDeleteAll_AskFirst_AndKeysAreNotHandedOutAgain)
{
    // Row 2 is exclusion 3; the refused first attempt keeps it.
    manager.setCurrentRow(2);
    io.answerConfirm(false);
    manager.deleteRecord();
    EXPECT_EQ(db->count(u"exclusion_warehouse"_s), 4);
    io.answerConfirm(true);
    manager.deleteRecord();
    EXPECT_EQ(db->count(u"exclusion_warehouse"_s, u"ex_wh_id='3'"_s), 0);
    EXPECT_EQ(manager.model().rowCount(), 3);

    io.answerConfirm(true);
    manager.deleteAll();
    EXPECT_EQ(db->count(u"exclusion_warehouse"_s), 0);
    EXPECT_EQ(manager.model().rowCount(), 0);
    // Each delete click asks the question, whether it is refused or not, and delete-all asks a
    // different one.
    EXPECT_EQ(io.destructiveQuestions(), (QStringList{u"Do you really want to delete the selected records?"_s,
                                                      u"Do you really want to delete the selected records?"_s,
                                                      u"Do you really want to empty the database?"_s}));
    manager.newRecord([](const ExclusionRecord&, const ExclusionChoices&, bool) {
        return std::optional<ExclusionRecord>(ExclusionRecord{u"ATC|3"_s, u"HU"_s, u"HP"_s});
    });
    // After the table is emptied, the next id is 5, not 1, so removed keys are not handed out
    // again.
    EXPECT_EQ(table(), u"5|3|HU|HP"_s);
}

class ExclusionsCommandTest : public testing_support::CommandSuite<ExclusionsCommandTest> {};

TEST_F(ExclusionsCommandTest, List_FiltersAsTheWindowDoes)
{
    seed(*db);
    // The site is given in lower case and still matches SK.
    testing_support::CliRun run = this->run({u"exclusions"_s, u"list"_s, u"--site"_s, u"sk"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"ex_wh_id\tsite\tmanufacturer\twarehouse id\twarehouse\n1\tSK\tLenovo\t3\tATC\n3\tSK\tHP\t3\tATC\n"_s);
    run = this->run({u"exclusions"_s, u"list"_s, u"--manufacturer"_s, u"O'Neil"_s});
    // Warehouse 9 has no name, so the last field is empty.
    EXPECT_EQ(run.out, u"ex_wh_id\tsite\tmanufacturer\twarehouse id\twarehouse\n4\tCZ\tO'Neil\t9\t\n"_s);
    run = this->run({u"exclusions"_s, u"list"_s, u"--site"_s, u"DE"_s});
    // An unknown site exits with code 1 and the error names the allowed values.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"--site is HU, SK, CZ or ALL"_s)) << run.err.toStdString();
}

} // namespace
