#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "shell/connection.h"
#include "shell/server_config.h"
#include "support/qt_printers.h"

namespace testing_support {

// The server scripts/test starts, from the VARNOKA_TEST_DB_* variables.
shell::ConnectionSettings serverSettings();

// A database of its own for a test suite, created from db/schema.sql and dropped
// again at the end.
class TestDatabase {
public:
    explicit TestDatabase(bool loadSchema = true);
    ~TestDatabase();

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString name() const { return m_name; }
    shell::ConnectionSettings settings() const;
    shell::Connection& connection() { return *m_connection; }

    // Runs a statement and fails the test when it does not work.
    void exec(const QString& sql);
    int count(const QString& table, const QString& where = {});
    // The table's visible columns in their order.
    QStringList columns(const QString& table);
    QString scalar(const QString& sql);
    // Every row of the result: cells joined by "|", rows by ";".
    QString rows(const QString& sql);
    void truncate(const QStringList& tables);
    // A dictionary row, values escaped.
    void addTranslation(const QString& phrase, const QString& language, const QString& text);
    bool loadFile(const QString& path);
    // A `fieldnames` row (caption: the upper-cased name, width 60) for every column of
    // both product tables, so that start-up asks for nothing.
    void addFieldCaptions();

private:
    QString m_name;
    bool m_ok = false;
    QString m_error;
    std::unique_ptr<shell::Connection> m_admin;
    std::unique_ptr<shell::Connection> m_connection;
};

// A server user of a test's own with every right on the suite's database: shutting it
// out and dropping its sessions makes the server go away for whatever runs as it,
// while the test's own session goes on. Dropped again at the end.
class OwnUser {
public:
    OwnUser(TestDatabase& db, const QString& prefix);
    ~OwnUser();
    OwnUser(const OwnUser&) = delete;
    OwnUser& operator=(const OwnUser&) = delete;

    const QString& name() const { return m_name; }
    // The database's settings with this user.
    shell::ConnectionSettings settings() const;
    // Locks the account and kills its sessions (there must be some).
    void shutOut();
    void letBackIn();

private:
    TestDatabase& m_db;
    QString m_name;
    QString m_password;
};

QString sourcePath(const QString& relative);

// The five lines of a server.conf for these settings.
QByteArray serverConfText(const shell::ConnectionSettings& settings);
// Writes them to path and returns the path.
QString writeServerConf(const QString& path, const shell::ConnectionSettings& settings);

// A file with exactly these bytes in a fresh temporary directory that lives as long
// as the test process.
QString writeTempFile(const QString& name, const QByteArray& bytes);

// A test suite sharing one database, created before its first test and dropped after
// its last; Suite is the deriving class, so every suite gets its own. Base may be a
// ::testing::TestWithParam<T>.
template <class Suite, class Base = ::testing::Test>
class DatabaseSuite : public Base {
protected:
    static void SetUpTestSuite() { db = new TestDatabase(); }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(db && db->ok()) << (db ? db->error().toStdString() : std::string()); }

    static inline TestDatabase* db = nullptr;
};

} // namespace testing_support
