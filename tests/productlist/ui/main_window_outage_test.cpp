#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "productlist/ui/main_window.h"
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
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        db->addFieldCaptions();
    }

    void SetUp() override
    {
        ASSERT_TRUE(db->ok());
        shell::appState() = shell::AppState{};
        user = u"outage_%1"_s.arg(QCoreApplication::applicationPid());
        db->exec(u"CREATE USER '"_s + user + u"'@'127.0.0.1' IDENTIFIED BY 'outage';"_s);
        db->exec(u"GRANT ALL ON "_s + db->name() + u".* TO '"_s + user + u"'@'127.0.0.1';"_s);
        shell::ConnectionSettings settings = db->settings();
        settings.user = user;
        settings.password = u"outage"_s;
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), settings);
    }
    void TearDown() override { db->exec(u"DROP USER IF EXISTS '"_s + user + u"'@'127.0.0.1';"_s); }

    void serverAway()
    {
        db->exec(u"ALTER USER '"_s + user + u"'@'127.0.0.1' ACCOUNT LOCK;"_s);
        shell::Query q(db->connection());
        ASSERT_TRUE(q.exec(u"SELECT ID FROM information_schema.PROCESSLIST WHERE USER='"_s + user + u"';"_s));
        QStringList sessions;
        while (q.next())
            sessions.append(q.text(0));
        ASSERT_FALSE(sessions.isEmpty());
        for (const QString& id : sessions)
            db->exec(u"KILL "_s + id + u";"_s);
    }
    void serverBack() { db->exec(u"ALTER USER '"_s + user + u"'@'127.0.0.1' ACCOUNT UNLOCK;"_s); }

    QString user;
    QTemporaryDir dir;
    ScriptedInteraction io;
};

TEST_F(MainWindowOutageTest, TicksSkipQuietlyTellOnceAndResumeWhenTheServerIsBack)
{
    MainWindow w(io);
    w.setBackgroundLimits({{2, 5, 5}, 0});
    w.startUp({}, dir.filePath(u"varnoka"_s));
    ASSERT_TRUE(w.connection().isConnected());
    const QString connectedCaption = w.windowTitle();
    w.statusBarTick();
    w.stockTick();
    ASSERT_TRUE(w.waitForBackgroundTurns());
    ASSERT_EQ(w.statusPanel(0)->text(), u"Termékek: 0db"_s);
    ASSERT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();

    serverAway();
    for (int turn = 0; turn < 3; ++turn) {
        w.statusBarTick();
        w.stockTick();
        w.filterUpdateTick();
        ASSERT_TRUE(w.waitForBackgroundTurns());
    }
    ASSERT_EQ(io.transcript().size(), 1) << io.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(io.transcript().first().startsWith(u"message: "_s + shell::serverAwayMessage(QString())));
    EXPECT_FALSE(w.windowTitle().contains(u"Connected"_s)) << w.windowTitle().toStdString();
    EXPECT_EQ(w.statusPanel(0)->text(), u"Termékek: 0db"_s);
    EXPECT_TRUE(w.statusTimer()->isActive());
    EXPECT_TRUE(w.stockTimer()->isActive());
    EXPECT_TRUE(w.filterUpdateTimer()->isActive());

    db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES (NULL, 'New');"_s);
    serverBack();
    w.statusBarTick();
    ASSERT_TRUE(w.waitForBackgroundTurns());
    EXPECT_EQ(w.statusPanel(0)->text(), u"Termékek: 1db"_s);
    w.filterUpdateTick();
    ASSERT_TRUE(w.waitForBackgroundTurns());
    EXPECT_TRUE(w.valueLists().list(7).contains(u"New"_s));
    EXPECT_EQ(w.windowTitle(), connectedCaption);
    EXPECT_EQ(io.transcript().size(), 1);
}

} // namespace
