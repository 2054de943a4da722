#include <optional>

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include "productlist/background_work.h"
#include "shell/background_session.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using productlist::BackgroundWork;
using testing_support::ScriptedInteraction;

namespace {

// The work runs as a user of its own, so the test can shut that user out and drop its
// sessions: the server is away for the work while the test goes on.
class BackgroundWorkTest : public testing_support::DatabaseSuite<BackgroundWorkTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->truncate({u"laptop_adatbazis"_s});
        user.emplace(*db, u"work"_s);
        ASSERT_TRUE(connection.open(user->settings()));
        work.setLimits({{2, 5, 5}, 0});
        QObject::connect(&work, &BackgroundWork::outageChanged, [this](bool away) { outages.append(away); });
        QObject::connect(&work, &BackgroundWork::statusCounted, [this](const productlist::StatusTexts& texts) {
            products.append(texts[0].value_or(u"(kept)"_s));
        });
        QObject::connect(&work, &BackgroundWork::topUpEnded, [this] { ++topUpsEnded; });
    }
    void serverAway() { user->shutOut(); }
    void serverBack() { user->letBackIn(); }
    void everyJobOnce()
    {
        work.statusTick();
        work.stockTick();
        work.topUpTick();
        ASSERT_TRUE(work.waitForTurns(20000));
    }

    std::optional<testing_support::OwnUser> user;
    ScriptedInteraction io;
    shell::Connection connection;
    BackgroundWork work{connection, io};
    QList<bool> outages;
    QStringList products; // panel 1 of every count delivered
    int topUpsEnded = 0;
};

TEST_F(BackgroundWorkTest, ServerAwayIsToldOnceSkipsTheTurnsAndServerBackResumesThem)
{
    work.startTimers();
    everyJobOnce();
    ASSERT_EQ(products, QStringList{u"Termékek: 0db"_s});
    ASSERT_TRUE(outages.isEmpty());
    ASSERT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();

    serverAway();
    for (int turn = 0; turn < 3; ++turn)
        everyJobOnce();
    ASSERT_EQ(io.transcript().size(), 1) << io.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(io.transcript().first().startsWith(u"message: "_s + shell::serverAwayMessage(QString())));
    EXPECT_EQ(outages, QList<bool>{true});
    EXPECT_TRUE(work.isAway());
    EXPECT_EQ(products.size(), 1); // no count while away: the panels keep their texts
    EXPECT_EQ(topUpsEnded, 4);     // every top-up ends, so its panel goes
    EXPECT_TRUE(work.statusTimer()->isActive());
    EXPECT_TRUE(work.stockTimer()->isActive());
    EXPECT_TRUE(work.topUpTimer()->isActive());

    db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES (NULL, 'New');"_s);
    serverBack();
    work.statusTick();
    ASSERT_TRUE(work.waitForTurns(20000));
    EXPECT_EQ(outages, (QList<bool>{true, false}));
    EXPECT_FALSE(work.isAway());
    EXPECT_EQ(products.last(), u"Termékek: 1db"_s);
    work.topUpTick();
    ASSERT_TRUE(work.waitForTurns(20000));
    EXPECT_TRUE(work.lists().list(7).contains(u"New"_s));
    EXPECT_EQ(io.transcript().size(), 1);
}

TEST_F(BackgroundWorkTest, TurnsEndingWhilePausedOrStoppedLeaveTheirTimersStopped)
{
    work.startTimers();
    work.pause();
    work.statusTick();
    ASSERT_TRUE(work.waitForTurns(20000));
    EXPECT_FALSE(work.statusTimer()->isActive());
    EXPECT_FALSE(work.deleteButtonsTimer()->isActive());
    work.resume();
    EXPECT_TRUE(work.statusTimer()->isActive());
    EXPECT_TRUE(work.topUpTimer()->isActive());
    EXPECT_FALSE(work.deleteButtonsTimer()->isActive()); // not before the first export

    work.startDeleteButtonsTimer();
    work.deleteButtonsTimer()->stop();
    work.resume();
    EXPECT_TRUE(work.deleteButtonsTimer()->isActive());

    work.stop();
    work.stockTick();
    ASSERT_TRUE(work.waitForTurns(20000));
    EXPECT_FALSE(work.stockTimer()->isActive());
}

} // namespace
