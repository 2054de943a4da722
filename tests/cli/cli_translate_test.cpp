/*
 * Tests the "translate" command, which prints the newest stored translation of a text for a
 * language code. When none is stored, the command exits 3 if it has no terminal. On a terminal it
 * asks for the translation and stores the answer. The fixture empties laptop_adatbazis_forditasok
 * and writes a fresh connection file before each test. run passes the arguments through runCli,
 * while runOnTerminal forks the program onto a pseudo-terminal, types the answer once the prompt
 * appears and collects everything the program wrote.
 */
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "shell/sql_text.h"
#include "support/cli_run.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;
using testing_support::TestDatabase;

namespace {

class CliTranslateTest : public testing_support::DatabaseSuite<CliTranslateTest> {
protected:
    // Runs before each test, so every test starts with an empty translations table and its own
    // connection file in its own temporary directory.
    void SetUp() override
    {
        ASSERT_TRUE(db->ok());
        db->truncate({u"laptop_adatbazis_forditasok"_s});
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
    }
    QStringList args(const QStringList& command) const
    {
        return QStringList{u"--config"_s, dir.filePath(u"server.conf"_s)} + command;
    }
    CliRun run(const QStringList& command) const { return testing_support::runCli(args(command)); }
    // Runs the program on a terminal of its own, typing input; returns all it wrote.
    CliRun runOnTerminal(const QStringList& command, const QByteArray& input) const
    {
        // VARNOKA_CLI_PATH is the program's path, given at build time; it becomes argv[0].
        QList<QByteArray> argv{QByteArrayLiteral(VARNOKA_CLI_PATH)};
        for (const QString& a : args(command))
            argv.append(a.toUtf8());
        // The raw pointers point into argv's byte arrays, so argv must stay alive until execv. The
        // array ends with the null pointer execv requires.
        std::vector<char*> raw;
        for (QByteArray& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);

        int master = -1;
        // forkpty gives the child the pseudo-terminal as its controlling terminal and its standard
        // input, output and error, so the program sees a terminal. The parent reads and writes
        // through master.
        const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
        // The child replaces itself with the program. If execv fails, it exits 127 at once.
        if (pid == 0) {
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
        CliRun result;
        // A failed fork returns the default result.
        if (pid < 0)
            return result;
        QByteArray output;
        bool typed = false;
        QElapsedTimer timer;
        timer.start();
        int status = 0;
        for (;;) {
            char buffer[4096];
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(master, &fds);
            // The 100 ms wait lets the loop check the prompt and the 60-second limit even while
            // the program prints nothing.
            timeval tv{0, 100000};
            if (::select(master + 1, &fds, nullptr, nullptr, &tv) > 0) {
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                // A read of 0 or an error (as the master gives once the child has closed its side)
                // ends the collection.
                if (n <= 0)
                    break; // the program has gone and closed its side
                output.append(buffer, n);
            }
            // Type only once the question is on the screen.
            if (!typed && output.contains("Please ENTER here:")) {
                ::write(master, input.constData(), input.size());
                // typed ensures the input is written only once, even though the prompt stays in
                // the collected output.
                typed = true;
            }
            // A program that never finishes is killed after 60 seconds, so the test cannot hang.
            if (timer.elapsed() > 60000) {
                ::kill(pid, SIGKILL);
                break;
            }
        }
        ::waitpid(pid, &status, 0);
        ::close(master);
        // A program ended by a signal, such as the kill above, reports -1.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Standard output and standard error both arrive through the one terminal, so out holds
        // both and err stays empty.
        result.out = QString::fromUtf8(output);
        return result;
    }
    static int rows() { return db->count(u"laptop_adatbazis_forditasok"_s); }

    QTemporaryDir dir;
};

TEST_F(CliTranslateTest, PrintsTheNewestTranslationForTheCodeInAnyCase)
{
    db->exec(u"INSERT INTO laptop_adatbazis_forditasok VALUES (NULL, 'Processzor', 'SK', 'régi'), "
             u"(NULL, 'Processzor', 'SK', 'Procesor'), (NULL, 'it''s', 'HU', 'az \\\\ ''ő''');"_s);
    struct Case {
        QStringList command;
        QString out;
    };
    // The language code is accepted in lower case, and --lang may come before or after the text.
    const Case cases[] = {
        {{u"translate"_s, u"Processzor"_s, u"--lang"_s, u"sk"_s}, u"Procesor\n"_s},
        {{u"translate"_s, u"--lang=SK"_s, u"Processzor"_s}, u"Procesor\n"_s},
        {{u"translate"_s, u"it's"_s, u"--lang"_s, u"hu"_s}, u"az \\ 'ő'\n"_s},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.command);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, QString());
    }
}

TEST_F(CliTranslateTest, MissingTranslationWithoutTerminalExitsThreeAndStoresNothing)
{
    const CliRun r = run({u"translate"_s, u"Kè"_s, u"--lang"_s, u"cz"_s});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, u"missing translation: Kè (CZ)\nrun the command on a terminal to type it in, give it with "
                     u"--set TEXT, or add it in the window's Translation Manager\n"_s);
    EXPECT_EQ(r.out, QString());
    // Nothing was stored: without a terminal the missing translation is only reported.
    EXPECT_EQ(rows(), 0);
}

TEST_F(CliTranslateTest, ArgumentsAreCheckedBeforeConnecting)
{
    // Nothing listens on port 1: reaching the connection would exit 2.
    shell::ConnectionSettings closed = db->settings();
    closed.port = 1;
    const QString conf = testing_support::writeServerConf(dir.filePath(u"closed.conf"_s), closed);
    // Each command is incomplete or wrong: no language, no text, two texts, an unaccepted language
    // code, or --lang without a value. Exit 1 without "cannot connect" proves the arguments are
    // rejected before any connection is tried.
    for (const QStringList& command : {QStringList{u"translate"_s, u"Kè"_s}, QStringList{u"translate"_s, u"--lang"_s, u"sk"_s},
                                       QStringList{u"translate"_s, u"a"_s, u"b"_s, u"--lang"_s, u"sk"_s},
                                       QStringList{u"translate"_s, u"a"_s, u"--lang"_s, u"de"_s},
                                       QStringList{u"translate"_s, u"a"_s, u"--lang"_s}}) {
        const CliRun r = testing_support::runCli(QStringList{u"--config"_s, conf} + command);
        EXPECT_EQ(r.exitCode, 1) << command.join(u' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(u"cannot connect"_s)) << r.err.toStdString();
    }
}

TEST_F(CliTranslateTest, OnATerminalTheMissingTranslationIsAskedAndStored)
{
    struct Case {
        const char* name;
        QByteArray typed;
        int exitCode;
        QString stored;
        QString shown;
    };
    // An answer is stored with the language in capitals (CZ) and printed. Typing "exit", or Ctrl-D
    // (0x04, end of input on a terminal), exits 3 and stores nothing.
    const Case cases[] = {
        {"answer", "Kč\n", 0, u"Kè/CZ/Kč"_s, u"Kč"_s},
        {"exit", "exit\n", 3, QString(), u"missing translation: Kè (CZ)"_s},
        {"end_of_input", "\x04", 3, QString(), u"missing translation: Kè (CZ)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied per case because the "answer" case stores a row.
        db->truncate({u"laptop_adatbazis_forditasok"_s});
        const CliRun r = runOnTerminal({u"translate"_s, u"Kè"_s, u"--lang"_s, u"cz"_s}, c.typed);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString();
        // The prompt echoes the text and the language as they were typed (lower case).
        EXPECT_TRUE(r.out.contains(u"String: Kè -> Language: cz"_s)) << r.out.toStdString();
        EXPECT_TRUE(r.out.trimmed().endsWith(c.shown)) << r.out.toStdString();
        // GROUP_CONCAT joins every stored row, so an extra or duplicate row would show in the
        // compared text.
        EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(CONCAT(szocikk, '/', BINARY language, '/', forditas)) "
                             u"FROM laptop_adatbazis_forditasok;"_s),
                  c.stored);
    }
}

} // namespace
