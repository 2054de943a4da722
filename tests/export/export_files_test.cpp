#include <stdexcept>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/export_files.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;
using exporting::ExportFiles;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList everything(const QString& root)
{
    QStringList names;
    for (const QString& site : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& name : QDir(root + u'/' + site).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            names.append(site + u'/' + name);
    }
    for (const QString& name : QDir(root).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        names.append(name);
    return names;
}

// Another run's hold on the folder, as a run putting its set in has it: flock(2) on a
// descriptor of its own. Closing it is what the kernel does when that run dies.
class OtherRunsLock {
public:
    explicit OtherRunsLock(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
            release();
    }
    ~OtherRunsLock() { release(); }
    OtherRunsLock(const OtherRunsLock&) = delete;
    OtherRunsLock& operator=(const OtherRunsLock&) = delete;

    bool held() const { return m_fd >= 0; }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Files beyond this size cannot be written by the process while it lasts: writes fail
// (EFBIG; SIGXFSZ, which would end the process, is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &m_signal);
        getrlimit(RLIMIT_FSIZE, &m_limit);
        struct rlimit lower = m_limit;
        lower.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        sigaction(SIGXFSZ, &m_signal, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool set() const { return m_set; }

private:
    struct sigaction m_signal {};
    struct rlimit m_limit {};
    bool m_set = false;
};

TEST(ExportFilesTest, ASetWhoseRenamesWereCutShortIsFinishedByTheNextRun)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const auto path = [&](const QString& relative) { return QDir(root).filePath(relative); };
    // Killed after hu/products.csv took its place: pictures01 and the SK file are still
    // staged, the previous HU file waits at its backup name.
    writeFile(path(u"hu/products.csv"_s), "new hu");
    writeFile(ExportFiles::backupPath(path(u"hu/products.csv"_s)), "old hu");
    writeFile(path(u"hu/pictures01.csv"_s), "old pictures");
    writeFile(ExportFiles::stagingPath(path(u"hu/pictures01.csv"_s)), "new pictures");
    writeFile(ExportFiles::stagingPath(path(u"sk/products.csv"_s)), "new sk");
    writeFile(path(u"hu/filter_other.csv"_s), "another exporter's"); // not part of the set
    writeFile(ExportFiles::journalPath(root), "varnoka export set\nhu/pictures01.csv\nhu/products.csv\nsk/products.csv\n");

    QStringList errors;
    const QStringList placed = ExportFiles::recover(root, &errors);
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(placed, (QStringList{path(u"hu/pictures01.csv"_s), path(u"sk/products.csv"_s)}));
    EXPECT_EQ(readFile(path(u"hu/products.csv"_s)), "new hu");
    EXPECT_EQ(readFile(path(u"hu/pictures01.csv"_s)), "new pictures");
    EXPECT_EQ(readFile(path(u"sk/products.csv"_s)), "new sk");
    EXPECT_EQ(everything(root), (QStringList{u"hu/filter_other.csv"_s, u"hu/pictures01.csv"_s,
                                             u"hu/products.csv"_s, u"sk/products.csv"_s}));
}

TEST(ExportFilesTest, StagedFilesOfARunThatNeverReachedItsJournalAreDropped)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString products = QDir(root).filePath(u"hu/products.csv"_s);
    writeFile(products, "old");
    writeFile(ExportFiles::stagingPath(products), "half");
    EXPECT_TRUE(ExportFiles::recover(root).isEmpty());
    EXPECT_EQ(readFile(products), "old");
    EXPECT_EQ(everything(root), QStringList{u"hu/products.csv"_s});
}

TEST(ExportFilesTest, ACommitReplacesTheWholeSetAndLeavesNothingBeside)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeFile(QDir(root).filePath(u"hu/products.csv"_s), "old");
    ExportFiles files(root);
    files.start(u"hu"_s, u"products.csv"_s, u"h"_s);
    files.append(u"hu"_s, u"products.csv"_s, ExportFiles::encode(u"line"_s));
    files.start(u"sk"_s, u"products.csv"_s, u"s"_s);
    ASSERT_TRUE(files.commit()) << files.errors().join(u"; "_s).toStdString();
    EXPECT_EQ(readFile(QDir(root).filePath(u"hu/products.csv"_s)), "h\r\nline\r\n");
    EXPECT_EQ(readFile(QDir(root).filePath(u"sk/products.csv"_s)), "s\r\n");
    EXPECT_EQ(everything(root), (QStringList{u"hu/products.csv"_s, u"sk/products.csv"_s}));
}

// A file that fails its read-back check keeps its previous version; the rest of the set
// goes in, and a whole file written by another writer joins the set and its placed step.
TEST(ExportFilesTest, AFileFailingItsCheckKeepsItsPreviousVersionTheOthersGoIn)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeFile(QDir(root).filePath(u"hu/feed.csv"_s), "good old feed");
    ExportFiles files(root);
    files.start(u"hu"_s, u"feed.csv"_s, u"broken"_s);
    QString checked;
    files.setCheck(u"hu"_s, u"feed.csv"_s, [&checked](const QString& path) {
        checked = QString::fromUtf8(readFile(path));
        return QStringList{u"hu/feed.csv, line 1: broken"_s};
    });
    files.start(u"hu"_s, u"products.csv"_s, u"p"_s);
    files.setCheck(u"hu"_s, u"products.csv"_s, [](const QString&) { return QStringList(); });
    const QString whole = files.startWhole(u"hu"_s, u"book.xlsx"_s);
    writeFile(whole, "workbook");
    QStringList placed;
    files.whenPlaced(u"hu"_s, u"book.xlsx"_s, [&placed](const QString& path) { placed.append(path); });
    files.whenPlaced(u"hu"_s, u"feed.csv"_s, [&placed](const QString& path) { placed.append(path); });

    ASSERT_TRUE(files.commit()) << files.errors().join(u"; "_s).toStdString();
    EXPECT_EQ(checked, u"broken\r\n"_s); // the complete file, read back from disk
    EXPECT_EQ(files.checkFailures(), QStringList{u"hu/feed.csv, line 1: broken"_s});
    EXPECT_EQ(readFile(QDir(root).filePath(u"hu/feed.csv"_s)), "good old feed");
    EXPECT_EQ(readFile(QDir(root).filePath(u"hu/products.csv"_s)), "p\r\n");
    EXPECT_EQ(readFile(QDir(root).filePath(u"hu/book.xlsx"_s)), "workbook");
    EXPECT_EQ(everything(root), (QStringList{u"hu/book.xlsx"_s, u"hu/feed.csv"_s, u"hu/products.csv"_s}));
    files.runPlacedSteps();
    EXPECT_EQ(placed, QStringList{QDir(root).filePath(u"hu/book.xlsx"_s)});
}

TEST(ExportFilesTest, AWholeFileNeverWrittenFailsTheSetAndADiscardRemovesIt)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    {
        ExportFiles files(root);
        files.start(u"hu"_s, u"products.csv"_s, u"p"_s);
        files.startWhole(u"hu"_s, u"book.xlsx"_s);
        EXPECT_FALSE(files.commit());
        EXPECT_EQ(everything(root), QStringList());
    }
    {
        ExportFiles files(root);
        writeFile(files.startWhole(u"hu"_s, u"book.xlsx"_s), "workbook");
        files.discard();
        EXPECT_EQ(everything(root), QStringList());
    }
}

// Every file of a site goes to its folder: a folder that cannot be made is told once,
// however many of its files were started, and the set is not written.
TEST(ExportFilesTest, AFolderThatCannotBeMadeIsToldOnce)
{
    QTemporaryDir dir;
    writeFile(QDir(dir.path()).filePath(u"taken"_s), "a file where the export folder was to be");
    const QString root = QDir(dir.path()).filePath(u"taken/export"_s);
    ExportFiles files(root);
    for (const QString& name : {u"products.csv"_s, u"pictures01.csv"_s, u"pictures02.csv"_s})
        files.start(u"hu"_s, name, u"h"_s);
    EXPECT_EQ(files.startWhole(u"hu"_s, u"book.xlsx"_s), QString());
    files.start(u"sk"_s, u"products.csv"_s, u"s"_s);
    EXPECT_FALSE(files.commit());
    EXPECT_EQ(files.errors(), (QStringList{u"Cannot create the directory "_s + files.directoryOf(u"hu"_s),
                                           u"Cannot create the directory "_s + files.directoryOf(u"sk"_s)}));
}

// Two runs into one folder side by side: each makes its files under names of its own, a
// run's start sweeps away nothing of a run at work, and each set goes in whole.
TEST(ExportFilesTest, RunsSideBySideKeepToTheirOwnFiles)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const auto path = [&](const QString& relative) { return QDir(root).filePath(relative); };
    ExportFiles first(root);
    first.start(u"hu"_s, u"products.csv"_s, u"first"_s);
    writeFile(first.startWhole(u"hu"_s, u"book.xlsx"_s), "first workbook");

    ExportFiles second(root);
    EXPECT_TRUE(ExportFiles::recover(root).isEmpty()); // as every run starts
    second.start(u"hu"_s, u"products.csv"_s, u"second"_s);
    writeFile(second.startWhole(u"hu"_s, u"book.xlsx"_s), "second workbook");
    ASSERT_TRUE(second.commit()) << second.errors().join(u"; "_s).toStdString();
    EXPECT_EQ(readFile(path(u"hu/book.xlsx"_s)), "second workbook");
    EXPECT_EQ(readFile(path(u"hu/products.csv"_s)), "second\r\n");

    ASSERT_TRUE(first.commit()) << first.errors().join(u"; "_s).toStdString();
    EXPECT_EQ(readFile(path(u"hu/book.xlsx"_s)), "first workbook");
    EXPECT_EQ(readFile(path(u"hu/products.csv"_s)), "first\r\n");
    EXPECT_EQ(everything(root), (QStringList{u"hu/book.xlsx"_s, u"hu/products.csv"_s}));
}

// What killed runs leave: a set whose journal names the run's own staging files is
// finished; the files runs were still making, and a lock file whatever it holds, go
// once no run is at work.
TEST(ExportFilesTest, WhatKilledRunsLeftIsFinishedOrDropped)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const auto path = [&](const QString& relative) { return QDir(root).filePath(relative); };
    const QString products = path(u"hu/products.csv"_s);
    const QString staged = ExportFiles::stagingPath(products, u"5eed5eed5eed5eed"_s);
    writeFile(products, "old");
    writeFile(staged, "new");
    QByteArray journal = "varnoka export set\nhu/products.csv\t";
    journal += QDir(root).relativeFilePath(staged).toUtf8();
    journal += '\n';
    writeFile(ExportFiles::journalPath(root), journal);
    // Another run, killed while it made its files.
    writeFile(ExportFiles::wholePath(path(u"hu/book.xlsx"_s), u"deaddeaddeaddead"_s), "half a workbook");
    writeFile(ExportFiles::stagingPath(path(u"sk/products.csv"_s), u"deaddeaddeaddead"_s) + u".a1B2c3"_s, "half");
    writeFile(ExportFiles::lockPath(root), "4242\nvarnoka\nanother-host\n");

    QStringList errors;
    EXPECT_EQ(ExportFiles::recover(root, &errors), QStringList{products});
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(readFile(products), "new");
    EXPECT_EQ(everything(root), QStringList{u"hu/products.csv"_s});
}

// The folder's lock is the kernel's on an open file: a lock file left by a run that died,
// empty or not, holds no commit up. A live holder makes a commit wait, then give up with
// every previous file in place; its caller may leave the wait, and nothing of the set stays.
TEST(ExportFilesTest, OnlyALiveHolderOfTheFolderLockHoldsACommitUp)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString products = QDir(root).filePath(u"hu/products.csv"_s);
    writeFile(products, "old");
    for (const QByteArray& left : {QByteArray(), QByteArray("4242\nvarnoka\nanother-host\n")}) {
        writeFile(ExportFiles::lockPath(root), left);
        ExportFiles files(root);
        files.start(u"hu"_s, u"products.csv"_s, u"new"_s);
        QElapsedTimer took;
        took.start();
        ASSERT_TRUE(files.commit()) << files.errors().join(u"; "_s).toStdString();
        EXPECT_LT(took.elapsed(), 10000);
        EXPECT_EQ(readFile(products), "new\r\n");
        EXPECT_EQ(everything(root), QStringList{u"hu/products.csv"_s}); // the lock file went with its holder
    }

    OtherRunsLock other(ExportFiles::lockPath(root));
    ASSERT_TRUE(other.held());
    {
        ExportFiles files(root);
        files.setLockWait(300);
        int waits = 0;
        files.setWhileWaiting([&waits] { ++waits; });
        files.start(u"hu"_s, u"products.csv"_s, u"newer"_s);
        EXPECT_FALSE(files.commit());
        EXPECT_EQ(files.errors(), QStringList{u"Another export is putting its files into "_s + root});
        EXPECT_GT(waits, 1);
    }
    {
        ExportFiles files(root);
        files.setWhileWaiting([] { throw std::runtime_error("cancelled"); });
        files.start(u"hu"_s, u"products.csv"_s, u"newer"_s);
        writeFile(files.startWhole(u"hu"_s, u"book.xlsx"_s), "workbook");
        EXPECT_THROW(files.commit(), std::runtime_error);
    }
    EXPECT_EQ(readFile(products), "new\r\n");
    const QString lockName = QFileInfo(ExportFiles::lockPath(root)).fileName();
    EXPECT_EQ(everything(root), (QStringList{u"hu/products.csv"_s, lockName}));

    other.release();
    ExportFiles files(root);
    files.start(u"hu"_s, u"products.csv"_s, u"newest"_s);
    ASSERT_TRUE(files.commit()) << files.errors().join(u"; "_s).toStdString();
    EXPECT_EQ(readFile(products), "newest\r\n");
    EXPECT_EQ(everything(root), QStringList{u"hu/products.csv"_s});
}

TEST(ExportFilesTest, AFullDiskIsToldWithWhatTheSetNeeds)
{
    struct Case {
        qint64 needed;
        qint64 available;
        const char* told;
    };
    const Case cases[] = {
        {3000000, 1000000, "The disk is full: the export files need at least 2.9 MB in /srv/export; free there: 976.6 KB"},
        {5368709120, 1073741824, "The disk is full: the export files need at least 5.0 GB in /srv/export; free there: 1.0 GB"},
        {1536, 0, "The disk is full: the export files need at least 1.5 KB in /srv/export; free there: 0 bytes"},
        {1000, 999, "The disk is full: the export files need at least 1000 bytes in /srv/export; free there: 999 bytes"},
        {1000, 1000, ""}, // it fits: the failure was something else
        {0, 0, ""},
        {1000, -1, ""}, // the free space is not known
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportFiles::diskFullMessage(u"/srv/export"_s, c.needed, c.available), QString::fromUtf8(c.told))
            << c.needed << " / " << c.available;
    }
}

// A write that fails is told as a full disk when the disk lacks room for the set, with
// what the whole set needs; otherwise its own error stands. A really full disk would
// need a file system of the test's own: here the write fails on a file-size limit, and
// the room is the test's to say.
TEST(ExportFilesTest, AFailedWriteIsToldAsAFullDiskOnlyWhenTheSetDoesNotFit)
{
    struct Case {
        const char* name;
        qint64 free;
        bool full;
    };
    const Case cases[] = {{"no room", 100 * 1024, true}, {"room enough", qint64(1) << 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString root = dir.path();
        const QString products = QDir(root).filePath(u"hu/products.csv"_s);
        writeFile(products, "old");
        ExportFiles files(root);
        files.setFreeSpace([&](const QString& folder) {
            EXPECT_EQ(folder, root);
            return c.free;
        });
        const QString line(1000, u'x');
        qint64 bytes = 3; // the header line
        {
            const FileSizeLimit limit(64 * 1024);
            ASSERT_TRUE(limit.set());
            files.start(u"hu"_s, u"products.csv"_s, u"h"_s);
            for (int i = 0; i < 200; ++i) {
                files.append(u"hu"_s, u"products.csv"_s, ExportFiles::encode(line));
                bytes += 1002;
            }
            EXPECT_FALSE(files.commit());
        }
        if (c.full) {
            EXPECT_EQ(files.errors(), QStringList{ExportFiles::diskFullMessage(root, bytes, c.free)});
        } else {
            EXPECT_FALSE(files.errors().isEmpty());
            EXPECT_TRUE(files.errors().filter(u"disk is full"_s).isEmpty()) << files.errors().join(u"; "_s).toStdString();
        }
        EXPECT_EQ(readFile(products), "old");
        EXPECT_EQ(everything(root), QStringList{u"hu/products.csv"_s});
    }
}

} // namespace
