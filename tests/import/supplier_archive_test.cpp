/*
 * Checks that unpacking a supplier ZIP archive writes only its CSV members into a destination
 * folder, reports the last one written, and refuses members whose names would land outside that
 * folder or that inflate past a size or ratio limit. It also checks that the archive is deleted or
 * kept as the caller asks. Each test builds an archive with the zip writer helper inside a fresh
 * temporary root and calls unpackCsvMembers. It then compares the returned UnpackOutcome (path,
 * extracted, problems) with what is actually on disk.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "import/supplier_archive.h"
#include "support/qt_printers.h"
#include "support/zip_writer.h"

using namespace Qt::StringLiterals;

namespace {

// Each test gets its own temporary root holding an empty dest folder, with the archive path beside
// it rather than inside it, so dest can be checked for stray files.
class UnpackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion in SetUp ends the test at once, so no test runs against a destination that
        // does not exist.
        ASSERT_TRUE(QDir(root.path()).mkdir(u"dest"_s));
        dest = root.filePath(u"dest"_s);
        zip = root.filePath(u"atc.zip"_s);
    }
    QByteArray read(const QString& path) const
    {
        QFile file(path);
        // An unreadable or absent file reads as a marker instead of empty bytes, so a missing file
        // never compares equal to expected content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir root;
    QString dest;
    QString zip;
};

// Members are taken in archive order: first.csv and lists/Second.CSV count as CSV, readme.txt does
// not, and the reported path is the last CSV member with its subfolder kept.
TEST_F(UnpackTest, EveryCsvMemberIsExtracted_TheLastIsReported_TheArchiveDeleted)
{
    testing_support::writeZip(zip, {{u"first.csv"_s, "A;1"}, {u"readme.txt"_s, "hello"},
                                    {u"lists/Second.CSV"_s, "B;2"}});
    const import::UnpackOutcome outcome = import::unpackCsvMembers(zip, dest, true);
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(u"; "_s).toStdString();
    // The upper-case extension still counts as CSV, and the member's folder is recreated under
    // dest.
    EXPECT_EQ(outcome.path, QDir(dest).filePath(u"lists/Second.CSV"_s));
    EXPECT_EQ(outcome.extracted.size(), 2);
    EXPECT_EQ(read(QDir(dest).filePath(u"first.csv"_s)), QByteArray("A;1"));
    EXPECT_EQ(read(outcome.path), QByteArray("B;2"));
    EXPECT_FALSE(QFile::exists(QDir(dest).filePath(u"readme.txt"_s)));
    // Passing true as the third argument deletes the archive once it has been unpacked.
    EXPECT_FALSE(QFile::exists(zip));
    // An archive that does not exist yields an empty string rather than a problem or an exception.
    EXPECT_EQ(import::UnpackZip(root.filePath(u"absent.zip"_s), dest, true), QString());
}

TEST_F(UnpackTest, NoCsvMember_NothingExtractedAndTheArchiveKeptWhenAsked)
{
    testing_support::writeZip(zip, {{u"prices.txt"_s, "A;1"}});
    // Passing false keeps the archive. An archive with no CSV member gives an empty path but is
    // not itself listed as a problem.
    const import::UnpackOutcome outcome = import::unpackCsvMembers(zip, dest, false);
    EXPECT_EQ(outcome.path, QString());
    EXPECT_TRUE(outcome.problems.isEmpty());
    EXPECT_TRUE(QDir(dest).isEmpty());
    EXPECT_TRUE(QFile::exists(zip));
}

TEST_F(UnpackTest, NamesLeavingTheDestination_AreRefusedAndSaid)
{
    // Three ways out of the folder are tried: a parent step, an absolute path and a drive-relative
    // name. Each yields one problem, while good.csv is still written and reported.
    testing_support::writeZip(zip, {{u"../evil.csv"_s, "evil"}, {u"/tmp/varnoka-absolute.csv"_s, "evil"},
                                    {u"C:evil.csv"_s, "evil"}, {u"good.csv"_s, "A;1"}});
    const import::UnpackOutcome outcome = import::unpackCsvMembers(zip, dest, true);
    EXPECT_EQ(outcome.path, QDir(dest).filePath(u"good.csv"_s));
    ASSERT_EQ(outcome.problems.size(), 3);
    // The first problem belongs to the first refused member and quotes its name as stored.
    EXPECT_TRUE(outcome.problems.first().contains(u"\"../evil.csv\" would be written outside"_s))
        << outcome.problems.first().toStdString();
    EXPECT_FALSE(QFile::exists(root.filePath(u"evil.csv"_s)));
    EXPECT_FALSE(QFile::exists(u"/tmp/varnoka-absolute.csv"_s));
    // Only the one acceptable member reaches dest; nothing is written beside it or at the absolute
    // path.
    EXPECT_EQ(QDir(dest).entryList(QDir::Files), QStringList{u"good.csv"_s});
}

// Half of a valid archive is written out, which cannot be read as ZIP. With deletion asked for,
// even this unreadable archive is removed.
TEST_F(UnpackTest, TruncatedArchive_IsReportedAndStillDeleted)
{
    testing_support::writeZip(root.filePath(u"whole.zip"_s), {{u"a.csv"_s, QByteArray(20000, 'a')}});
    const QByteArray bytes = read(root.filePath(u"whole.zip"_s));
    QFile cut(zip);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The cut is taken from the packed bytes of the whole archive, not from the 20000 bytes of
    // member data.
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    const import::UnpackOutcome outcome = import::unpackCsvMembers(zip, dest, true);
    EXPECT_EQ(outcome.path, QString());
    ASSERT_EQ(outcome.problems.size(), 1);
    EXPECT_TRUE(outcome.problems.first().contains(u"cannot be read as a ZIP archive"_s));
    EXPECT_FALSE(QFile::exists(zip));
}

TEST_F(UnpackTest, Bombs_AreRefusedByTheSizeAndByTheRatioLimit)
{
    // Per the messages, the first limit is a size in bytes (1 << 20 = 1048576) and the second a
    // packed-to-inflated ratio. Each case sets one of them tight and the other loose, so each
    // refusal has exactly one cause.
    const struct {
        import::UnpackLimits limits;
        const char* said;
    } cases[] = {
        {{1 << 20, 1000000, 1 << 30}, "inflates to more than 1048576 bytes"},
        {{qint64(1) << 30, 200, 1 << 20}, "inflates to more than 200 times its packed size"},
    };
    for (const auto& c : cases) {
        // Rewritten on every pass because the previous call deleted the archive. Eight megabytes
        // of zeros break both the 1 MiB size limit and the 200:1 ratio.
        testing_support::writeZip(zip, {{u"bomb.csv"_s, QByteArray(8 << 20, '\0')}, {u"ok.csv"_s, "A;1"}});
        const import::UnpackOutcome outcome = import::unpackCsvMembers(zip, dest, true, c.limits);
        ASSERT_EQ(outcome.problems.size(), 1) << c.said;
        EXPECT_TRUE(outcome.problems.first().contains(QString::fromLatin1(c.said)))
            << outcome.problems.first().toStdString();
        // A refused member leaves no partial file, and ok.csv is still extracted and reported
        // after it.
        EXPECT_FALSE(QFile::exists(QDir(dest).filePath(u"bomb.csv"_s)));
        EXPECT_EQ(outcome.path, QDir(dest).filePath(u"ok.csv"_s));
    }
    // The defaults refuse the same member: it packs far better than a thousand to one.
    testing_support::writeZip(zip, {{u"bomb.csv"_s, QByteArray(80 << 20, '\0')}});
    // Calling without limits uses the defaults; 80 MiB of zeros yields one problem.
    EXPECT_EQ(import::unpackCsvMembers(zip, dest, true).problems.size(), 1);
}

} // namespace
