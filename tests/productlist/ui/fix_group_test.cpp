// The FIX menu's stand-alone filter files (and the EXPORT menu's listing workbook): both
// run as long commands, with every other command off until they end.
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "productlist/product_table_model.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_window.h"
#include "shell/app_state.h"
#include "support/scripted_interaction.h"
#include "support/sheet_cells.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;

namespace {

// Notes whether the filter commands could be started again while one asks its question.
class WatchingInteraction : public testing_support::ScriptedInteraction {
public:
    // Called when a running command asks for confirmation; it records whether any site's filter
    // action was enabled at that moment, then answers as scripted.
    bool confirm(const QString& text) override
    {
        // ORing keeps the flag true once any site's action has been seen enabled during any
        // question.
        for (const QString& site : {u"HU"_s, u"SK"_s, u"CZ"_s})
            filtersOpenDuringRun = filtersOpenDuringRun || window->menus().option(u"FIX/Filters/"_s + site)->isEnabled();
        return ScriptedInteraction::confirm(text);
    }

    // Set by the fixture once the window exists; confirm uses it, so no question may come before
    // that.
    MainWindow* window = nullptr;
    bool filtersOpenDuringRun = false;
};

class FixGroupTest : public testing_support::DatabaseSuite<FixGroupTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // An unusable database leaves the suite unseeded instead of loading the fixture file into
        // it.
        if (!db->ok())
            return;
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/filters/fixture.sql"_s)));
        db->addFieldCaptions();
    }
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        shell::appState() = shell::AppState{};
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
        window = std::make_unique<MainWindow>(io);
        window->startUp({}, dir.filePath(u"varnoka"_s));
        // io needs the window before any command runs, and clear() drops what startUp wrote, so
        // each test's transcript holds only its own commands.
        io.window = window.get();
        io.clear();
    }

    QTemporaryDir dir;
    WatchingInteraction io;
    std::unique_ptr<MainWindow> window;
};

TEST_F(FixGroupTest, FiltersMenuWritesTheSitesFilesWhileTheFilterCommandsAreOff)
{
    QAction* sk = window->menus().option(u"FIX/Filters/SK"_s);
    ASSERT_TRUE(sk->isEnabled());
    io.answerConfirm(true);
    sk->trigger();
    // False means every site's filter action was off while SK's question was open; afterwards SK
    // is enabled again.
    EXPECT_FALSE(io.filtersOpenDuringRun);
    EXPECT_TRUE(sk->isEnabled());
    EXPECT_EQ(io.transcript().last(), u"message: Finished: FIXFilters for site: sk"_s);
    // The run writes exactly these four files under export/sk in the temporary directory.
    EXPECT_EQ(QDir(dir.filePath(u"export/sk"_s)).entryList(QDir::Files),
              (QStringList{u"filter_All-in-one PC_AIO.csv"_s, u"filter_Notebook.csv"_s, u"filter_parameters.csv"_s,
                           u"filter_Tablety.csv"_s}));
}

TEST_F(FixGroupTest, ExportViewToExcelWritesTheListing)
{
    const QString path = dir.filePath(u"view.xlsx"_s);
    // The file question is answered with a path inside the temporary directory.
    io.answerFile(path);
    window->menus().option(u"EXPORT/Export View To Excel (SQL -> XLS)"_s)->trigger();
    EXPECT_EQ(io.transcript().last(), u"message: Finished"_s);
    const QMap<QString, testing_support::SheetCell> cells = testing_support::readSheetCells(path);
    const int rows = window->model()->rowCount();
    ASSERT_EQ(rows, 5);
    // Newest first, as the grid lists them.
    EXPECT_EQ(cells.value(u"A6"_s).text, u"5"_s);
    EXPECT_EQ(cells.value(u"B2"_s).text, u"105/Asus"_s);
    EXPECT_EQ(cells.value(u"B6"_s).text, u"101/Lenovo"_s);
    // With five rows listed, nothing may be written to row 7.
    EXPECT_FALSE(cells.contains(u"A7"_s));
}

} // namespace
