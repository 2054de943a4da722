/*
 * Checks the exclusion-by-warehouse window against a small database. SetUp empties and refills the
 * warehouse, product and exclusion tables before each test. Each test then builds the window on
 * that connection and a scripted interaction. The callback given to DialogAnswer before a button
 * click receives the record dialog that the click opens, sets its combo boxes and presses save.
 * The test then checks the row in exclusion_warehouse and the grid. The scripted interaction's
 * transcript stays empty when the window shows no message.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "support/dialog_answer.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "tools/ui/exclusion_manager_window.h"
#include "tools/ui/exclusion_record_dialog.h"

using namespace Qt::StringLiterals;
using tools::ExclusionManagerWindow;
using tools::ExclusionRecordDialog;

namespace {

// Collects a combo box's item texts in list order, so a whole list can be compared in one
// expectation; an empty box gives an empty list.
QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

class ExclusionManagerWindowTest : public testing_support::DatabaseSuite<ExclusionManagerWindowTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // Truncating first means every row count and id the tests see comes only from the inserts
        // below, not from an earlier test.
        db->truncate({u"nagyraktarak"_s, u"laptop_adatbazis"_s, u"exclusion_warehouse"_s});
        db->exec(u"INSERT INTO nagyraktarak VALUES (1, 'agem.sk', 'shop', 'secret'), (3, 'ATC', 'shop', 'secret');"_s);
        db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto) VALUES (1, 'S1', 'Lenovo'), (2, 'S2', 'HP');"_s);
        // Exclusion 1 links warehouse 3 to site SK and exclusion 2 links warehouse 1 to HU; the
        // edit test relies on grid row 1 being exclusion 2.
        db->exec(u"INSERT INTO exclusion_warehouse VALUES (1, 3, 'SK', 'Lenovo'), (2, 1, 'HU', 'HP');"_s);
    }
    // Collects what the window would show as "message: ..." lines in transcript(), which the tests
    // compare instead of answering real boxes.
    testing_support::ScriptedInteraction io;
};

TEST_F(ExclusionManagerWindowTest, ShowsTheFilteredExclusionsAndAddsOne)
{
    ExclusionManagerWindow window(db->connection(), io);
    ASSERT_TRUE(window.isConnected());
    EXPECT_EQ(window.objectName(), u"TForm38"_s);
    EXPECT_EQ(window.windowTitle(), u"Exclusion Manager : By Warehouse"_s);
    // The site list holds CZ although no seeded exclusion uses it, so the site choices do not come
    // from exclusion_warehouse rows.
    EXPECT_EQ(items(window.siteBox()), (QStringList{u"ALL"_s, u"HU"_s, u"SK"_s, u"CZ"_s}));
    EXPECT_EQ(items(window.manufacturerBox()), (QStringList{u"ALL"_s, u"Lenovo"_s, u"HP"_s}));
    QStringList visible;
    // The model holds hidden columns too, so every column is walked and only those not hidden are
    // kept for the header comparison.
    for (int column = 0; column < window.grid()->model()->columnCount(); ++column) {
        if (!window.grid()->isColumnHidden(column))
            visible.append(window.grid()->model()->headerData(column, Qt::Horizontal).toString());
    }
    EXPECT_EQ(visible, (QStringList{u"SITE"_s, u"MANUFACTURER"_s, u"NAGYRAKTAR MEGNEVEZES"_s}));
    EXPECT_EQ(window.grid()->model()->rowCount(), 2);

    // Changing the site box filters the grid at once, with no button press; only exclusion 1, for
    // warehouse 3, is left.
    window.siteBox()->setCurrentText(u"SK"_s);
    ASSERT_EQ(window.grid()->model()->rowCount(), 1);
    EXPECT_EQ(window.grid()->model()->index(0, 5).data().toString(), u"ATC"_s);

    QString caption;
    QStringList warehouses;
    // The click returns only after the dialog is answered, so the lambda stores what it sees in
    // captured locals that are checked after the click.
    testing_support::DialogAnswer<ExclusionRecordDialog> answer([&](ExclusionRecordDialog& dialog) {
        caption = dialog.windowTitle();
        warehouses = items(dialog.warehouseBox());
        EXPECT_EQ(dialog.objectName(), u"TForm39"_s);
        // Warehouse entries read as name|id, so choosing by text selects warehouse 3.
        dialog.warehouseBox()->setCurrentText(u"ATC|3"_s);
        dialog.manufacturerBox()->setCurrentText(u"HP"_s);
        dialog.siteBox()->setCurrentText(u"SK"_s);
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    });
    // The SK filter is still set, so after the add the grid holds 2 rows: exclusion 1 plus the new
    // SK row.
    QTest::mouseClick(window.newButton(), Qt::LeftButton);
    EXPECT_EQ(caption, u"Record Details [add]"_s);
    EXPECT_EQ(warehouses, (QStringList{u"agem.sk|1"_s, u"ATC|3"_s}));
    // The new row gets id 3, after the two seeded exclusions, with warehouse 3, site SK and the
    // second manufacturer.
    EXPECT_EQ(db->rows(u"SELECT ex_wh_wh_id, ex_wh_site, ex_wh_manufacturer FROM exclusion_warehouse WHERE ex_wh_id=3;"_s),
              u"3|SK|HP"_s);
    EXPECT_EQ(window.grid()->model()->rowCount(), 2);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(ExclusionManagerWindowTest, EditOpensOnTheCurrentRow)
{
    ExclusionManagerWindow window(db->connection(), io);
    // Row 1 is exclusion 2 (warehouse 1, HU), and the dialog opens preloaded with that row's
    // values.
    window.grid()->selectRow(1);
    QString caption;
    testing_support::DialogAnswer<ExclusionRecordDialog> answer([&](ExclusionRecordDialog& dialog) {
        caption = dialog.windowTitle();
        EXPECT_EQ(dialog.warehouseBox()->currentText(), u"agem.sk|1"_s);
        EXPECT_EQ(dialog.siteBox()->currentText(), u"HU"_s);
        EXPECT_EQ(dialog.manufacturerBox()->currentText(), u"HP"_s);
        dialog.siteBox()->setCurrentText(u"CZ"_s);
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    });
    QTest::mouseClick(window.editButton(), Qt::LeftButton);
    EXPECT_EQ(caption, u"Record Details [edit]"_s);
    // Saving in edit mode updates exclusion 2 in place rather than adding a row.
    EXPECT_EQ(db->scalar(u"SELECT ex_wh_site FROM exclusion_warehouse WHERE ex_wh_id=2;"_s), u"CZ"_s);
}

} // namespace
