/*
 * Exercises BackgroundWork, which runs three timed jobs on the server (status counts, stock, and
 * list top-up) and reports through signals. The work uses a database user of its own, which the
 * test can shut out and let back in. SetUp wires the signals into lists the tests read, and each
 * test triggers turns with the tick methods and then waits for them to end. Covered are reporting
 * an outage once and resuming after it, stretching the status interval after a slow turn, and
 * timers staying stopped when turns end during a pause or stop.
 */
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
        // Panel 0 is recorded for each delivery, with (kept) when that panel has no new text.
        QObject::connect(&work, &BackgroundWork::statusCounted, [this](const productlist::StatusTexts& texts) {
            products.append(texts[0].value_or(u"(kept)"_s));
            lastTexts = texts;
        });
        QObject::connect(&work, &BackgroundWork::topUpEnded, [this] { ++topUpsEnded; });
    }
    void serverAway() { user->shutOut(); }
    void serverBack() { user->letBackIn(); }
    // Starts one turn of each job and waits up to 20 seconds for all of them to end.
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
    productlist::StatusTexts lastTexts;
    int topUpsEnded = 0;
};

TEST_F(BackgroundWorkTest, ServerAwayIsToldOnceSkipsTheTurnsAndServerBackResumesThem)
{
    work.startTimers();
    everyJobOnce();
    // The table was truncated in SetUp, so the first count is 0.
    ASSERT_EQ(products, QStringList{u"Termékek: 0db"_s});
    // Both halves of the counts arrive in one delivery.
    EXPECT_TRUE(lastTexts[8].value_or(QString()).startsWith(u"Raktáron: "_s));
    EXPECT_TRUE(lastTexts[9].value_or(QString()).startsWith(u"A betû: "_s));
    ASSERT_TRUE(outages.isEmpty());
    ASSERT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();

    serverAway();
    // Three rounds while shut out still give a single message, and the outage signal fires only
    // once.
    for (int turn = 0; turn < 3; ++turn)
        everyJobOnce();
    ASSERT_EQ(io.transcript().size(), 1) << io.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(io.transcript().first().startsWith(u"message: "_s + shell::serverAwayMessage(QString())));
    EXPECT_EQ(outages, QList<bool>{true});
    EXPECT_TRUE(work.isAway());
    EXPECT_EQ(products.size(), 1); // no count while away: the panels keep their texts
    EXPECT_EQ(topUpsEnded, 4);     // every top-up ends, so its panel goes
    // The outage does not stop any of the three timers.
    EXPECT_TRUE(work.statusTimer()->isActive());
    EXPECT_TRUE(work.stockTimer()->isActive());
    EXPECT_TRUE(work.topUpTimer()->isActive());

    // The row is added through the test's own connection, which was never shut out, so the next
    // count must see it.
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
    // Coming back clears the outage without adding a message.
    EXPECT_EQ(io.transcript().size(), 1);
}

TEST(TurnWaitTest, ATurnLongerThanATenthOfTheIntervalPutsTheNextOffInProportion)
{
    const struct {
        int interval;
        qint64 turn;
        int wait;
    } cases[] = {{2000, 0, 2000}, {2000, 200, 2000}, {2000, 201, 2010}, {2000, 1500, 15000}, {15000, 3000, 30000}};
    for (const auto& c : cases) {
        EXPECT_EQ(productlist::nextTurnWait(c.interval, c.turn), c.wait) << c.turn;
        EXPECT_EQ(productlist::slowTurnHint(u"Status counts"_s, c.interval, c.turn).isEmpty(), c.wait == c.interval);
    }
    EXPECT_EQ(productlist::slowTurnHint(u"Status counts"_s, 2000, 1500),
              u"Status counts took 1.5 s on the server: refreshed every 15.0 s instead of 2.0 s."_s);
}

TEST_F(BackgroundWorkTest, ASlowStatusTurnBacksOffAndSaysSoInTheHint)
{
    QStringList hints;
    QObject::connect(&work, &BackgroundWork::turnHint, [&](const QString& hint) { hints.append(hint); });
    work.startTimers();
    // The counts wait for the table while the test holds it.
    db->exec(u"LOCK TABLES laptop_adatbazis WRITE;"_s);
    work.statusTick();
    // The unlock is queued on the event loop, so it fires only while waitForTurns processes
    // events. That lets the held turn end after about 600 ms.
    QTimer::singleShot(600, [this] { db->exec(u"UNLOCK TABLES;"_s); });
    ASSERT_TRUE(work.waitForTurns(20000));
    EXPECT_GE(work.statusTimer()->interval(), 3000); // ten times the wait for the table, at least part of it
    EXPECT_TRUE(work.statusTimer()->isActive());
    ASSERT_EQ(hints.size(), 1);
    EXPECT_TRUE(hints.first().startsWith(u"Status counts took "_s)) << hints.first().toStdString();

    work.statusTick(); // a quick turn: the interval and an empty hint again
    ASSERT_TRUE(work.waitForTurns(20000));
    EXPECT_EQ(work.statusTimer()->interval(), 2000);
    EXPECT_EQ(hints, (QStringList{hints.first(), QString()}));
}

TEST_F(BackgroundWorkTest, TurnsEndingWhilePausedOrStoppedLeaveTheirTimersStopped)
{
    work.startTimers();
    // The work is paused before the turn, so when the turn ends its timer is not restarted.
    work.pause();
    work.statusTick();
    ASSERT_TRUE(work.waitForTurns(20000));
    EXPECT_FALSE(work.statusTimer()->isActive());
    EXPECT_FALSE(work.deleteButtonsTimer()->isActive());
    work.resume();
    EXPECT_TRUE(work.statusTimer()->isActive());
    EXPECT_TRUE(work.topUpTimer()->isActive());
    EXPECT_FALSE(work.deleteButtonsTimer()->isActive()); // not before the first export

    // Once it has been started, the delete-buttons timer is restarted by resume even after it was
    // stopped.
    work.startDeleteButtonsTimer();
    work.deleteButtonsTimer()->stop();
    work.resume();
    EXPECT_TRUE(work.deleteButtonsTimer()->isActive());

    // After stop, a turn that ends leaves its timer stopped as well.
    work.stop();
    work.stockTick();
    ASSERT_TRUE(work.waitForTurns(20000));
    EXPECT_FALSE(work.stockTimer()->isActive());
}

} // namespace
