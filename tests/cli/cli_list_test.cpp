#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "productlist/listing.h"
#include "productlist/product_table_model.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

// The headless listing gives the rows the window lists, in the same order.
TEST(CliListTest, SameRowsAndOrderAsTheWindow)
{
    testing_support::TestDatabase db;
    ASSERT_TRUE(db.ok());
    for (int i = 1; i <= 30; ++i)
        db.exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, published) VALUES (NULL, '%1', '%2', "
                u"'Tab\\there', '%3');"_s.arg(2000 - i).arg(i % 3 ? u"Asus"_s : u"O\\'Neil"_s).arg(i % 2));
    QTemporaryDir dir;
    const QString conf = testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db.settings());

    struct Case {
        QStringList args;
        productlist::ListingSelection selection;
    };
    const Case cases[] = {
        {{}, {}},
        {{u"--sort"_s, u"1"_s, u"--order"_s, u"0"_s, u"--limit"_s, u"1"_s}, {u""_s, 1, 1, 0, 1}},
        {{u"--search"_s, u"o'n"_s, u"--field"_s, u"4"_s, u"--limit"_s, u"0"_s}, {u"o'n"_s, 4, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QProcess cli;
        cli.start(QStringLiteral(VARNOKA_CLI_PATH), QStringList{u"--config"_s, conf, u"list"_s} + c.args);
        ASSERT_TRUE(cli.waitForFinished(30000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

        productlist::ProductTableModel model;
        ASSERT_TRUE(model.run(db.connection(), *productlist::listingSql(c.selection)));
        ASSERT_EQ(lines.size(), model.rowCount() + 1);
        EXPECT_EQ(lines.first().split(u'\t'), model.fieldNames());
        for (int row = 0; row < model.rowCount(); ++row) {
            const QStringList cells = lines.at(row + 1).split(u'\t');
            EXPECT_EQ(cells.at(0), model.text(row, u"id"_s));
            EXPECT_EQ(cells.at(model.fieldIndex(u"nev"_s)), u"Tab\\there"_s);
        }
    }
}

} // namespace
