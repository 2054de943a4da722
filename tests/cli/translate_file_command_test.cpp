/*
 * Tests the translate command's file round trip. `--missing` writes the phrases an export still
 * lacks as a CSV, `--load` stores a filled-in CSV into laptop_adatbazis_forditasok, and `--set`
 * stores a single text. The suite loads the description fixture and the export fixture once, then
 * inserts b_betu rows for products 3 and 1. The tests write and read the CSV files through
 * writeAll and readAll. They count dictionary rows before and after each load to see how many were
 * stored.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", which no expected content matches, so a
    // missing file fails the comparison instead of passing as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // This is true only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The export fixture: HU and SK translated, CZ not at all.
class TranslateFileCommandTest : public testing_support::CommandSuite<TranslateFileCommandTest> {
protected:
    static void SetUpTestSuite()
    {
        CommandSuite::SetUpTestSuite();
        // Without a database, no fixture is loaded.
        if (!db->ok())
            return;
        description_golden::loadFixture(*db);
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/fixture/fixture.sql"_s)));
        db->exec(u"INSERT INTO b_betu (a_product_id) VALUES (3), (1);"_s);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The row count tells a test how many rows a load stored.
    int dictionaryRows() { return db->count(u"laptop_adatbazis_forditasok"_s); }
};

// The phrases an export lacks go out as a file, come back filled in, and the same
// export then runs without a question; loading the file again changes nothing.
TEST_F(TranslateFileCommandTest, MissingPhrasesOutAndIn_ThenTheExportRuns)
{
    const QStringList exportArgs{u"marked"_s, u"--sites"_s, u"hu,cz"_s};
    const CliRun out = run(QStringList{u"translate"_s, u"--missing"_s, path(u"todo.csv"_s)} + exportArgs);
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    const QByteArray todo = readAll(path(u"todo.csv"_s));
    EXPECT_TRUE(todo.startsWith("phrase,language,translation\r\n"));
    EXPECT_TRUE(todo.contains(u"\"MERIDANT laptop bolt és webáruház\",\"CZ\",\"\"\r\n"_s.toUtf8())) << todo.constData();
    EXPECT_TRUE(todo.contains("\"Laptop\",\"CZ\",\"\"\r\n"));
    // There is one CRLF per phrase plus one for the header; for example, 8 CRLFs give 7 phrases.
    const qsizetype phrases = todo.count("\r\n") - 1;
    EXPECT_EQ(out.out, QString::number(phrases) + u" missing phrase(s) written to "_s + path(u"todo.csv"_s) + u'\n');
    EXPECT_FALSE(QFile::exists(path(u"hu"_s))); // a trial: no export file anywhere
    const int before = dictionaryRows();

    // One row filled in: the empty rows are left for later.
    QByteArray half = todo;
    // Only the Laptop row gets a translation; every other row keeps its empty third field.
    half.replace("\"Laptop\",\"CZ\",\"\"\r\n", "\"Laptop\",\"CZ\",\"filled in\"\r\n");
    ASSERT_TRUE(writeAll(path(u"half.csv"_s), half));
    CliRun in = run({u"translate"_s, u"--load"_s, path(u"half.csv"_s)});
    EXPECT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_EQ(dictionaryRows(), before + 1);
    // The phrases - 1 empty rows are reported on stderr and skipped, while the exit code stays 0.
    EXPECT_EQ(in.err, QString::number(phrases - 1) + u" row(s) without a translation left out\n"_s);
    const int added = 1;

    QByteArray filled = todo;
    // Every empty translation at a line end is filled, the Laptop row included even though it was
    // stored before.
    filled.replace(",\"\"\r\n", ",\"filled in\"\r\n");
    ASSERT_TRUE(writeAll(path(u"filled.csv"_s), filled));
    in = run({u"translate"_s, u"--load"_s, path(u"filled.csv"_s)});
    EXPECT_EQ(in.exitCode, 0) << in.err.toStdString();
    // The row loaded earlier, with the same text, counts as already there, neither added nor
    // replaced. For example, 7 phrases give "added 6, replaced 0, already there 1".
    EXPECT_EQ(in.out, u"added "_s + QString::number(phrases - added) + u", replaced 0, already there "_s
                          + QString::number(added) + u'\n');
    EXPECT_EQ(dictionaryRows(), before + phrases);

    const CliRun again = run(QStringList{u"translate"_s, u"--missing"_s, path(u"none.csv"_s)} + exportArgs);
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    // Nothing is missing any more, so the file holds the header alone.
    EXPECT_EQ(readAll(path(u"none.csv"_s)), QByteArray("phrase,language,translation\r\n"));
    QTemporaryDir exportDir;
    const CliRun exported = run(QStringList{u"export"_s} + exportArgs + QStringList{u"--out"_s, exportDir.path()});
    // Exit code 3 is what a missing translation gives, as the workbook tests show; any other
    // outcome passes, since only translations are checked here.
    EXPECT_NE(exported.exitCode, 3) << exported.err.toStdString();
    EXPECT_FALSE(exported.err.contains(u"missing translation"_s)) << exported.err.toStdString();
}

// A text already in the dictionary is told and kept, and then nothing of the file is
// stored; --replace changes it. --set follows the same rule.
TEST_F(TranslateFileCommandTest, ExistingTextsAreNeverOverwrittenWithoutReplace)
{
    // A CZ text for Kè already exists, and it differs from the file's Kč.
    db->addTranslation(u"Kè"_s, u"CZ"_s, u"Kc"_s);
    // The file holds a new SK row and a conflicting CZ row. The lower-case "cz" is read as CZ, as
    // the refusal message shows.
    ASSERT_TRUE(writeAll(path(u"t.csv"_s), u"phrase,language,translation\r\nÚj,SK,Nový\r\nKè,cz,Kč\r\n"_s.toUtf8()));
    const int before = dictionaryRows();
    CliRun r = run({u"translate"_s, u"--load"_s, path(u"t.csv"_s)});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(r.err.contains(u"already in the dictionary: Kè (CZ): Kc\n"_s)) << r.err.toStdString();
    // The count is unchanged, so the valid SK row was not stored either: one conflict stores
    // nothing of the file.
    EXPECT_EQ(dictionaryRows(), before);

    struct Step {
        QStringList args;
        int exitCode;
        QString stored; // the newest CZ text of Kè afterwards
    };
    // The steps run in order and each depends on the one before it. A different text via --set is
    // refused with 4, the same text via --set is accepted, --load with --replace writes the file's
    // Kč, and --set with --replace overwrites that.
    const Step steps[] = {
        {{u"translate"_s, u"Kè"_s, u"--lang"_s, u"cz"_s, u"--set"_s, u"Kč"_s}, 4, u"Kc"_s},
        {{u"translate"_s, u"Kè"_s, u"--lang"_s, u"cz"_s, u"--set"_s, u"Kc"_s}, 0, u"Kc"_s},
        {{u"translate"_s, u"--load"_s, path(u"t.csv"_s), u"--replace"_s}, 0, u"Kč"_s},
        {{u"translate"_s, u"Kè"_s, u"--lang"_s, u"cz"_s, u"--set"_s, u"K"_s, u"--replace"_s}, 0, u"K"_s},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.args.join(u' ').toStdString());
        r = run(step.args);
        EXPECT_EQ(r.exitCode, step.exitCode) << r.err.toStdString();
        // Looking up Kè without --set prints its stored CZ text and a newline.
        EXPECT_EQ(run({u"translate"_s, u"Kè"_s, u"--lang"_s, u"cz"_s}).out, step.stored + u'\n');
    }
    // The SK row went in with the --replace load.
    EXPECT_EQ(db->scalar(u"SELECT forditas FROM laptop_adatbazis_forditasok WHERE szocikk='Új' AND language='SK';"_s),
              u"Nový"_s);
    // A malformed file stores nothing either.
    ASSERT_TRUE(writeAll(path(u"bad.csv"_s), "phrase,language,translation\r\nA,SK,a\r\nB,XX,b\r\n"));
    r = run({u"translate"_s, u"--load"_s, path(u"bad.csv"_s)});
    EXPECT_EQ(r.exitCode, 4);
    // The bad language is in the file's third line.
    EXPECT_TRUE(r.err.contains(u"bad.csv, line 3: the language is HU, SK or CZ, not \"XX\""_s)) << r.err.toStdString();
    // Row A, which comes before the bad line and is valid, is not stored either: loading is all or
    // nothing.
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s, u"szocikk='A'"_s), 0);
}

} // namespace
