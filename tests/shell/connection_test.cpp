/*
 * Runs shell::Connection, Query, Transaction and start-up connecting against the live test
 * database, driving the failure cases for real rather than simulating them. A lost session is made
 * by KILLing a working connection's server thread from the suite's own connection, and then each
 * test checks what Query::exec does on the next statement. A plain read is repeated silently on a
 * new session. A write, a read that depends on session state, and anything inside a transaction
 * fails instead, with a fixed error prefix. The start-up tests write server.conf into a temporary
 * directory and check the kind of ConnectToDatabase's outcome and the words of its error.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "shell/connection.h"
#include "shell/startup.h"
#include "shell/transaction.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;
using testing_support::TestDatabase;

namespace {

class ConnectionTest : public testing_support::DatabaseSuite<ConnectionTest> {
protected:
    // Each test stops before running when the suite database is not usable, with its error shown.
    void SetUp() override { ASSERT_TRUE(db->ok()) << db->error().toStdString(); }

    // Kills the victim's session from the suite's connection, so the victim only finds out on its
    // next statement. A non-positive id fails the check before any KILL is sent.
    void killSession(shell::Connection& victim)
    {
        const qint64 id = victim.serverThreadId();
        ASSERT_GT(id, 0);
        db->exec(u"KILL "_s + QString::number(id) + u";"_s);
    }

};

TEST_F(ConnectionTest, WorkingConnectionCopiesTheSettingsAndIsSeparate)
{
    // The working connection is a second session opened with the same settings, so it must have
    // its own connection name and its own server thread.
    auto working = db->connection().openWorkingConnection();
    ASSERT_TRUE(working->isConnected()) << working->errorText().toStdString();
    EXPECT_EQ(working->settings().database, db->name());
    EXPECT_NE(working->connectionName(), db->connection().connectionName());
    EXPECT_NE(working->serverThreadId(), db->connection().serverThreadId());
}

// A statement the server holds past the read limit fails once, with the limit named; a
// repeat would only wait as long again. The next statement gets a new session.
TEST_F(ConnectionTest, StatementNotAnsweredWithinTheLimitIsGivenUpNotRepeated)
{
    shell::Connection limited;
    limited.setLimits({0, 1, 1});
    ASSERT_TRUE(limited.open(db->settings())) << limited.errorText().toStdString();
    // Limits set before open() carry over to connections opened from this one.
    EXPECT_EQ(limited.openWorkingConnection()->limits().readSeconds, 1);
    shell::Query q(limited);
    // With a one-second read limit, exec gives up long before SLEEP(30) ends.
    EXPECT_FALSE(q.exec(u"SELECT SLEEP(30) AS read_limit_probe;"_s));
    // Given up while the server was still working on it, and sent once: a repeat would
    // be sleeping beside it, and a wait for the answer would have seen it end.
    EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() "
                         u"AND INFO LIKE 'SELECT SLEEP(30) AS read_limit_probe%';"_s)
                  .toInt(),
              1);
    // The prefix is built with an empty detail, so only the fixed part that names the one-second
    // limit is compared.
    EXPECT_TRUE(q.errorText().startsWith(shell::timedOutText(1, QString()))) << q.errorText().toStdString();
    ASSERT_TRUE(q.exec(u"SELECT 7;"_s)) << q.errorText().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), u"7"_s);
}

TEST_F(ConnectionTest, LostSessionIsReopenedAndAReadIsRepeatedSilently)
{
    auto working = db->connection().openWorkingConnection();
    killSession(*working);
    shell::Query q(*working);
    // The session was killed before this read; it still succeeds, because a plain read is repeated
    // on the reopened session.
    ASSERT_TRUE(q.exec(u"SELECT COUNT(id) FROM laptop_adatbazis;"_s)) << q.errorText().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), u"0"_s);
}

TEST_F(ConnectionTest, WriteOnALostSessionIsNotRepeated)
{
    auto working = db->connection().openWorkingConnection();
    db->truncate({u"a_betu"_s});
    killSession(*working);
    shell::Query q(*working);
    // The killed session cannot have run it; only a repeat on the new session could.
    EXPECT_FALSE(q.exec(u"INSERT INTO a_betu VALUES (NULL, '7');"_s));
    // Comparing against sessionLostText with an empty detail checks only the fixed prefix,
    // whatever server message follows it.
    EXPECT_TRUE(q.errorText().startsWith(shell::sessionLostText(QString()))) << q.errorText().toStdString();
    EXPECT_EQ(db->count(u"a_betu"_s), 0);
    // The session works again for the next statement.
    EXPECT_TRUE(q.exec(u"INSERT INTO a_betu VALUES (NULL, '8');"_s)) << q.errorText().toStdString();
    EXPECT_EQ(db->count(u"a_betu"_s), 1);
}

TEST_F(ConnectionTest, ReadsAboutTheLostSessionAreNotRepeated)
{
    struct Case {
        const char* before; // leaves state on the session, or nothing
        const char* read;
    };
    // Each read either asks about the session itself (LAST_INSERT_ID, CONNECTION_ID, sql_mode) or
    // follows a statement that left state on it (a user variable, a temporary table). A silent
    // repeat on a new session could answer differently, so each exec must fail.
    const Case cases[] = {
        {"", "SELECT LAST_INSERT_ID();"},
        {"", "SELECT CONNECTION_ID();"},
        {"", "SELECT @@SESSION.sql_mode;"},
        {"SET @marker := 5;", "SELECT @marker;"},
        {"SET @marker := 5;", "SELECT COUNT(id) FROM laptop_adatbazis;"},
        {"CREATE TEMPORARY TABLE scratch (n INT);", "SELECT 1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.read);
        auto working = db->connection().openWorkingConnection();
        shell::Query q(*working);
        // An empty string means no statement is run before the kill.
        if (*c.before) {
            ASSERT_TRUE(q.exec(QString::fromUtf8(c.before))) << q.errorText().toStdString();
        }
        killSession(*working);
        EXPECT_FALSE(q.exec(QString::fromUtf8(c.read)));
        EXPECT_TRUE(q.errorText().startsWith(shell::sessionLostText(QString()))) << q.errorText().toStdString();
        // The new session holds nothing of the old one, so plain reads repeat again.
        killSession(*working);
        EXPECT_TRUE(q.exec(u"SELECT 1;"_s)) << q.errorText().toStdString();
    }
}

TEST_F(ConnectionTest, TransactionGuardCommitsOrRollsBack)
{
    db->truncate({u"a_betu"_s});
    {
        // The guard's destructor rolls back when commit() was never called.
        shell::Transaction transaction(db->connection());
        ASSERT_TRUE(transaction.isActive()) << transaction.errorText().toStdString();
        shell::Query(db->connection()).exec(u"INSERT INTO a_betu VALUES (NULL, '1');"_s);
    } // no commit: undone
    EXPECT_EQ(db->count(u"a_betu"_s), 0);
    {
        shell::Transaction transaction(db->connection());
        shell::Query(db->connection()).exec(u"INSERT INTO a_betu VALUES (NULL, '2');"_s);
        EXPECT_TRUE(transaction.commit()) << transaction.errorText().toStdString();
    }
    // Only the committed row is left, so the concatenation is exactly "2".
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(a_product_id) FROM a_betu;"_s), u"2"_s);
}

TEST_F(ConnectionTest, LostSessionEndsTheTransactionInsteadOfEscapingIt)
{
    db->truncate({u"a_betu"_s});
    auto working = db->connection().openWorkingConnection();
    shell::Query q(*working);
    {
        shell::Transaction transaction(*working);
        ASSERT_TRUE(transaction.isActive());
        ASSERT_TRUE(q.exec(u"INSERT INTO a_betu VALUES (NULL, '1');"_s));
        killSession(*working);
        // Neither statement may run on the new session in autocommit mode.
        EXPECT_FALSE(q.exec(u"INSERT INTO a_betu VALUES (NULL, '2');"_s));
        EXPECT_FALSE(q.exec(u"SELECT 1;"_s));
        // Even a harmless read is refused after the kill, because on a new session it would run
        // outside the transaction that was lost.
        EXPECT_EQ(q.errorText(), shell::transactionLostText());
        EXPECT_FALSE(transaction.commit());
        EXPECT_EQ(transaction.errorText(), shell::transactionLostText());
    }
    // The uncommitted insert was lost together with the killed session.
    EXPECT_EQ(db->count(u"a_betu"_s), 0);
    // Once the transaction is over the connection is usable again.
    EXPECT_TRUE(q.exec(u"INSERT INTO a_betu VALUES (NULL, '3');"_s)) << q.errorText().toStdString();
    EXPECT_EQ(db->count(u"a_betu"_s), 1);

    // The same with a transaction opened and ended by statements.
    ASSERT_TRUE(q.exec(u"START TRANSACTION;"_s));
    ASSERT_TRUE(q.exec(u"INSERT INTO a_betu VALUES (NULL, '4');"_s));
    killSession(*working);
    EXPECT_FALSE(q.exec(u"INSERT INTO a_betu VALUES (NULL, '5');"_s));
    EXPECT_FALSE(q.exec(u"ROLLBACK;"_s));
    EXPECT_TRUE(q.exec(u"INSERT INTO a_betu VALUES (NULL, '6');"_s)) << q.errorText().toStdString();
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(a_product_id ORDER BY a_id) FROM a_betu;"_s), u"3,6"_s);
}

TEST_F(ConnectionTest, SessionThatCouldNotBeReopenedIsReopenedWhenNextUsed)
{
    const QString user = u"'flaky_%1'@'127.0.0.1'"_s.arg(QCoreApplication::applicationPid());
    db->exec(u"CREATE USER "_s + user + u" IDENTIFIED BY 'flaky';"_s);
    db->exec(u"GRANT SELECT ON "_s + db->name() + u".* TO "_s + user + u";"_s);
    shell::ConnectionSettings settings = db->settings();
    settings.user = user.section(u'\'', 1, 1);
    settings.password = u"flaky"_s;
    shell::Connection connection;
    ASSERT_TRUE(connection.open(settings)) << connection.errorText().toStdString();

    // The session is lost while the server refuses new ones.
    db->exec(u"ALTER USER "_s + user + u" ACCOUNT LOCK;"_s);
    killSession(connection);
    shell::Query q(connection);
    EXPECT_FALSE(q.exec(u"SELECT 1;"_s));
    EXPECT_FALSE(connection.isConnected());
    // Nothing runs on the closed session, and the error says why.
    EXPECT_FALSE(q.exec(u"DELETE FROM a_betu;"_s));
    // The error starts with the not-connected text and a space, then carries the server's reason
    // for the failed reopen.
    EXPECT_TRUE(q.errorText().startsWith(shell::notConnectedText(QString()) + u' ')) << q.errorText().toStdString();
    EXPECT_TRUE(q.errorText().contains(u"locked"_s)) << q.errorText().toStdString();

    db->exec(u"ALTER USER "_s + user + u" ACCOUNT UNLOCK;"_s);
    // Once the account is unlocked, the next statement reopens the session itself.
    EXPECT_TRUE(q.exec(u"SELECT 1;"_s)) << q.errorText().toStdString();
    EXPECT_TRUE(connection.isConnected());
    db->exec(u"DROP USER "_s + user + u";"_s);
}

TEST_F(ConnectionTest, FailedStatementIsReportedWithTheQueryErrorText)
{
    ScriptedInteraction io;
    shell::Query q(db->connection());
    const QString sql = u"SELECT nothing FROM no_such_table;"_s;
    // RunQuery reports a failure through the interaction once, as a queryError entry laid out by
    // queryErrorText with \r\r separators.
    EXPECT_FALSE(shell::RunQuery(io, q, sql));
    ASSERT_EQ(io.transcript().size(), 1);
    EXPECT_EQ(io.transcript().first(),
              u"queryError: Error in Query: \r\rSELECT nothing FROM no_such_table;\r\r"
              u"SQL Return Message: \r\rTable '"_s + db->name() + u".no_such_table' doesn't exist"_s);
}

// The first value of the first row, the default without a row, nothing after a failure.
TEST_F(ConnectionTest, FirstValue_RowNoRowOrFailure)
{
    ScriptedInteraction io;
    shell::Query q(db->connection());
    // Only the first column of the first row is returned. When there is no row, the given default
    // comes back (an empty QString when none is given), and the interaction stays silent.
    EXPECT_EQ(shell::firstValue(io, q, u"SELECT 'a', 'b' UNION ALL SELECT 'c', 'd';"_s, u"-1"_s), u"a"_s);
    EXPECT_EQ(shell::firstValue(io, q, u"SELECT 'a' FROM DUAL WHERE 1=0;"_s, u"-1"_s), u"-1"_s);
    EXPECT_EQ(shell::firstValue(io, q, u"SELECT 'a' FROM DUAL WHERE 1=0;"_s), QString());
    EXPECT_TRUE(io.transcript().isEmpty());
    // A failed query gives nullopt and writes one error entry.
    EXPECT_EQ(shell::firstValue(io, q, u"SELECT nothing FROM no_such_table;"_s, u"-1"_s), std::nullopt);
    EXPECT_EQ(io.transcript().size(), 1);
}

TEST_F(ConnectionTest, NewKeyIsReadOnTheSameSession)
{
    db->truncate({u"a_betu"_s});
    auto other = db->connection().openWorkingConnection();
    shell::Query q(db->connection());
    ASSERT_TRUE(q.exec(u"INSERT INTO a_betu VALUES (NULL, '2');"_s));
    // Another writer adds a row before the key is read; the key stays ours.
    ASSERT_TRUE(shell::Query(*other).exec(u"INSERT INTO a_betu VALUES (NULL, '3');"_s));
    // The other insert ran on another session, so the key read here is still the one for our '2'
    // row.
    const qint64 ours = db->connection().lastInsertId();
    EXPECT_EQ(db->scalar(u"SELECT a_product_id FROM a_betu WHERE a_id='"_s + QString::number(ours) + u"';"_s),
              u"2"_s);
}

TEST(ExceptionFoundTest, MessageLayout)
{
    EXPECT_EQ(shell::queryErrorText(u"SELECT 1;"_s, u"boom"_s),
              u"Error in Query: \r\rSELECT 1;\r\rSQL Return Message: \r\rboom"_s);
}

// Start-up reads server.conf from the program's directory.
class StartupConnectTest : public ConnectionTest {
protected:
    // A null conf writes no file, which makes the missing-server.conf case. The application path
    // always ends with '/', so the file name can be appended directly.
    shell::AppState stateWithConf(const QByteArray& conf, const QString& where = {})
    {
        shell::AppState state;
        state.applicationpath = (where.isEmpty() ? dir.path() : where) + u'/';
        if (!conf.isNull()) {
            QFile f(state.applicationpath + u"server.conf"_s);
            f.open(QIODevice::WriteOnly);
            f.write(conf);
        }
        return state;
    }
    // The file text is built from the suite's working settings, with only the port and the
    // database replaced.
    QByteArray conf(int port, const QString& database) const
    {
        shell::ConnectionSettings s = db->settings();
        s.port = port;
        s.database = database;
        return testing_support::serverConfText(s);
    }
    QTemporaryDir dir;
};

TEST_F(StartupConnectTest, ConnectsWithTheFileAndHonoursOverrideDb)
{
    // The file names a database that does not exist; override_db replaces it, and the connection's
    // settings show the database actually used.
    shell::AppState state = stateWithConf(conf(db->settings().port, u"no_such_db"_s));
    state.override_db = true;
    state.override_db_name = db->name();
    shell::Connection connection;
    const shell::ConnectOutcome outcome = shell::ConnectToDatabase(state, connection);
    EXPECT_EQ(outcome.kind, shell::ConnectOutcome::Kind::Connected) << outcome.error.toStdString();
    EXPECT_EQ(connection.settings().database, db->name());
    EXPECT_TRUE(connection.isConnected());
}

TEST_F(StartupConnectTest, FailurePaths)
{
    struct Case {
        const char* name;
        QByteArray conf;
        shell::ConnectOutcome::Kind kind;
        const char* errorPart;
    };
    const Case cases[] = {
        {"missing", QByteArray(), shell::ConnectOutcome::Kind::NoConfig, ""},
        {"six_lines", conf(db->settings().port, db->name()) + "\n", shell::ConnectOutcome::Kind::NoConfig,
         "server.conf has 6 lines: line 6 and after are too many"},
        {"three_lines", "127.0.0.1\n3306\nuser\n", shell::ConnectOutcome::Kind::NoConfig,
         "server.conf has 3 line(s): line 4 (password) is missing"},
        {"bad_port", conf(db->settings().port, db->name()).replace(QByteArray(QByteArray("\n") + QByteArray::number(db->settings().port)), QByteArray("\nport")),
         shell::ConnectOutcome::Kind::Failed, "'port' is not a valid integer value"},
        // 65536 above the server's own port: the driver would reach the server itself.
        {"port_above_range", conf(db->settings().port + 65536, db->name()), shell::ConnectOutcome::Kind::Failed,
         "line 2: "},
        {"closed_port", conf(1, db->name()), shell::ConnectOutcome::Kind::Failed, "Can't connect"},
        {"unknown_db", conf(db->settings().port, u"no_such_db_x"_s), shell::ConnectOutcome::Kind::Failed, "no_such_db_x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own directory, so a case without a file cannot see the server.conf
        // written by an earlier case.
        QTemporaryDir caseDir;
        shell::Connection connection;
        const shell::ConnectOutcome outcome =
            shell::ConnectToDatabase(stateWithConf(c.conf, caseDir.path()), connection);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.errorPart))) << outcome.error.toStdString();
        // Every failure path leaves the connection unconnected, whichever kind of outcome it
        // reports.
        EXPECT_FALSE(connection.isConnected());
    }
}

} // namespace
