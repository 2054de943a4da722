/*
 * Tests ZipArchive: opening lists members in order with their names and compressed sizes, read and
 * extract inflate a member only up to a given byte limit, input that is not an archive is refused
 * with a message, and isUnsafeName flags member names that could leave an extraction directory.
 * Archives are built with writeArchive.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "support/zip_files.h"
#include "workbook/zip_archive.h"

using namespace Qt::StringLiterals;
using workbook::ZipArchive;

namespace {

using testing_support::writeArchive;

TEST(ZipArchiveTest, MembersAreListedAndReadWithinTheirLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.zip"_s);
    // 4 MiB of zeros compress to a small member that inflates far past the limit used below.
    const QByteArray zeros(4 * 1024 * 1024, '\0');
    writeArchive(path, {{u"prices.csv"_s, "1;2;3\n"}, {u"bomb.bin"_s, zeros}});

    QString error;
    const auto archive = ZipArchive::open(path, &error);
    ASSERT_TRUE(archive) << error.toStdString();
    ASSERT_EQ(archive->members().size(), 2);
    EXPECT_EQ(archive->members().at(0).name, u"prices.csv"_s);
    // A 100-byte limit is well above the 6 bytes this member holds.
    EXPECT_EQ(archive->read(archive->members().at(0), 100, &error), QByteArray("1;2;3\n"));

    // 4 MB of zeros packs into a few kB: the limit is counted while inflating.
    const workbook::ZipMember& bomb = archive->members().at(1);
    EXPECT_LT(bomb.compressedSize, 64 * 1024);
    EXPECT_EQ(archive->read(bomb, 1024 * 1024, &error), std::nullopt);
    // The message names the limit in bytes: 1024 * 1024 = 1048576.
    EXPECT_TRUE(error.contains(u"inflates to more than 1048576 bytes"_s)) << error.toStdString();
    const QString target = dir.filePath(u"bomb.bin"_s);
    EXPECT_FALSE(archive->extract(bomb, target, 1024 * 1024, &error));
    // A refused extraction leaves no partial file.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(archive->extract(archive->members().at(0), dir.filePath(u"prices.csv"_s), 100, &error));
}

TEST(ZipArchiveTest, WhatIsNotAnArchiveIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(u"good.zip"_s);
    writeArchive(good, {{u"a.csv"_s, QByteArray(10000, 'a')}});
    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();

    const QList<std::pair<QString, QByteArray>> broken{
        {u"text.zip"_s, "just some text"},
        {u"empty.zip"_s, QByteArray()},
        {u"truncated.zip"_s, bytes.left(bytes.size() / 2)},
    };
    for (const auto& [name, content] : broken) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QString error;
        EXPECT_EQ(ZipArchive::open(file.fileName(), &error), nullptr) << name.toStdString();
        EXPECT_TRUE(error.contains(u"cannot be read as a ZIP archive"_s)) << error.toStdString();
    }
    QString error;
    // A missing file also gives nullptr; its message is not checked here.
    EXPECT_EQ(ZipArchive::open(dir.filePath(u"absent.zip"_s), &error), nullptr);
}

TEST(ZipArchiveTest, NamesThatLeaveTheDestinationAreUnsafe)
{
    // ".." counts only as a whole path component, so "a..b.csv" passes, while parent steps with
    // either slash, absolute paths, drive letters and an empty name are refused.
    const std::pair<const char*, bool> cases[] = {
        {"prices.csv", false}, {"dir/prices.csv", false}, {"a..b.csv", false},
        {"../evil.csv", true}, {"dir/../../evil.csv", true}, {"/etc/evil.csv", true},
        {"C:evil.csv", true}, {"c:/evil.csv", true}, {"dir\\..\\evil.csv", true}, {"", true},
    };
    for (const auto& [name, unsafe] : cases)
        EXPECT_EQ(ZipArchive::isUnsafeName(QString::fromUtf8(name)), unsafe) << name;
}

} // namespace
