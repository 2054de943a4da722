// The filter files: a whole run compared byte for byte with files written by hand,
// then the rules the fixture cannot show in one run.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/filter_columns.h"
#include "export/filter_exporter.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

// Reads a whole file as raw bytes, with no newline conversion. If the file cannot be opened it
// returns the text "<missing>", so an absent file fails a comparison with a readable value instead
// of matching empty output.
std::string readBytes(const QString& path)
{
    QFile file(path);
    return (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>")).toStdString();
}

// A hand-written file as the program writes it: every line ending in CR LF.
std::string expectedBytes(const QString& path)
{
    // The text is split on LF alone, so the hand-written files must use bare LF endings: a line
    // already ending in CR LF would come out as CR CR LF. A missing file gives "<missing>\r\n",
    // which never equals written output.
    QString text = QString::fromStdString(readBytes(path));
    // Dropping one final LF keeps split from yielding an empty last line. "a\nb\n" becomes "a" and
    // "b", then "a\r\nb\r\n"; without the chop the result would end in an extra CR LF.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return QString(text.split(u'\n').join(u"\r\n"_s) + u"\r\n"_s).toStdString();
}

// What the user was told and asked, without the progress window's lines.
QStringList dialogue(const QStringList& transcript)
{
    QStringList said;
    // Lines keep their order and only the two progress-window prefixes are dropped. Confirm,
    // message and queryError lines all stay, so an unexpected one shows up in the comparisons.
    for (const QString& line : transcript) {
        if (!line.startsWith(u"progress: "_s) && !line.startsWith(u"log: "_s))
            said.append(line);
    }
    return said;
}

// The fixture loads once per suite through the shared db. gtest builds a new instance for each
// test, so each test gets a fresh transcript and temporary directory.
class FilterFilesTest : public testing_support::DatabaseSuite<FilterFilesTest> {
protected:
    static void SetUpTestSuite()
    {
        // The base set-up must run first, since it provides db. When the database is not available
        // the fixture SQL is not loaded and nothing is asserted here.
        DatabaseSuite::SetUpTestSuite();
        if (db->ok()) {
            ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/filters/fixture.sql"_s)));
        }
    }

    // Records every confirm, message, progress and log line as a transcript, and supplies the
    // scripted confirm answers.
    testing_support::ScriptedInteraction io;
    // Each test writes under its own temporary directory, which goes away with the fixture
    // instance.
    QTemporaryDir out;
};

TEST_F(FilterFilesTest, FixFiltersWritesEveryCategoryAndTheParametersByteForByte)
{
    // One test body checks both sites; SCOPED_TRACE tags every failure with the site it came from.
    for (const QString& site : {u"hu"_s, u"sk"_s}) {
        SCOPED_TRACE(site.toStdString());
        // The same io serves both iterations. Without clearing, the second site's transcript would
        // still begin with the first site's lines and the dialogue comparison would fail.
        io.clear();
        io.answerConfirm(true);
        // The files land in a subdirectory named after the site, out/hu and then out/sk.
        const exporting::FixFiltersOutcome outcome = exporting::FIXFilters(db->connection(), io, site, out.path());
        // Product 3's message names the site in capitals, built with toUpper, so for "sk" it
        // expects "Product 3 (SK, filters)".
        EXPECT_EQ(dialogue(io.transcript()),
                  (QStringList{u"confirm: Do you really want to start a Filter fix for site: "_s + site + u'?',
                               u"message: Product 3 ("_s + site.toUpper()
                                   + u", filters): too few items in kijelzo; left empty"_s,
                               u"message: Finished: FIXFilters for site: "_s + site}));
        const QDir expected(testing_support::sourcePath(u"tests/export/filters/"_s + site));
        const QDir written(QDir(out.path()).filePath(site));
        // Both listings are sorted by name, so comparing them catches an extra or a missing file
        // before any bytes are compared.
        const QStringList names = expected.entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(written.entryList(QDir::Files, QDir::Name), names);
        // The outcome's list of written files must count the same files as are on disk.
        EXPECT_EQ(outcome.written.size(), names.size());
        for (const QString& name : names)
            EXPECT_EQ(readBytes(written.filePath(name)), expectedBytes(expected.filePath(name))) << name.toStdString();
    }
}

TEST_F(FilterFilesTest, FixFiltersWritesNothingOnNoAndSaysFinishedWhenTheServerIsAway)
{
    // With a no, FIXFilters returns confirmed false and the transcript holds the question alone:
    // no progress, message or log line.
    io.answerConfirm(false);
    EXPECT_FALSE(exporting::FIXFilters(db->connection(), io, u"hu"_s, out.path()).confirmed);
    EXPECT_EQ(io.transcript(), QStringList{u"confirm: Do you really want to start a Filter fix for site: hu?"_s});

    // A separate database user lets the test cut off one connection without touching the shared
    // one.
    testing_support::OwnUser user(*db, u"filters"_s);
    shell::Connection main;
    ASSERT_TRUE(main.open(user.settings()));
    // The connection is opened before the user is shut out, so FIXFilters starts with an open
    // connection whose queries then fail.
    user.shutOut();
    io.clear();
    io.answerConfirm(true);
    EXPECT_TRUE(exporting::FIXFilters(main, io, u"cz"_s, out.path()).written.isEmpty());
    const QStringList said = dialogue(io.transcript());
    // Three lines remain after filtering: the confirm, the query error and the closing message,
    // which is still said although nothing was written.
    ASSERT_EQ(said.size(), 3);
    EXPECT_TRUE(said.at(1).startsWith(u"queryError: Error in Query: \r\rCould not connect to server"_s))
        << said.at(1).toStdString();
    EXPECT_EQ(said.at(2), u"message: Finished: FIXFilters for site: cz"_s);
    // Neither the refused run nor the failed one left anything in out, not even a site directory.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// The same five products, Dell's serial, maker and display record holding what the shop's
// importer cannot read: a "~" cuts a field, a line break the line, a ";" splits a
// parameter's values.
class FilterMendingTest : public testing_support::DatabaseSuite<FilterMendingTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (db->ok()) {
            ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/filters/fixture.sql"_s)));
            // Product 4 gets a ";" in its serial and a "~" in its maker. Its display record, whose
            // items are separated by "|", gets a third item holding "1920x1080;", then a real CR
            // LF from the C++ escapes, then "16:9".
            db->exec(u"UPDATE laptop_adatbazis SET sorszam = '104;A', gyarto = 'Dell~Inc', "_s
                     u"kijelzo = '14\"|LED|1920x1080;\r\n16:9|FHD|1|1|' WHERE id = 4;"_s);
        }
    }

    testing_support::ScriptedInteraction io;
    QTemporaryDir out;
};

TEST_F(FilterMendingTest, EveryLineParsesAndTheMendedValuesAreTold)
{
    io.answerConfirm(true);
    const exporting::FixFiltersOutcome outcome = exporting::FIXFilters(db->connection(), io, u"hu"_s, out.path());
    // All mendings arrive as one message, its parts separated by a lone CR, in product order and
    // then field order. Product 3's short display record therefore comes first.
    EXPECT_EQ(dialogue(io.transcript()),
              (QStringList{u"confirm: Do you really want to start a Filter fix for site: hu?"_s,
                           u"message: Product 3 (HU, filters): too few items in kijelzo; left empty\r"_s
                           u"Product 4 (HU, filters): product_sku held \"~\"; written as \"104;A/Dell-Inc\"\r"_s
                           u"Product 4 (HU, filters): gyarto held \"~\"; written as \"Dell-Inc\"\r"_s
                           u"Product 4 (HU, filters): kijelzofelbontas held \";\" and a line break; "_s
                           u"written as \"1920x1080, 16:9\""_s,
                           u"message: Finished: FIXFilters for site: hu"_s}));

    // The shop's view: a line per CR LF, every field enclosed in "~", the header's count.
    const QDir written(QDir(out.path()).filePath(u"hu"_s));
    const QStringList names = written.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(outcome.written.size(), names.size());
    for (const QString& name : names) {
        const QString text = QString::fromStdString(readBytes(written.filePath(name)));
        ASSERT_TRUE(text.endsWith(u"\r\n"_s)) << name.toStdString();
        // After the final CR LF is removed and the text is split on CR LF, a stray lone CR or LF
        // inside a field would stay in a line and fail the pattern below, which excludes both.
        const QStringList lines = text.chopped(2).split(u"\r\n"_s);
        // filter_parameters.csv has 6 fields per line; every other file has 24.
        const int fields = name == u"filter_parameters.csv"_s ? 6 : 24;
        // Each field is enclosed in "~" and holds no "~", CR or LF. For 6 fields the pattern
        // becomes "^~[^~\r\n]*~(,~[^~\r\n]*~){5}$".
        const QRegularExpression line(u"^~[^~\r\n]*~(,~[^~\r\n]*~){%1}$"_s.arg(fields - 1));
        for (const QString& l : lines)
            EXPECT_TRUE(line.match(l).hasMatch()) << name.toStdString() << ": " << l.toStdString();
    }

    // Byte for byte the fixture's files with the mended values in place: a ";" stays in the
    // SKU, which no file joins with ";".
    const QDir expected(testing_support::sourcePath(u"tests/export/filters/hu"_s));
    EXPECT_EQ(names, expected.entryList(QDir::Files, QDir::Name));
    // Each pair swaps a hand-written text for its mended form. The pairs cover product 4's line in
    // its category file, the maker parameter's value list and the display-resolution value list.
    const std::pair<QString, QString> mended[] = {
        {u"~104/Dell~,~Laptop~,~Dell~,~Intel~,~Intel Core i7~,~14~,~1920x1080~,"_s,
         u"~104;A/Dell-Inc~,~Laptop~,~Dell-Inc~,~Intel~,~Intel Core i7~,~14~,~1920x1080, 16:9~,"_s},
        {u"~laptop_gyarto~,~Gyártó~,~Y~,~S~,~Dell;HP;Lenovo~"_s, u"~laptop_gyarto~,~Gyártó~,~Y~,~S~,~Dell-Inc;HP;Lenovo~"_s},
        {u"~1366x768;1600x900;1920x1080~"_s, u"~1366x768;1600x900;1920x1080, 16:9~"_s},
    };
    for (const QString& name : names) {
        QString bytes = QString::fromStdString(expectedBytes(expected.filePath(name)));
        // No "before" text occurs inside another pair's "after" text, so the order of the
        // replacements does not change the result.
        for (const auto& [before, after] : mended)
            bytes.replace(before, after);
        EXPECT_EQ(readBytes(written.filePath(name)), bytes.toStdString()) << name.toStdString();
    }
}

TEST(FilterRules, ValuesTheImporterCannotReadAreMended)
{
    // value is the raw text, listed says whether it goes into a ";"-joined list, and written is
    // the expected result.
    struct Case {
        const char* value;
        bool listed;
        const char* written;
    };
    // Traced on "~;\r\n\r\n" with listed set: "~" becomes "-", ";" becomes ",", and each CR LF
    // pair becomes one blank, giving "-," and two blanks. A lone CR or LF also becomes a blank, as
    // "a\rb\nc" shows.
    const Case cases[] = {
        {"Dell~Inc", false, "Dell-Inc"},
        {"a;b", false, "a;b"}, // the SKU and the category: no file joins them with ";"
        {"a;b", true, "a,b"},
        {"2 x 2.3GHz\r\n(Turbo)", true, "2 x 2.3GHz (Turbo)"},
        {"a\rb\nc", false, "a b c"},
        {"~;\r\n\r\n", true, "-,  "},
        {"15,6\" \"Full HD\"", true, "15,6\" \"Full HD\""}, // commas and quotes are safe inside "~"
    };
    for (const Case& c : cases)
        EXPECT_EQ(exporting::mendedFilterValue(QString::fromUtf8(c.value), c.listed), QString::fromUtf8(c.written))
            << c.value;
}

TEST(FilterRules, OperatingSystemNames)
{
    // Each record is "|"-separated with the system name third. Some names are lengthened and
    // others shortened, so each case fixes one mapping. In the last case entries are separated by
    // "^", and only the first one, whose second field is 0, is read.
    const std::pair<const char*, const char*> cases[] = {
        {"1|1|Microsoft Windows 8 Professional|1", "Microsoft Windows 8 Professional"},
        {"1|1|Microsoft Windows 8 RT|1", "Microsoft Windows 8 RT"},
        {"1|1|Microsoft Windows 7 Ultimate|1", "Microsoft Windows 7 Ultimate"},
        {"1|1|Microsoft Windows Vista Business|1", "Microsoft Windows Vista Business"},
        {"1|1|Microsoft Windows Vista|1", "Microsoft Windows Vista Home Premium"},
        {"1|1|Microsoft Windows XP|1", "Microsoft Windows XP Home"},
        {"1|1|Microsoft Office|1", "Microsoft"},
        {"1|1|MeeGo 1.2|1", "Intel Meego"},
        {"1|1|Mac OS X Lion|1", "Mac OS X"},
        {"1|1|FreeDOS|1", "Operációs rendszer nélkül"},
        {"1|0|Microsoft Windows 8|1^2|1|Linux|1", "Operációs rendszer nélkül"}, // the first entry only
    };
    for (const auto& [record, value] : cases)
        EXPECT_EQ(exporting::Generate_Filter_operaciosrendszer(QString::fromUtf8(record)).value_or(u"<short>"_s),
                  QString::fromUtf8(value))
            << record;
    // A record with too few fields gives an empty optional. In the loop, value_or turns that into
    // "<short>" so a mismatch prints readably.
    EXPECT_FALSE(exporting::Generate_Filter_operaciosrendszer(u"1"_s));
}

TEST(FilterRules, PrefixesLabelsAndFileNames)
{
    // A later hit overwrites an earlier one; SK and CZ share their words.
    EXPECT_EQ(exporting::GetPreHeader(u"Laptop és tablet"_s, u"hu"_s), u"tablet_"_s);
    EXPECT_EQ(exporting::GetPreHeader(u"Stolné PC"_s, u"cz"_s), QString()); // "é" is no "e"
    // Matching ignores case: the upper-case "STOLNE pc" still gives the lower-case prefix
    // "stolne_".
    EXPECT_EQ(exporting::GetPreHeader(u"STOLNE pc"_s, u"cz"_s), u"stolne_"_s);
    // An unknown site gives an empty prefix even for a word that another site knows.
    EXPECT_EQ(exporting::GetPreHeader(u"Laptop"_s, u"de"_s), QString());
    // For hu a column name maps to its label; for sk, and for a name without a label, it passes
    // through unchanged.
    EXPECT_EQ(exporting::ChangeNameForSite(u"hu"_s, u"uzemido"_s), u"Üzemidõ"_s);
    EXPECT_EQ(exporting::ChangeNameForSite(u"sk"_s, u"gyarto"_s), u"gyarto"_s);
    EXPECT_EQ(exporting::ChangeNameForSite(u"hu"_s, u"product_sku"_s), u"product_sku"_s);
    // The outer blanks and the double quotes are removed, so " 15.6\"\" " becomes "15.6".
    EXPECT_EQ(exporting::MakeValid(u" 15.6\"\" "_s), u"15.6"_s);

    // The category name is kept as it is, with its blanks and hyphen, between "filter_" and
    // ".csv".
    EXPECT_EQ(exporting::filterFileName(u"Minden egyben PC - AIO PC"_s), u"filter_Minden egyben PC - AIO PC.csv"_s);
    // Slashes, the backslash, the tab and the newline each become "_" while dots stay. So
    // "../../etc\\x\ty\n" gives "filter_.._.._etc_x_y_.csv", a name with no path separator left in
    // it.
    EXPECT_EQ(exporting::filterFileName(u"../../etc\\x\ty\n"_s), u"filter_.._.._etc_x_y_.csv"_s);
}

} // namespace
