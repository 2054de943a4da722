/*
 * Each TestDatabase makes a database with a random name on the test server, opens a connection to
 * it, and loads the schema if asked. It drops the database when it goes. The helpers run SQL on
 * that connection and report any failure to gtest without stopping the test. OwnUser adds a server
 * account that can use only that database. It can lock the account and kill its sessions to test
 * lost connections.
 */
#include "support/test_db.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/sql_script.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace testing_support {

shell::ConnectionSettings serverSettings()
{
    shell::ConnectionSettings s;
    s.server = qEnvironmentVariable("VARNOKA_TEST_DB_HOST", u"127.0.0.1"_s);
    s.port = qEnvironmentVariable("VARNOKA_TEST_DB_PORT", u"3306"_s).toInt();
    s.user = qEnvironmentVariable("VARNOKA_TEST_DB_USER", u"root"_s);
    s.password = qEnvironmentVariable("VARNOKA_TEST_DB_PASSWORD");
    return s;
}

QString sourcePath(const QString& relative)
{
    return QStringLiteral(VARNOKA_SOURCE_DIR) + u'/' + relative;
}

// Five lines in this order: server, port, user, password, database, each ended by a line feed.
QByteArray serverConfText(const shell::ConnectionSettings& s)
{
    return (s.server + u'\n' + QString::number(s.port) + u'\n' + s.user + u'\n' + s.password + u'\n' + s.database
            + u'\n')
        .toUtf8();
}

QString writeServerConf(const QString& path, const shell::ConnectionSettings& settings)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // Its owner's only, as a server.conf is to be: the programs warn about any other.
    EXPECT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) << path.toStdString();
    file.write(serverConfText(settings));
    return path;
}

QString writeTempFile(const QString& name, const QByteArray& bytes)
{
    // Never deleted, so the file stays for the rest of the run. Every call makes a new directory,
    // so equal names do not clash.
    auto* dir = new QTemporaryDir(); // lives until the process ends
    const QString path = dir->filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A random 64-bit number in hex, as in "vt_1f3a…", keeps databases of parallel runs apart.
TestDatabase::TestDatabase(bool loadSchema)
    : m_name(u"vt_%1"_s.arg(QRandomGenerator::global()->generate64(), 0, 16)),
      m_admin(std::make_unique<shell::Connection>()),
      m_connection(std::make_unique<shell::Connection>())
{
    // Only the port variable is checked, since scripts/test sets all of them together.
    if (qEnvironmentVariableIsEmpty("VARNOKA_TEST_DB_PORT")) {
        m_error = u"VARNOKA_TEST_DB_* not set: run the tests through scripts/test"_s;
        ADD_FAILURE() << m_error.toStdString();
        return;
    }
    if (!m_admin->open(serverSettings())) {
        m_error = m_admin->errorText();
        ADD_FAILURE() << "cannot reach the test server: " << m_error.toStdString();
        return;
    }
    shell::Query q(*m_admin);
    if (!q.exec(u"CREATE DATABASE "_s + m_name + u" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;"_s)) {
        m_error = q.errorText();
        ADD_FAILURE() << m_error.toStdString();
        return;
    }
    // Opened only after CREATE DATABASE, because its settings name the new database.
    if (!m_connection->open(settings())) {
        m_error = m_connection->errorText();
        ADD_FAILURE() << m_error.toStdString();
        return;
    }
    // m_ok stays false after any earlier failure, since those steps return first.
    m_ok = !loadSchema || loadFile(sourcePath(u"db/schema.sql"_s));
}

TestDatabase::~TestDatabase()
{
    // The test connection is closed first, so it is not left open on the database that is dropped.
    m_connection.reset();
    if (m_admin && m_admin->isConnected()) {
        shell::Query q(*m_admin);
        q.exec(u"DROP DATABASE IF EXISTS "_s + m_name + u";"_s);
    }
}

shell::ConnectionSettings TestDatabase::settings() const
{
    shell::ConnectionSettings s = serverSettings();
    s.database = m_name;
    return s;
}

bool TestDatabase::loadFile(const QString& path)
{
    QString error;
    if (!model::runSqlFile(*m_connection, path, &error)) {
        m_error = error;
        ADD_FAILURE() << "loading " << path.toStdString() << ": " << error.toStdString();
        return false;
    }
    return true;
}

void TestDatabase::exec(const QString& sql)
{
    shell::Query q(*m_connection);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.errorText().toStdString();
}

QString TestDatabase::scalar(const QString& sql)
{
    shell::Query q(*m_connection);
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.errorText().toStdString();
        return {};
    }
    // No row gives an empty string, the same as a failed query.
    return q.next() ? q.text(0) : QString();
}

QString TestDatabase::rows(const QString& sql)
{
    shell::Query q(*m_connection);
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.errorText().toStdString();
        return {};
    }
    QStringList lines;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.sqlQuery().record().count(); ++i)
            cells.append(q.text(i));
        lines.append(cells.join(u'|'));
    }
    // Cells are joined by "|" and rows by ";", so two rows (1, a) and (2, b) give "1|a;2|b".
    return lines.join(u';');
}

int TestDatabase::count(const QString& table, const QString& where)
{
    // count("t", "x=1") runs SELECT COUNT(*) FROM t WHERE x=1; an empty where counts every row.
    return scalar(u"SELECT COUNT(*) FROM "_s + table + (where.isEmpty() ? QString() : u" WHERE "_s + where))
        .toInt();
}

// Adds one fieldnames row per distinct column of the two product tables, with the column name
// upper-cased as its caption.
void TestDatabase::addFieldCaptions()
{
    shell::Query q(*m_connection);
    ASSERT_TRUE(q.exec(u"SELECT DISTINCT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA='"_s
                       + m_name + u"' AND TABLE_NAME IN ('laptop_adatbazis', 'stuff_adatbazis');"_s));
    while (q.next())
        exec(u"INSERT INTO fieldnames VALUES (NULL, '"_s + q.text(0) + u"', '"_s + q.text(0).toUpper()
             + u"', '60', '1');"_s);
}

void TestDatabase::addTranslation(const QString& phrase, const QString& language, const QString& text)
{
    exec(u"INSERT INTO laptop_adatbazis_forditasok VALUES (NULL, "_s + shell::sqlQuote(phrase) + u", "_s
         + shell::sqlQuote(language) + u", "_s + shell::sqlQuote(text) + u");"_s);
}

void TestDatabase::truncate(const QStringList& tables)
{
    for (const QString& t : tables)
        exec(u"TRUNCATE TABLE "_s + t + u";"_s);
}

QStringList TestDatabase::columns(const QString& table)
{
    // Each row holds one cell, so splitting on ";" gives the names in table order, leaving out
    // invisible columns.
    return rows(u"SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA="_s + shell::sqlQuote(m_name)
                + u" AND TABLE_NAME="_s + shell::sqlQuote(table)
                + u" AND EXTRA NOT LIKE '%INVISIBLE%' ORDER BY ORDINAL_POSITION;"_s)
        .split(u';', Qt::SkipEmptyParts);
}

// The account name is the prefix and this process's id, so parallel test programs use different
// accounts. The password is the prefix.
OwnUser::OwnUser(TestDatabase& db, const QString& prefix)
    : m_db(db), m_name(prefix + u'_' + QString::number(QCoreApplication::applicationPid())), m_password(prefix)
{
    // The account may connect only from 127.0.0.1.
    m_db.exec(u"CREATE USER '"_s + m_name + u"'@'127.0.0.1' IDENTIFIED BY '"_s + m_password + u"';"_s);
    m_db.exec(u"GRANT ALL ON "_s + m_db.name() + u".* TO '"_s + m_name + u"'@'127.0.0.1';"_s);
}

OwnUser::~OwnUser()
{
    m_db.exec(u"DROP USER IF EXISTS '"_s + m_name + u"'@'127.0.0.1';"_s);
}

shell::ConnectionSettings OwnUser::settings() const
{
    shell::ConnectionSettings settings = m_db.settings();
    settings.user = m_name;
    settings.password = m_password;
    return settings;
}

// Locking stops new logins, and killing each open session ends the connections already made. The
// account must have at least one open session, or the test fails here.
void OwnUser::shutOut()
{
    m_db.exec(u"ALTER USER '"_s + m_name + u"'@'127.0.0.1' ACCOUNT LOCK;"_s);
    shell::Query q(m_db.connection());
    ASSERT_TRUE(q.exec(u"SELECT ID FROM information_schema.PROCESSLIST WHERE USER='"_s + m_name + u"';"_s));
    QStringList sessions;
    while (q.next())
        sessions.append(q.text(0));
    ASSERT_FALSE(sessions.isEmpty());
    for (const QString& id : sessions)
        m_db.exec(u"KILL "_s + id + u";"_s);
}

void OwnUser::letBackIn()
{
    // Unlocking lets the account log in again. Sessions killed by shutOut stay closed.
    m_db.exec(u"ALTER USER '"_s + m_name + u"'@'127.0.0.1' ACCOUNT UNLOCK;"_s);
}

} // namespace testing_support
