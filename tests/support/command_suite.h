#pragma once

#include <QTemporaryDir>

#include "support/cli_run.h"
#include "support/test_db.h"

namespace testing_support {

// A suite whose tests run the real varnoka-cli against the suite's database, through
// a server.conf written for each test.
template <class Suite>
class CommandSuite : public DatabaseSuite<Suite> {
protected:
    void SetUp() override
    {
        DatabaseSuite<Suite>::SetUp();
        writeServerConf(configPath(), this->db->settings());
    }
    QString configPath() const { return dir.filePath(QStringLiteral("server.conf")); }
    CliRun run(const QStringList& command) const
    {
        return runCli(QStringList{QStringLiteral("--config"), configPath()} + command);
    }

    QTemporaryDir dir;
};

} // namespace testing_support
