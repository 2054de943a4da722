// The product and picture files of a marked export compared byte for byte with files
// written by hand. Names and descriptions come from their own generators (tested with
// their own golden files): {NAMEn} and {DESC} stand for them here.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/export_driver.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "support/file_bytes.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"
#include "textgen/naming.h"

using namespace Qt::StringLiterals;

namespace {

QString readFixture(const QString& relative)
{
    QFile file(testing_support::sourcePath(u"tests/export/fixture/"_s + relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QString::fromUtf8(file.readAll());
}

using testing_support::fileBytes;

class ProductFilesGolden : public testing_support::DatabaseSuite<ProductFilesGolden> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        description_golden::loadFixture(*db);
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/fixture/fixture.sql"_s)));
    }

    // The expected bytes: placeholders filled, every line ending in CR LF.
    std::string expected(const QString& file, const QString& site, int picture)
    {
        QString text = readFixture(site + u'/' + file);
        model::LiveCatalogueReader live(db->connection(), io);
        for (const char* id : {"1", "2", "3", "4"})
            text.replace(u"{NAME"_s + QLatin1String(id) + u'}',
                         textgen::Generate_name(live, QLatin1String(id), site));
        text.replace(u"{DESC}"_s, site == u"hu"_s
                                      ? description_golden::expected(u"hu_full.html"_s, {}, description_golden::Form::Storefront)
                                      : description_golden::expected(u"sk_full.html"_s, u"sk:"_s,
                                                                     description_golden::Form::Storefront));
        text.replace(u"{K}"_s, QString::number(picture));
        if (text.endsWith(u'\n'))
            text.chop(1);
        return QString(text.split(u'\n').join(u"\r\n"_s) + u"\r\n"_s).toStdString();
    }

    testing_support::ScriptedInteraction io;
};

TEST_F(ProductFilesGolden, MarkedExportWritesTheSheetAndNoSheetSetsByteForByte)
{
    struct Case {
        QString site;
        QString marked; // b_betu in marking order; 5 is an AKC serial
        QString sheetReport;
        QString noSheetReport;
    };
    const Case cases[] = {
        {u"hu"_s, u"(3), (1), (5), (4)"_s, u"3|4|"_s, u"1|"_s},
        {u"sk"_s, u"(3), (2), (5), (4)"_s, u"3|4|"_s, u"2|"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site.toStdString());
        db->exec(u"TRUNCATE TABLE b_betu;"_s);
        db->exec(u"INSERT INTO b_betu (a_product_id) VALUES "_s + c.marked + u';');
        QTemporaryDir out;
        exporting::ExportOptions options;
        options.hu = c.site == u"hu"_s;
        options.sk = c.site == u"sk"_s;
        options.description.blogs = true;
        options.filters = false; // the filter files have a test of their own
        options.relatedProducts = false; // its file has a golden test of its own
        io.clear();
        exporting::ExportDriver driver(db->connection(), io, options, out.path());
        const exporting::ExportOutcome outcome = driver.run({});
        EXPECT_TRUE(outcome.filesOk);
        // Only the "~" inside product 3's stored HU text is worth a word; its bytes are
        // kept, but the product is not cleanly exported.
        EXPECT_EQ(outcome.report.failedIds, c.site == u"hu"_s ? QSet<QString>{u"3"_s} : QSet<QString>());
        const QStringList tildes = c.site == u"hu"_s
            ? QStringList{u"Product 3 (HU, products.csv): \"~\" in product_s_desc"_s,
                          u"Product 3 (HU, no_adatlap_products.csv): \"~\" in product_s_desc"_s}
            : QStringList{};
        EXPECT_EQ(outcome.report.problems, tildes);

        // Nothing is shown while the run goes: the split's id lists and counts are the
        // summary's, at the end.
        EXPECT_TRUE(io.transcript().filter(u"message: "_s).isEmpty()) << io.transcript().join(u'\n').toStdString();
        ASSERT_EQ(outcome.sites.size(), 1);
        EXPECT_EQ(outcome.sites.first().sheetLists,
                  (QStringList{u"marked, without a data sheet: "_s + c.sheetReport,
                               u"marked, with a data sheet: "_s + c.noSheetReport}));
        EXPECT_EQ(outcome.sites.first().counts,
                  u"Original List (lista): 3\rFiltered List (lista): 2\r\rFiltered List (No Adatlap): 2\r\r"
                  u"Original List (full_list): 0\rFiltered List (full_list): 0"_s);

        const QString dir = QDir(out.path()).filePath(c.site);
        EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 10);
        for (const QString& prefix : {QString(), u"no_adatlap_"_s}) {
            EXPECT_EQ(fileBytes(dir + u'/' + prefix + u"products.csv"_s),
                      expected(prefix + u"products.csv"_s, c.site, 0))
                << QString(prefix + u"products.csv"_s).toStdString();
            for (int k = 1; k <= 4; ++k) {
                const QString name = prefix + u"pictures0"_s + QString::number(k) + u".csv"_s;
                EXPECT_EQ(fileBytes(dir + u'/' + name), expected(prefix + u"pictures.csv"_s, c.site, k))
                    << name.toStdString();
            }
        }
    }
}

} // namespace
