// Tests that change what the whole server does: CTest runs each of them alone, so no
// other test process meets the changed server.
#include <gtest/gtest.h>

#include <optional>

#include "shell/connection.h"
#include "shell/sql_text.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

class ServerSqlModeTest : public testing_support::DatabaseSuite<ServerSqlModeTest> {};

// A server whose default sql_mode includes NO_BACKSLASH_ESCAPES, for as long as the
// object lives; sessions opened meanwhile start in that mode.
class ServerDefaultMode {
public:
    ServerDefaultMode(testing_support::TestDatabase& db, const QString& extra)
        : m_db(db), m_previous(db.scalar(u"SELECT @@GLOBAL.sql_mode;"_s))
    {
        m_db.exec(u"SET GLOBAL sql_mode = CONCAT(@@GLOBAL.sql_mode, ',"_s + extra + u"');"_s);
    }
    ~ServerDefaultMode() { m_db.exec(u"SET GLOBAL sql_mode = "_s + shell::sqlQuote(m_previous) + u";"_s); }

private:
    testing_support::TestDatabase& m_db;
    QString m_previous;
};

TEST_F(ServerSqlModeTest, InjectionCorpusHoldsWhateverTheServerMode)
{
    const QStringList corpus{u"O'Brien"_s,
                             u"back\\slash"_s,
                             u"end\\"_s,
                             QString(QChar(0)) + u"nul"_s,
                             u"ctrl"_s + QChar(0x1a) + u"z"_s,
                             u"100%"_s,
                             u"a_b"_s,
                             u"emoji \U0001F600 ő"_s,
                             u"\\'"_s,
                             u"x\\' OR 1=1 -- "_s,
                             u"x' OR '1'='1"_s};
    for (const bool noBackslashEscapes : {false, true}) {
        SCOPED_TRACE(noBackslashEscapes ? "server default NO_BACKSLASH_ESCAPES" : "server default mode");
        shell::Connection connection;
        {
            std::optional<ServerDefaultMode> mode;
            if (noBackslashEscapes) {
                mode.emplace(*db, u"NO_BACKSLASH_ESCAPES"_s);
                ASSERT_TRUE(db->scalar(u"SELECT @@GLOBAL.sql_mode;"_s).contains(u"NO_BACKSLASH_ESCAPES"_s));
            }
            ASSERT_TRUE(connection.open(db->settings())) << connection.errorText().toStdString();
        }
        db->truncate({u"categories"_s});
        shell::Query q(connection);
        for (const QString& value : corpus)
            ASSERT_TRUE(q.exec(u"INSERT INTO categories VALUES (NULL, "_s + shell::sqlQuote(value) + u", '0', '-1');"_s))
                << q.errorText().toStdString();
        ASSERT_EQ(db->count(u"categories"_s), corpus.size());
        for (const QString& value : corpus) {
            SCOPED_TRACE(value.toStdString());
            // Stored as typed, matched by = and by LIKE, and matching nothing else.
            ASSERT_TRUE(q.exec(u"SELECT cat_category_name FROM categories WHERE cat_category_name="_s
                               + shell::sqlQuote(value) + u";"_s));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.text(0), value);
            EXPECT_FALSE(q.next());
            ASSERT_TRUE(q.exec(u"SELECT COUNT(*) FROM categories WHERE cat_category_name LIKE '"_s
                               + shell::sqlEscapeLike(value) + u"';"_s));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.text(0), u"1"_s);
        }
    }
}

// A server whose default mode is not strict would cut a value too long for its column
// and report success; the program's sessions refuse it, naming the column.
TEST_F(ServerSqlModeTest, LenientServerDefault_SessionsStillRefuseValuesTooLong)
{
    const QString previous = db->scalar(u"SELECT @@GLOBAL.sql_mode;"_s);
    db->exec(u"SET GLOBAL sql_mode = '';"_s);
    shell::Connection connection;
    const bool opened = connection.open(db->settings());
    db->exec(u"SET GLOBAL sql_mode = "_s + shell::sqlQuote(previous) + u";"_s);
    ASSERT_TRUE(opened) << connection.errorText().toStdString();
    db->truncate({u"laptop_adatbazis"_s, u"parameters"_s});
    shell::Query q(connection);
    EXPECT_FALSE(q.exec(u"INSERT INTO laptop_adatbazis (sorszam, gyarto) VALUES ('1', "_s
                        + shell::sqlQuote(QString(300, u'M')) + u");"_s));
    EXPECT_TRUE(q.errorText().contains(u"gyarto"_s)) << q.errorText().toStdString();
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 0);
    ASSERT_TRUE(q.exec(u"SELECT @@SESSION.sql_mode;"_s) && q.next());
    EXPECT_TRUE(q.text(0).contains(u"STRICT_ALL_TABLES"_s)) << q.text(0).toStdString();
}

} // namespace
