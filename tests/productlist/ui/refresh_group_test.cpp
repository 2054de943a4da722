/*
 * Tests the REFRESH group of the Options menu against two products whose nagyraktar values differ.
 * SetUp empties the tables, inserts products 1 and 2 with product numbers and prices, and starts a
 * window from server.conf. refresh() looks an entry up under "REFRESH/". The second test serves a
 * zipped CSV from a scripted HTTP server and points the ATC section of varnoka.ini at it. It then
 * runs REFRESH - All, presses Apply in the report dialog, and checks the report's layout and what
 * reached the database and the disk.
 */
#include <algorithm>

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "import/ui/refresh_report_dialog.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_window.h"
#include "shell/app_state.h"
#include "support/dialog_answer.h"
#include "support/scripted_http_server.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "support/zip_writer.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;

namespace {

class RefreshGroupTest : public testing_support::DatabaseSuite<RefreshGroupTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        shell::appState() = shell::AppState{};
        db->truncate({u"laptop_adatbazis"_s, u"fieldnames"_s, u"a_betu"_s, u"product_raktaron"_s});
        db->addFieldCaptions();
        db->exec(u"INSERT INTO laptop_adatbazis (id, nev, nagyraktar, product_number, uj_netto_darabar) VALUES "
                 u"(1, 'A', 'ATC|3', 'P-1', '100'), (2, 'B', 'HRP|6', 'P-2', '200');"_s);
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
        window = std::make_unique<MainWindow>(io);
        window->startUp({}, dir.filePath(u"varnoka"_s));
        io.clear();
    }
    QAction* refresh(const QString& item) { return window->menus().option(u"REFRESH/"_s + item); }

    QTemporaryDir dir;
    testing_support::ScriptedInteraction io;
    std::unique_ptr<MainWindow> window;
};

TEST_F(RefreshGroupTest, MenusOfferWhatIsBuilt)
{
    // The first four entries must be enabled and the next four disabled. By default ATC starts
    // unchecked and Prices checked.
    for (const QString& item : {u"REFRESH - All"_s, u"ATC"_s, u"REFRESH - Prices"_s, u"REFRESH - Availability"_s})
        EXPECT_TRUE(refresh(item)->isEnabled()) << item.toStdString();
    for (const QString& item : {u"REFRESH - Only Listed"_s, u"AGEM"_s, u"eD'System"_s, u"Asbis"_s})
        EXPECT_FALSE(refresh(item)->isEnabled()) << item.toStdString();
    EXPECT_FALSE(refresh(u"ATC"_s)->isChecked());
    EXPECT_TRUE(refresh(u"REFRESH - Prices"_s)->isChecked());
    QAction* byWarehouse = window->menus().option(u"MODIFY/Exclusions/By Warehouse"_s);
    EXPECT_TRUE(byWarehouse->isEnabled());
    EXPECT_EQ(byWarehouse->toolTip(), u"It excludes all Product from a specific Warehouse for a specific site"_s);
}

TEST_F(RefreshGroupTest, RefreshAll_ShowsTheReportAndAppliesTheTickedChanges)
{
    QTemporaryDir packer;
    // Each CSV line holds a product number followed by two numbers. For P-1 these show up in the
    // report after the old price as 90 and 4.
    testing_support::writeZip(packer.filePath(u"p.zip"_s), {{u"atc.csv"_s, "P-1;90;4\nP-2;150;1\n"}});
    QFile zip(packer.filePath(u"p.zip"_s));
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    testing_support::ScriptedHttpServer server(testing_support::ScriptedHttpServer::Answer::Ok, zip.readAll());
    QFile ini(dir.filePath(u"varnoka.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The ini is written into the same folder as server.conf, and its ATC address is the scripted
    // server's URL.
    ini.write("[ATC]\naddress=" + server.url().toUtf8() + "\n");
    ini.close();

    // ATC is ticked and Prices unticked, so the run reads ATC's list but must not write prices.
    refresh(u"ATC"_s)->setChecked(true);
    refresh(u"REFRESH - Prices"_s)->setChecked(false);
    QString report;
    bool applyOffered = false;
    // Handles the report dialog when it opens: reads its text and whether Apply is enabled, then
    // clicks Apply so the run goes on.
    testing_support::DialogAnswer<import::RefreshReportDialog> answer([&](import::RefreshReportDialog& dialog) {
        report = dialog.text()->toPlainText();
        applyOffered = dialog.applyButton()->isEnabled();
        QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    });
    io.answerConfirm(true);
    refresh(u"REFRESH - All"_s)->trigger();
    // In columns of blanks (tabs do not line up), the products' names beside their numbers.
    const QStringList lines = report.split(u'\n');
    // Returns the first line that begins with the prefix, or an empty string. The two trailing
    // blanks in "1  " keep a line starting with "10" from matching.
    const auto row = [&lines](const QString& start) {
        const auto found = std::find_if(lines.cbegin(), lines.cend(),
                                        [&start](const QString& line) { return line.startsWith(start); });
        return found == lines.cend() ? QString() : *found;
    };
    const QString first = row(u"1  "_s);
    const QString second = row(u"2  "_s);
    // Splitting on runs of two or more blanks yields the columns, while single spaces inside
    // "price 100 -> 90, in stock" stay in one piece.
    const QRegularExpression gap(u" {2,}"_s);
    EXPECT_EQ(first.split(gap), (QStringList{u"1"_s, u"P-1"_s, u"A"_s, u"0"_s, u"100"_s, u"90"_s, u"4"_s,
                                             u"price 100 -> 90, in stock"_s}))
        << report.toStdString();
    EXPECT_EQ(second.split(gap), (QStringList{u"2"_s, u"P-2"_s, u"B"_s, u"0"_s, u"200"_s, u"150"_s, u"1"_s,
                                              u"left as it is: bought from HRP|6"_s}));
    // Equal offsets in both lines prove that the columns are padded to the same width.
    EXPECT_EQ(first.indexOf(u"price"_s), second.indexOf(u"left as it is"_s));
    EXPECT_EQ(first.indexOf(u"100"_s), second.indexOf(u"200"_s));
    EXPECT_FALSE(report.contains(u'\t'));
    EXPECT_TRUE(applyOffered);
    // Product 2 is left as it is, so only product 1 counts as changed and marked.
    EXPECT_EQ(io.transcript().last(), u"message: Finished: 1 products changed and marked \"A\"."_s);
    // Only availability was ticked.
    EXPECT_EQ(db->scalar(u"SELECT uj_netto_darabar FROM laptop_adatbazis WHERE id=1;"_s), u"100"_s);
    // Product 1's price stays 100, but it gets a stock row and an "A" marker; product 2 gets
    // neither.
    EXPECT_EQ(db->rows(u"SELECT prod_rak_product_id FROM product_raktaron;"_s), u"1"_s);
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu;"_s), u"1"_s);
    // The downloaded zip is not kept in the program's folder.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"atc.zip"_s)));
    // Unpacked in a folder of its own, which is gone: no list is left beside the program.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"atc.csv"_s)));
    // The entry is enabled again once the run has ended.
    EXPECT_TRUE(refresh(u"REFRESH - All"_s)->isEnabled());
}

} // namespace
