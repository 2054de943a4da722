/*
 * Runs openExportConnection against the test server reached through an IPv4-mapped address, so the
 * main connection counts as remote and the offline-copy question is asked. Declining keeps
 * exporting over a connection to the same server. Accepting tries to build the copy, which fails
 * here, so no connection comes back and the dialogue ends with a query error.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/export_driver.h"
#include "export/export_texts.h"
#include "productlist/export_connection.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

class ExportConnectionTest : public testing_support::DatabaseSuite<ExportConnectionTest> {};

TEST_F(ExportConnectionTest, ARemoteServerOffersTheOfflineCopyAndAFailedCopyExportsNothing)
{
    // The test server reached under a name that is neither in-house nor local.
    shell::ConnectionSettings remote = db->settings();
    remote.server = u"::ffff:127.0.0.1"_s;
    shell::Connection main;
    // The test is skipped rather than failed where the host cannot reach the server under that
    // address.
    if (!main.open(remote))
        GTEST_SKIP() << "no IPv4-mapped address here: " << main.errorText().toStdString();
    ASSERT_TRUE(main.isRemote());

    testing_support::ScriptedInteraction io;
    io.answerConfirm(false);
    std::unique_ptr<shell::Connection> connection = productlist::openExportConnection(io, main);
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->settings().server, remote.server);
    EXPECT_EQ(io.transcript(), QStringList{u"confirm: "_s + exporting::texts::askOffline});

    // The copy cannot be made (no copy server to restore into): no connection, nothing runs.
    io.clear();
    io.answerConfirm(true);
    connection = productlist::openExportConnection(io, main);
    EXPECT_FALSE(connection);
    EXPECT_EQ(io.transcript().first(), u"confirm: "_s + exporting::texts::askOffline);
    EXPECT_GE(io.transcript().size(), 2);
    EXPECT_TRUE(io.transcript().last().startsWith(u"queryError: "_s)) << io.transcript().last().toStdString();
}

} // namespace
