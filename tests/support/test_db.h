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
