#include <atomic>
#include <iostream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <QUuid>

#include "model/marker_sql.h"
#include "model/sql_script.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/row_batches.h"
#include "shell/transaction.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using Step = shell::RowBatches::Step;

namespace {

// The three nodes of the Galera cluster scripts/test starts when galera-4 is there:
// VARNOKA_CLUSTER_PORTS (three SQL ports), VARNOKA_CLUSTER_USER, VARNOKA_CLUSTER_PASSWORD.
class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QStringList ports = qEnvironmentVariable("VARNOKA_CLUSTER_PORTS").split(u',', Qt::SkipEmptyParts);
        if (ports.size() != 3)
            GTEST_SKIP() << "no cluster: VARNOKA_CLUSTER_PORTS names no three nodes (scripts/test starts one "
                            "where galera-4 is installed)";
        m_name = u"varnoka_cluster_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
        for (const QString& port : ports) {
            shell::ConnectionSettings s;
            s.server = u"127.0.0.1"_s;
            s.port = port.toInt();
            s.user = qEnvironmentVariable("VARNOKA_CLUSTER_USER");
            s.password = qEnvironmentVariable("VARNOKA_CLUSTER_PASSWORD");
            m_nodes.append(s);
        }
        admin = std::make_unique<shell::Connection>();
        ASSERT_TRUE(admin->open(m_nodes.at(0))) << admin->errorText().toStdString();
        shell::Query q(*admin);
        ASSERT_TRUE(q.exec(u"CREATE DATABASE "_s + m_name + u";"_s)) << q.errorText().toStdString();
        for (shell::ConnectionSettings& s : m_nodes)
            s.database = m_name;
        for (int n = 0; n < 3; ++n) {
            nodes[n] = std::make_unique<shell::Connection>();
            // Another node may apply the new database a moment later.
            for (int i = 0; i < 50 && !nodes[n]->open(m_nodes.at(n)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_TRUE(nodes[n]->isConnected()) << nodes[n]->errorText().toStdString();
            // The test's own statements see what every node committed before them.
            shell::Query wait(*nodes[n]);
            ASSERT_TRUE(wait.exec(u"SET SESSION wsrep_sync_wait=15;"_s)) << wait.errorText().toStdString();
        }
        QString error;
        ASSERT_TRUE(model::runSqlFile(*nodes[0], testing_support::sourcePath(u"db/schema.sql"_s), &error))
            << error.toStdString();
    }

    void TearDown() override
    {
        for (auto& node : nodes)
            node.reset();
        if (admin) {
            shell::Query q(*admin);
            q.exec(u"DROP DATABASE IF EXISTS "_s + m_name + u";"_s);
        }
    }

    // Runs sql on node n (0..2).
    QString scalar(int n, const QString& sql)
    {
        shell::Query q(*nodes[n]);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.errorText().toStdString();
        return q.next() ? q.text(0) : QString();
    }
    void exec(int n, const QString& sql)
    {
        shell::Query q(*nodes[n]);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.errorText().toStdString();
    }
    const shell::ConnectionSettings& node(int n) const { return m_nodes.at(n); }

    std::unique_ptr<shell::Connection> admin;
    std::unique_ptr<shell::Connection> nodes[3];

private:
    QString m_name;
    QList<shell::ConnectionSettings> m_nodes;
};

// A server's named lock is its own; the lock's row is the cluster's. A writer on
// another node is refused by name, the row is free again once the holder is done,
// and a holder whose heartbeat stopped is taken over from any node.
TEST_F(ClusterTest, LongWriters_OneAtATimeAcrossNodes)
{
    {
        shell::CatalogueLock fix(*nodes[0], shell::CatalogueWriter::Fix);
        ASSERT_TRUE(fix.isHeld()) << fix.refusal().toStdString();
        shell::CatalogueLock import(*nodes[1], shell::CatalogueWriter::Import);
        EXPECT_FALSE(import.isHeld());
        EXPECT_EQ(import.refusal(), shell::catalogueBusyText(u"FIX"_s));
        EXPECT_TRUE(fix.stillHeld());
    }
    EXPECT_EQ(scalar(2, u"SELECT COUNT(*) FROM catalogue_locks;"_s), u"0"_s);

    shell::CatalogueLock archive(*nodes[0], shell::CatalogueWriter::Archive, {600000, 60});
    ASSERT_TRUE(archive.isHeld()) << archive.refusal().toStdString();
    // Its heartbeat stops (a node cut off, a machine gone): after the limit, another
    // node's writer takes over, and the old holder stops at its next check.
    exec(2, u"UPDATE catalogue_locks SET lock_heartbeat = UTC_TIMESTAMP(6) - INTERVAL 2 MINUTE;"_s);
    shell::CatalogueLock fix(*nodes[1], shell::CatalogueWriter::Fix);
    EXPECT_TRUE(fix.isHeld()) << fix.refusal().toStdString();
    EXPECT_FALSE(archive.stillHeld());
    EXPECT_TRUE(fix.stillHeld());
}

// The same markers added on two nodes at once: the key keeps each id once.
TEST_F(ClusterTest, SameMarkersOnTwoNodesAtOnce_EachIdOnce)
{
    constexpr int ids = 300;
    std::atomic<int> refused{0};
    auto mark = [&](const shell::ConnectionSettings& settings) {
        shell::Connection session;
        if (!session.open(settings)) {
            refused += ids;
            return;
        }
        shell::Query q(session);
        for (int id = 1; id <= ids; ++id) {
            const QString text = QString::number(id);
            if (!q.exec(model::marker_sql::selectMarkerA(text)))
                ++refused;
            else if (!q.next() && !q.exec(model::marker_sql::insertMarkerAOnce(text)))
                ++refused;
        }
    };
    std::thread first(mark, node(0));
    std::thread second(mark, node(1));
    first.join();
    second.join();
    EXPECT_EQ(scalar(2, u"SELECT COUNT(*) FROM a_betu;"_s), QString::number(ids));
    EXPECT_EQ(scalar(2, u"SELECT COUNT(DISTINCT a_product_id) FROM a_betu;"_s), QString::number(ids));
    // A refused statement (the cluster retries a conflicting one once) was another
    // node's insert of the same id winning: it was told, and the id is there.
    std::cout << "[          ] statements refused: " << refused << "\n";
}

// A batch whose COMMIT loses to another node's transaction on the same row is written
// again once, without the product that was refused in it; a second loss is reported.
TEST_F(ClusterTest, CommitConflict_BatchRunsAgainOnceThenReports)
{
    struct Case {
        int conflicts;
        Step outcome;
        const char* name;
        const char* markers;
    };
    for (const Case& c : {Case{1, Step::Done, "batch", "1"}, Case{2, Step::Failed, "other 2", ""}}) {
        SCOPED_TRACE(c.conflicts);
        exec(0, u"DELETE FROM a_betu;"_s);
        exec(0, u"REPLACE INTO laptop_adatbazis (id, nev) VALUES (1, 'start');"_s);
        int asked = 0;
        bool armed = false; // the first batch commits undisturbed
        testing_support::ScriptedInteraction io;
        // Each product: its marker, and the product's name.
        shell::RowBatches batches(*nodes[0], io,
                                  {{u"INSERT INTO a_betu VALUES "_s, u", "_s, u";"_s},
                                   {u"UPDATE laptop_adatbazis SET nev="_s, QString(), u" WHERE id=1;"_s}},
                                  [&] {
                                      if (armed && ++asked <= c.conflicts)
                                          exec(1, u"UPDATE laptop_adatbazis SET nev='other "_s
                                                      + QString::number(asked) + u"' WHERE id=1;"_s);
                                      return true;
                                  },
                                  2);
        // The first batch holds one product; the second holds the refused product 2 (its
        // marker is no number) and product 1.
        batches.add(0, u"(NULL, '3')"_s);
        ASSERT_EQ(batches.endProduct(3), Step::Done);
        exec(0, u"DELETE FROM a_betu;"_s);
        armed = true;
        batches.add(0, u"(NULL, 'x')"_s);
        ASSERT_EQ(batches.endProduct(2), Step::Done);
        batches.add(0, u"(NULL, '1')"_s);
        batches.add(1, u"'batch'"_s);
        EXPECT_EQ(batches.endProduct(1), c.outcome) << batches.errorText().toStdString();
        EXPECT_EQ(asked, 2) << "once per commit, the second run's included";
        EXPECT_EQ(batches.replayed(), c.outcome == Step::Done ? 1 : 0);
        EXPECT_EQ(scalar(2, u"SELECT nev FROM laptop_adatbazis WHERE id=1;"_s), QString::fromUtf8(c.name));
        EXPECT_EQ(scalar(2, u"SELECT IFNULL(GROUP_CONCAT(a_product_id), '') FROM a_betu;"_s),
                  QString::fromUtf8(c.markers));
        if (c.outcome == Step::Failed) {
            EXPECT_TRUE(batches.errorText().contains(u"Deadlock"_s)) << batches.errorText().toStdString();
        } else {
            EXPECT_EQ(batches.takeRefused(), QList<qint64>{2});
        }
    }
}

} // namespace
