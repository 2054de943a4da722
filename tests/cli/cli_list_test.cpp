#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

// Some columns of the listed lines, picked by the printed header: "id\tsorszam\t...".
QStringList columnsOf(const QStringList& lines, const QStringList& columns)
{
    const QStringList header = lines.value(0).split(u'\t');
    QStringList picked;
    for (const QString& line : lines) {
        const QStringList cells = line.split(u'\t');
        EXPECT_EQ(cells.size(), header.size()) << line.toStdString();
        QStringList row;
        for (const QString& column : columns)
            row.append(cells.value(header.indexOf(column), u"?"_s));
        picked.append(row.join(u'\t'));
    }
    return picked;
}

// The headless listing prints the window's rows, in its order, one escaped line each.
TEST(CliListTest, SelectorsPickAndOrderTheRows)
{
    testing_support::TestDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, published) VALUES "
            u"(1, '0300', 'Asus', 'Tab\\there', 1), (2, '0100', 'O\\'Neil', 'back\\\\slash', 0), "
            u"(3, '0200', 'Asus', 'two\\nlines', 0), (4, '0050', 'o\\'neil mini', 'x', 1);"_s);
    QTemporaryDir dir;
    const QString conf = testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db.settings());

    const QString header = u"id\tsorszam\tgyarto\tnev\tpublished"_s;
    struct Case {
        QStringList args;
        QStringList lines;
    };
    const Case cases[] = {
        {{},
         {header, u"4\t0050\to'neil mini\tx\t1"_s, u"3\t0200\tAsus\ttwo\\nlines\t0"_s,
          u"2\t0100\tO'Neil\tback\\\\slash\t0"_s, u"1\t0300\tAsus\tTab\\there\t1"_s}},
        {{u"--sort"_s, u"1"_s, u"--order"_s, u"0"_s, u"--limit"_s, u"1"_s},
         {header, u"4\t0050\to'neil mini\tx\t1"_s, u"2\t0100\tO'Neil\tback\\\\slash\t0"_s,
          u"3\t0200\tAsus\ttwo\\nlines\t0"_s, u"1\t0300\tAsus\tTab\\there\t1"_s}},
        {{u"--search"_s, u"o'n"_s, u"--field"_s, u"4"_s, u"--limit"_s, u"0"_s},
         {header, u"4\t0050\to'neil mini\tx\t1"_s, u"2\t0100\tO'Neil\tback\\\\slash\t0"_s}},
        {{u"--search=sus"_s, u"--field=4"_s, u"--sort=7"_s, u"--order=0"_s},
         {header, u"1\t0300\tAsus\tTab\\there\t1"_s, u"3\t0200\tAsus\ttwo\\nlines\t0"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const testing_support::CliRun r =
            testing_support::runCli(QStringList{u"--config"_s, conf, u"list"_s} + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(columnsOf(lines, header.split(u'\t')), c.lines);
    }
}

} // namespace
