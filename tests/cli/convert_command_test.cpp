/*
 * Tests the "convert" and "build" commands, which need no database. "convert" turns a readable
 * component text of a named column into its '|'-separated record, and "build" turns a record back
 * into text. A value comes from the command line, or from standard input with one result per line.
 * A line that cannot be handled keeps its place in the output and makes the exit code 4, while
 * usage errors exit 1 and print nothing on standard output.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/cli_run.h"

using namespace Qt::StringLiterals;

namespace {

using testing_support::CliRun;

// The real program, with optional standard input; no database anywhere.
CliRun runCli(const QStringList& args, const QByteArray& input = {})
{
    // The connection file named here is never created, so any of these commands that needed the
    // database would fail.
    QTemporaryDir dir;
    return testing_support::runCli(QStringList{u"--config"_s, dir.filePath(u"none.conf"_s)} + args, input);
}

TEST(ConvertCommandTest, OneValueFromTheCommandLine)
{
    struct Case {
        QStringList args;
        const char* out;
    };
    // An empty hdmi text becomes "0||0". In "build merevlemez", '^' separates two drive records,
    // and their texts are joined with " + ". A usb record beginning with -1 builds to an empty
    // line.
    const Case cases[] = {
        {{u"convert"_s, u"processzor"_s, u"Intel Core i5-2410M (2 x 2.3GHz / 2.9GHz Turbo, 3MB Cache)"_s},
         "Intel|Core i5-2410M|2.3GHz|2.9GHz|2|3MB\n"},
        {{u"convert"_s, u"akkumulator"_s, u"6 cellás+4 óra"_s}, "6 cellás|4 óra\n"},
        {{u"convert"_s, u"hdmi"_s, u""_s}, "0||0\n"},
        {{u"convert"_s, u"nagyraktar"_s, u"ramiris"_s}, "Ramiris|7\n"},
        {{u"build"_s, u"merevlemez"_s, u"1|500 GB|SATA|5400rpm|1^2|128 GB|SSD||1"_s},
         "500 GB SATA 5400rpm + 128 GB SSD\n"},
        {{u"build"_s, u"usb"_s, u"-1|1|USB|1"_s}, "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out));
        EXPECT_EQ(r.err, QString());
    }
}

TEST(ConvertCommandTest, StandardInputGivesOneResultPerLine)
{
    // "\r\n" ends a line like "\n". The empty line still yields its empty record ("||||0|"), and
    // the last line converts without a trailing newline.
    const CliRun r = runCli({u"convert"_s, u"merevlemez"_s},
                            "1TB SATA 5400rpm\r\n\n500GB SATA + 128GB SSD\n2 x 500GB");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"1|1 TB|SATA|5400rpm|1\n||||0|\n1|500 GB|SATA||1^2|128 GB|SSD||1\n1|500 GB|||2\n"_s);

    // Empty input gives empty output, not a blank line.
    EXPECT_EQ(runCli({u"build"_s, u"memoria"_s}, {}).out, QString()) << "no input, no output";
}

TEST(ConvertCommandTest, ABadLineKeepsItsPlaceAndSetsTheExitCode)
{
    // The bad second line is echoed unchanged in its place, so output lines stay aligned with
    // input lines. The record "0||0" builds to an empty line.
    const CliRun r = runCli({u"build"_s, u"hdmi"_s}, "1|HDMI|1\nHDMI van\n0||0\n1|VGA|2\n");
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.out, u"HDMI\nHDMI van\n\n2 x VGA\n"_s);
    EXPECT_EQ(r.err, u"varnoka-cli: line 2: \"HDMI van\" is not a valid record: the present flag is not a whole number\n"_s);

    // With a single command-line value, a bad record is also echoed and exits 4; the message
    // counts the fields found against the 6 expected.
    const CliRun single = runCli({u"build"_s, u"processzor"_s, u"Intel Core 2 Duo"_s});
    EXPECT_EQ(single.exitCode, 4);
    EXPECT_EQ(single.out, u"Intel Core 2 Duo\n"_s);
    EXPECT_TRUE(single.err.contains(u"it has only 1 of its 6 fields"_s)) << single.err.toStdString();
}

// A warehouse is found by its supplier's key or by its name in any case; a text that
// names none is told with the known names, and the exit says some input was rejected.
TEST(ConvertCommandTest, WarehouseByNameOrRefusedNamingTheKnownOnes)
{
    const CliRun r = runCli({u"convert"_s, u"nagyraktar"_s}, "ATC\ned system\nwww.hrp.hu\nNobody Ltd\n\n");
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.out, u"ATC|3\nED System|2\nHRP|6\n|-1\n|-1\n"_s);
    EXPECT_TRUE(r.err.startsWith(u"varnoka-cli: line 4: \"Nobody Ltd\" names no warehouse (known: agem.sk, "_s))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"ATC, CHS"_s)) << r.err.toStdString();
    EXPECT_EQ(r.err.count(u'\n'), 1);
}

TEST(ConvertCommandTest, UsageErrors)
{
    struct Case {
        const char* name;
        QStringList args;
        const char* stderrPart;
    };
    // Column names are matched case-sensitively ("HDMI" is refused). nagyraktar can only be
    // converted, not built. A second value argument is refused with a hint to quote a value
    // containing blanks.
    const Case cases[] = {
        {"no_column", {u"convert"_s}, "convert needs a column name"},
        {"unknown_column", {u"convert"_s, u"gyarto"_s, u"x"_s}, "no component column \"gyarto\""},
        {"column_case", {u"build"_s, u"HDMI"_s, u"1|HDMI|1"_s}, "no component column \"HDMI\""},
        {"warehouse_has_no_readable_form", {u"build"_s, u"nagyraktar"_s, u"Ramiris|7"_s}, "no component column"},
        {"two_values", {u"convert"_s, u"usb"_s, u"USB"_s, u"2.0"_s}, "quote it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, QString());
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrPart))) << r.err.toStdString();
    }
}

} // namespace
