/*
 * Checks the reading of the five-line connection file, the warning about a password other users
 * can read, the local-or-remote test of a server name, the command-line switches and the
 * application path. The parser cases form one parameterised table: each row gives raw file bytes
 * and an expected status, plus the expected server, port and database when the result is usable,
 * with the user line always shop. The permission cases write real files into a temporary
 * directory, set their permission bits, and compare the exact warning text.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "build_config.h"
#include "shell/app_state.h"
#include "shell/server_config.h"

using namespace Qt::StringLiterals;
using Status = shell::ServerConfig::Status;

namespace {

// One parser row. name becomes the test's suffix through the table's name generator. server, port
// and database are compared only when status is Usable, so rejected rows leave them empty.
struct ConfCase {
    const char* name;
    QByteArray bytes;
    Status status;
    QString server;
    int port;
    QString database;
};

class ServerConfTest : public ::testing::TestWithParam<ConfCase> {};

TEST_P(ServerConfTest, ParsesExactlyFiveLines)
{
    const ConfCase& c = GetParam();
    // The bytes are decoded as UTF-8 before parsing, so each byte literal stands for the file's
    // contents as read.
    const shell::ServerConfig config = shell::parseServerConf(QString::fromUtf8(c.bytes));
    EXPECT_EQ(config.status, c.status);
    // The settings of an unusable result are not checked, because the table gives them no values.
    if (c.status == Status::Usable) {
        EXPECT_EQ(config.settings.server, c.server);
        EXPECT_EQ(config.settings.port, c.port);
        EXPECT_EQ(config.settings.user, u"shop"_s);
        EXPECT_EQ(config.settings.database, c.database);
    }
}

// One final line break after the fifth line is accepted (crlf_final_break), but an empty sixth
// line gives WrongLineCount, so a second break makes six lines. Blanks around the server and
// database are kept, while a blank before the port makes it invalid. 68842 is 65536 above 3306, so
// a parse that wrapped into 16 bits would give a plausible port; the row requires BadPort.
INSTANTIATE_TEST_SUITE_P(Table, ServerConfTest, ::testing::Values(
    ConfCase{"lf", "db1\n3306\nshop\npw\nlaptops", Status::Usable, u"db1"_s, 3306, u"laptops"_s},
    ConfCase{"crlf_final_break", "db1\r\n3307\r\nshop\r\npw\r\nlaptops\r\n", Status::Usable, u"db1"_s, 3307, u"laptops"_s},
    ConfCase{"blanks_kept", " db1 \n3306\nshop\npw\nmy db ", Status::Usable, u" db1 "_s, 3306, u"my db "_s},
    ConfCase{"empty_password", "db1\n3306\nshop\n\nlaptops\n", Status::Usable, u"db1"_s, 3306, u"laptops"_s},
    ConfCase{"empty_sixth_line", "db1\n3306\nshop\npw\nlaptops\n\n", Status::WrongLineCount, {}, 0, {}},
    ConfCase{"four_lines", "db1\n3306\nshop\npw\n", Status::WrongLineCount, {}, 0, {}},
    ConfCase{"empty_file", "", Status::WrongLineCount, {}, 0, {}},
    ConfCase{"port_not_integer", "db1\n33o6\nshop\npw\nlaptops", Status::BadPort, {}, 0, {}},
    ConfCase{"port_with_blank", "db1\n 3306\nshop\npw\nlaptops", Status::BadPort, {}, 0, {}},
    ConfCase{"highest_port", "db1\n65535\nshop\npw\nlaptops", Status::Usable, u"db1"_s, 65535, u"laptops"_s},
    ConfCase{"port_above_range", "db1\n65536\nshop\npw\nlaptops", Status::BadPort, {}, 0, {}},
    ConfCase{"port_wrapping_to_3306", "db1\n68842\nshop\npw\nlaptops", Status::BadPort, {}, 0, {}},
    ConfCase{"port_zero", "db1\n0\nshop\npw\nlaptops", Status::BadPort, {}, 0, {}},
    ConfCase{"port_negative", "db1\n-1\nshop\npw\nlaptops", Status::BadPort, {}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerConfTest, BadPortMessageNamesTheText)
{
    EXPECT_EQ(shell::parseServerConf(u"db\nabc\nu\np\nd"_s).error, u"'abc' is not a valid integer value"_s);
    EXPECT_EQ(shell::parseServerConf(u"db\n70000\nu\np\nd"_s).error,
              u"line 2: '70000' is not a port number (1 to 65535)"_s);
}

TEST(ServerConfTest, MissingFileIsNotAnError)
{
    // A missing file gives status Missing, and the exposure check returns an empty string for it
    // rather than a warning.
    EXPECT_EQ(shell::readServerConf(u"/nonexistent/dir/server.conf"_s).status, Status::Missing);
    EXPECT_EQ(shell::serverConfExposureWarning(u"/nonexistent/dir/server.conf"_s), QString());
}

// The password line is for the file's owner only: group or everyone reading it is told.
TEST(ServerConfTest, APasswordOthersCanReadIsWarnedOf)
{
    // Every case starts from owner read and write, then adds group or other read bits on top.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    struct Case {
        const char* name;
        QByteArray text;
        QFileDevice::Permissions permissions;
        bool warned;
    };
    // no_password shows that an empty fourth line is never warned of, even when everyone can read
    // the file. six_lines shows that the warning depends on the password being present, not on the
    // file being usable.
    const Case cases[] = {
        {"owner_only", "db1\n3306\nshop\npw\nlaptops\n", owner, false},
        {"group", "db1\n3306\nshop\npw\nlaptops\n", owner | QFileDevice::ReadGroup, true},
        {"everyone", "db1\n3306\nshop\npw\nlaptops\n", owner | QFileDevice::ReadOther, true},
        {"no_password", "db1\n3306\nshop\n\nlaptops\n", owner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
         false},
        // Unusable as a connection file, but the password is there all the same.
        {"six_lines", "db1\n3306\nshop\npw\nlaptops\n\n", owner | QFileDevice::ReadOther, true},
    };
    // Each case gets its own temporary directory, which is removed when dir leaves scope at the
    // end of the iteration, so the files never collide.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"server.conf"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        // Permissions are set after writing and closing, so the mode the file was created with
        // does not matter. If setting them fails the case proves nothing, hence ASSERT.
        ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
        const QString warning = shell::serverConfExposureWarning(path);
        if (c.warned)
            EXPECT_EQ(warning, path + u" holds the database password and can be read by other users "
                                      u"(make it private: chmod 600)"_s);
        else
            EXPECT_EQ(warning, QString());
    }
}

struct RemoteCase {
    const char* server;
    bool remote;
};

class RemoteServerTest : public ::testing::TestWithParam<RemoteCase> {};

TEST_P(RemoteServerTest, OnlyOtherServersAreRemote)
{
    EXPECT_EQ(shell::IsRemoteServer(QString::fromUtf8(GetParam().server)), GetParam().remote);
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteServerTest, ::testing::Values(
    RemoteCase{VARNOKA_INHOUSE_SERVER_1, false}, RemoteCase{VARNOKA_INHOUSE_SERVER_2, false},
    RemoteCase{"127.0.0.1", false}, RemoteCase{"localhost", false}, RemoteCase{"::1", false},
    RemoteCase{"LOCALHOST", true}, RemoteCase{" 127.0.0.1", true},
    RemoteCase{"db.example.com", true}, RemoteCase{"", true}));

struct SwitchCase {
    const char* name;
    QStringList arguments;
    bool overrideDb;
    QString overrideName;
    bool disableFilterUpdate;
};

class SwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, ReadsOverrideAndDisable)
{
    shell::AppState state;
    shell::applySwitches(GetParam().arguments, state);
    EXPECT_EQ(state.override_db, GetParam().overrideDb);
    EXPECT_EQ(state.override_db_name, GetParam().overrideName);
    EXPECT_EQ(state.disable_filterupdate, GetParam().disableFilterUpdate);
}

// Any leading sign starts a switch: dash, slash or x. The name matches regardless of case, and the
// trailing blank of the value is dropped. Without an equals sign the switch is ignored. An empty
// value still sets override_db with an empty name, and the later of two switches wins. A -disable
// switch sets disable_filterupdate only for FilterUpdate.
INSTANTIATE_TEST_SUITE_P(Table, SwitchTest, ::testing::Values(
    SwitchCase{"dash", {u"-override_db=shop2"_s}, true, u"shop2"_s, false},
    SwitchCase{"slash_upper", {u"/OVERRIDE_DB=shop2"_s}, true, u"shop2"_s, false},
    SwitchCase{"any_sign", {u"xoverride_db=shop2 "_s}, true, u"shop2"_s, false},
    SwitchCase{"no_equals", {u"-override_db"_s}, false, {}, false},
    SwitchCase{"empty_name", {u"-override_db="_s}, true, {}, false},
    SwitchCase{"later_wins", {u"-override_db=a"_s, u"-override_db=b"_s}, true, u"b"_s, false},
    SwitchCase{"disable", {u"-disable=FilterUpdate"_s}, false, {}, true},
    SwitchCase{"disable_other", {u"-disable=timers"_s}, false, {}, false},
    SwitchCase{"unknown", {u"-foo=bar"_s, u"plain"_s}, false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppStateTest, ApplicationPathIsTheExecutablesDirectoryWithSlash)
{
    // The result keeps the trailing slash, so a file name can be appended directly. The decimal
    // separator is expected to be a dot.
    EXPECT_EQ(shell::applicationPathOf(u"/opt/varnoka/bin/varnoka"_s), u"/opt/varnoka/bin/"_s);
    EXPECT_EQ(shell::GetValidDecimalSeparator(), QChar(u'.'));
}

} // namespace
