/*
 * Checks that the main window's background ticks survive the database going away and pick up again
 * when it returns. SetUp creates a database user of its own for each test and writes its settings
 * to server.conf, so the window logs in as that user. serverAway and serverBack shut that user out
 * and let it back in, while db stays connected for the test's own writes. The test connects, runs
 * one round of ticks as a baseline, runs three rounds while the server is away, then lets the user
 * back in and ticks again.
 */
#include <optional>

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "productlist/ui/main_window.h"
#include "productlist/ui/status_bar_side.h"
#include "shell/app_state.h"
#include "shell/background_session.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;
using testing_support::ScriptedInteraction;

namespace {

// The window runs as a user of its own, so the test can shut that user out and
// drop its sessions: the server is away for the window while the test goes on.
class MainWindowOutageTest : public testing_support::DatabaseSuite<MainWindowOutageTest> {
protected:
    // Field captions are added once for the whole suite, not once per test.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        db->addFieldCaptions();
    }

    void SetUp() override
    {
        ASSERT_TRUE(db->ok());
        shell::appState() = shell::AppState{};
        // emplace replaces the previous test's user before its settings are written.
        user.emplace(*db, u"outage"_s);
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), user->settings());
    }
    void serverAway() { user->shutOut(); }
    void serverBack() { user->letBackIn(); }

    std::optional<testing_support::OwnUser> user;
    QTemporaryDir dir;
    ScriptedInteraction io;
};

TEST_F(MainWindowOutageTest, TicksSkipQuietlyTellOnceAndResumeWhenTheServerIsBack)
{
    MainWindow w(io);
    w.background().setLimits({{2, 5, 5}, 0});
    w.startUp({}, dir.filePath(u"varnoka"_s));
    ASSERT_TRUE(w.connection().isConnected());
    const QString connectedCaption = w.windowTitle();
    // One status tick and one stock tick while connected set the baseline: panel 0 has its text
    // and no message has been shown.
    w.background().statusTick();
    w.background().stockTick();
    // waitForTurns waits up to 20000 ms for the queued background work to finish.
    ASSERT_TRUE(w.background().waitForTurns(20000));
    ASSERT_EQ(w.statusBarSide().panel(0)->text(), u"Termékek: 0db"_s);
    ASSERT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();

    serverAway();
    // Three rounds of all three ticks while away must give exactly one message, begun with
    // serverAwayMessage. The caption loses "Connected", panel 0 keeps its last text, and all three
    // timers keep running.
    for (int turn = 0; turn < 3; ++turn) {
        w.background().statusTick();
        w.background().stockTick();
        w.background().topUpTick();
        ASSERT_TRUE(w.background().waitForTurns(20000));
    }
    ASSERT_EQ(io.transcript().size(), 1) << io.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(io.transcript().first().startsWith(u"message: "_s + shell::serverAwayMessage(QString())));
    EXPECT_FALSE(w.windowTitle().contains(u"Connected"_s)) << w.windowTitle().toStdString();
    EXPECT_EQ(w.statusBarSide().panel(0)->text(), u"Termékek: 0db"_s);
    EXPECT_TRUE(w.background().statusTimer()->isActive());
    EXPECT_TRUE(w.background().stockTimer()->isActive());
    EXPECT_TRUE(w.background().topUpTimer()->isActive());

    // Inserted through the test's own connection while the window's user is shut out. Once the
    // user is back, one status tick shows the count, the top-up tick brings "New" into list 7, the
    // caption is restored and no second message appears.
    db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES (NULL, 'New');"_s);
    serverBack();
    w.background().statusTick();
    ASSERT_TRUE(w.background().waitForTurns(20000));
    EXPECT_EQ(w.statusBarSide().panel(0)->text(), u"Termékek: 1db"_s);
    w.background().topUpTick();
    ASSERT_TRUE(w.background().waitForTurns(20000));
    EXPECT_TRUE(w.background().lists().list(7).contains(u"New"_s));
    EXPECT_EQ(w.windowTitle(), connectedCaption);
    EXPECT_EQ(io.transcript().size(), 1);
}

} // namespace
