/*
 * Tests how the main product window starts up and lays itself out. MainWindowStartUpTest writes a
 * server.conf into a temporary directory and gives startUp a path in that directory as the
 * executable's location. Each test therefore controls the settings read at start: good ones, a
 * sixth line, a refused port, a non-numeric port or loose file permissions. Each test resets the
 * application state, then checks the caption, the connection, the recorded messages and what
 * startUp left in the database or status bar. The layout test needs no database and checks object
 * names, size and status panels.
 */
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include "editing/temporary_ids.h"
#include "productlist/ui/main_window.h"
#include "productlist/ui/status_bar_side.h"
#include "shell/app_state.h"
#include "shell/sql_text.h"
#include "shell/version.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;
using testing_support::TestDatabase;

namespace {

class MainWindowStartUpTest : public testing_support::DatabaseSuite<MainWindowStartUpTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        db->addFieldCaptions();
    }
    void SetUp() override
    {
        // Only checks that the shared database is reachable; no per-test table reset happens here,
        // so a test removes the rows it keeps, as the temporary-id test does at its end.
        ASSERT_TRUE(db->ok());
        shell::appState() = shell::AppState{};
    }

    // Truncates and rewrites server.conf, so a later call in the same test replaces the earlier
    // text.
    void writeConf(const QByteArray& text)
    {
        QFile f(dir.filePath(u"server.conf"_s));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    // Copies the suite's real settings and changes only port and database, keeping server, user
    // and password valid.
    QByteArray conf(int port, const QString& database) const
    {
        shell::ConnectionSettings s = db->settings();
        s.port = port;
        s.database = database;
        return testing_support::serverConfText(s);
    }
    // startUp derives the application path from this; the first test expects dir's path with a
    // trailing slash.
    QString executable() const { return dir.filePath(u"varnoka"_s); }

    QTemporaryDir dir;
    ScriptedInteraction io;
};

TEST_F(MainWindowStartUpTest, ConnectsAndShowsServerDatabaseAndVersionInTheCaption)
{
    // server.conf names a database called other, but the -override_db= argument wins, and the
    // caption shows the test database's name.
    writeConf(conf(db->settings().port, u"other"_s));
    productlist::MainWindow window(io);
    window.startUp({u"-override_db="_s + db->name()}, executable());

    EXPECT_TRUE(window.connection().isConnected());
    EXPECT_EQ(window.windowTitle(), u"Varnoka - Connected: (Server: "_s + db->settings().server + u" | DB: "_s
                                        + db->name() + u") - Software Version: "_s + shell::FileVersion());
    EXPECT_TRUE(shell::FileVersion().contains(QRegularExpression(u"^v\\d+\\.\\d+\\.\\d+ build \\d+$"_s)));
    EXPECT_EQ(shell::appState().applicationpath, dir.path() + u'/');
    // Only the sign of unique_id is fixed after start: it is negative.
    EXPECT_LT(shell::appState().unique_id, 0);
    EXPECT_TRUE(shell::appState().do_parameter_convert);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

// The program stopped while a new product's window was open: its rows go at the next start.
TEST_F(MainWindowStartUpTest, StartUpRemovesWhatUnsavedProductsLeftAndSaysHowMany)
{
    writeConf(conf(db->settings().port, db->name()));
    // Registers temporary id 900 for this machine; rows under product id -900 belong to a product
    // that was never saved.
    db->exec(u"INSERT INTO temporary_ids (tmp_id, tmp_machine) VALUES (900, "_s + shell::sqlQuote(editing::thisMachine())
             + u");"_s);
    // One module row under -900 and one under product 5: only the first goes, and with the
    // parameter row that makes the reported 2.
    db->exec(u"INSERT INTO modules_hu VALUES (NULL, 'top', 'c', 1, 't', 0, -900), (NULL, 'top', 'c', 1, 't', 0, 5);"_s);
    db->exec(u"INSERT INTO parameters VALUES (NULL, -900, 0, 'k', 'v');"_s);
    productlist::MainWindow window(io);
    window.startUp({}, executable());
    EXPECT_EQ(io.transcript(),
              QStringList{u"message: Rows that new products never saved had left under temporary ids were removed: 2."_s});
    EXPECT_EQ(db->rows(u"SELECT mod_product_id FROM modules_hu;"_s), u"5"_s);
    // The temporary_ids entry is removed as well, though it is not part of the reported count of
    // 2.
    EXPECT_EQ(db->count(u"parameters"_s) + db->count(u"temporary_ids"_s), 0);
    // Removes the kept row so later tests in the suite start with an empty modules_hu.
    db->exec(u"DELETE FROM modules_hu;"_s);
}

// A password others can read is said in the status bar, where it stays; the start asks
// nothing and goes on as ever.
TEST_F(MainWindowStartUpTest, APasswordOthersCanReadIsToldInTheStatusBar)
{
    const QString path = dir.filePath(u"server.conf"_s);
    // Both cases run in one test: the panel must be absent when only the owner can read the file
    // and present when group and others can.
    for (const bool othersRead : {false, true}) {
        SCOPED_TRACE(othersRead ? "others read it" : "the owner's only");
        writeConf(conf(db->settings().port, db->name()));
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (othersRead)
            permissions |= QFileDevice::ReadGroup | QFileDevice::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
        io.clear();
        productlist::MainWindow window(io);
        window.startUp({}, executable());

        EXPECT_TRUE(window.connection().isConnected());
        EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
        const QLabel* panel = window.statusBar()->findChild<QLabel*>(u"statusPanelServerConf"_s);
        // The panel is created only in the readable-by-others case, so its presence is itself the
        // check.
        ASSERT_EQ(panel != nullptr, othersRead);
        if (panel) {
            EXPECT_EQ(panel->text(), path + u" holds the database password and can be read by other users "
                                            u"(make it private: chmod 600)"_s);
            EXPECT_EQ(panel->toolTip(), panel->text());
        }
    }
}

TEST_F(MainWindowStartUpTest, UnusableConfigSaysWhichLineAndTheCaptionSaysNotConnected)
{
    writeConf(conf(db->settings().port, db->name()) + "\n"); // a sixth, empty line
    productlist::MainWindow window(io);
    window.startUp({}, executable());

    EXPECT_FALSE(window.connection().isConnected());
    EXPECT_EQ(window.windowTitle(), u"Varnoka - Not connected - Software Version: "_s + shell::FileVersion());
    EXPECT_EQ(io.transcript(),
              QStringList{u"message: server.conf has 6 lines: line 6 and after are too many (it needs exactly "
                          u"five lines: server, port, user, password, database)"_s});
    // A config error still counts as a completed start-up, unlike the refused connection below.
    EXPECT_TRUE(window.startUpCompleted());
}

TEST_F(MainWindowStartUpTest, RefusedConnectionShowsTheErrorAndStopsStartUp)
{
    // Port 1 is expected to refuse the connection; the caption then stays the bare program name
    // and startUpCompleted is false.
    writeConf(conf(1, db->name()));
    productlist::MainWindow window(io);
    window.startUp({}, executable());

    EXPECT_FALSE(window.connection().isConnected());
    EXPECT_EQ(window.windowTitle(), u"Varnoka"_s);
    ASSERT_EQ(io.transcript().size(), 1);
    EXPECT_TRUE(io.transcript().first().startsWith(u"message: Can't connect"_s)) << io.transcript().first().toStdString();
    EXPECT_FALSE(window.startUpCompleted());
    // do_parameter_convert stays false when start-up stops early, whereas the successful start
    // above sets it.
    EXPECT_FALSE(shell::appState().do_parameter_convert);
}

TEST_F(MainWindowStartUpTest, BadPortLineIsReportedAsAConversionError)
{
    // Five lines with the word port where the number belongs; the message quotes that text as the
    // invalid integer.
    writeConf("127.0.0.1\nport\nu\np\nd\n");
    productlist::MainWindow window(io);
    window.startUp({}, executable());
    EXPECT_EQ(io.transcript(), QStringList{u"message: 'port' is not a valid integer value"_s});
    EXPECT_EQ(window.windowTitle(), u"Varnoka"_s);
}

TEST(MainWindowLayoutTest, HasItsAreasAndElevenStatusPanels)
{
    ScriptedInteraction io;
    productlist::MainWindow window(io);
    EXPECT_EQ(window.objectName(), u"TForm2"_s);
    EXPECT_EQ(window.size(), QSize(1167, 620));
    EXPECT_NE(window.findChild<QToolBar*>(u"toolBar"_s), nullptr);
    EXPECT_NE(window.findChild<QTableView*>(u"productGrid"_s), nullptr);
    EXPECT_NE(window.findChild<QWidget*>(u"bottomPanel"_s), nullptr);
    // panelCount panels, the first at least 100 pixels wide and the rest 50; the status bar holds
    // 11 labels in all.
    for (int i = 0; i < productlist::StatusBarSide::panelCount; ++i)
        EXPECT_EQ(window.statusBarSide().panel(i)->minimumWidth(), i == 0 ? 100 : 50);
    EXPECT_EQ(window.statusBar()->findChildren<QLabel*>().size(), 11);
}

} // namespace
