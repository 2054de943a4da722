#include <QDir>
#include <QFile>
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

} // namespace
