// check-feed: any XML feed file, told by its root element, checked as the export checks
// its own; no database.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/cli_run.h"

using namespace Qt::StringLiterals;

namespace {

using testing_support::CliRun;

// One well-formed item for each of the three feed kinds. Tests repeat an item to get feeds with
// several items.
const QByteArray heurekaItem = "\t<SHOPITEM>\n"
                               "\t\t<ITEM_ID><![CDATA[11129-HP]]></ITEM_ID>\n"
                               "\t\t<PRODUCTNAME><![CDATA[HP ProBook 450 G1]]></PRODUCTNAME>\n"
                               "\t\t<DESCRIPTION><![CDATA[<p>450</p>]]></DESCRIPTION>\n"
                               "\t\t<URL><![CDATA[http://www.solvaris.sk/notebook/hp-probook-450-g1-11129-cena/]]>"
                               "</URL>\n"
                               "\t\t<IMGURL><![CDATA[http://www.solvaris.sk/images/HP-PROBOOK%20450-G1-01.jpg]]>"
                               "</IMGURL>\n"
                               "\t\t<PRICE_VAT>549</PRICE_VAT>\n"
                               "\t\t<CATEGORYTEXT><![CDATA[Heureka.sk | Notebooky | HP]]></CATEGORYTEXT>\n"
                               "\t\t<DELIVERY_DATE>3</DELIVERY_DATE>\n"
                               "\t</SHOPITEM>\n";
const QByteArray grandoItem = "\t<product>\n"
                              "\t\t<name><![CDATA[HP ProBook 450 - Intel Core i5 LAPTOP, NOTEBOOK]]></name>\n"
                              "\t\t<product_id><![CDATA[11129/HP LAPTOP, NOTEBOOK]]></product_id>\n"
                              "\t\t<price><![CDATA[166390]]></price>\n"
                              "\t\t<description><![CDATA[<p>450</p>]]></description>\n"
                              "\t\t<page_link><![CDATA[http://www.meridant.hu/laptop/hp-probook-450-g1-11129-elado/]]>"
                              "</page_link>\n"
                              "\t\t<discount_price><![CDATA[166390]]></discount_price>\n"
                              "\t\t<warrantyf><![CDATA[8]]></warrantyf>\n"
                              "\t\t<manufacturer><![CDATA[HP]]></manufacturer>\n"
                              "\t\t<image_url><![CDATA[http://www.meridant.hu/images/HP-PROBOOK%20450-G1-01.jpg]]>"
                              "</image_url>\n"
                              "\t\t<category><![CDATA[10989]]></category>\n"
                              "\t\t<status><![CDATA[1]]></status>\n"
                              "\t</product>\n";
const QByteArray argepItem = "\t<termek>\n"
                             "\t\t<cikkszam><![CDATA[HP ProBook 450 G1]]></cikkszam>\n"
                             "\t\t<nev><![CDATA[HP ProBook 450 G1 - Intel Core i5]]></nev>\n"
                             "\t\t<leiras><![CDATA[<p>450</p>]]></leiras>\n"
                             "\t\t<ar>159990</ar>\n"
                             "\t\t<fotolink><![CDATA[http://www.meridant.hu/images/HP-PROBOOK%20450-G1-01.jpg]]>"
                             "</fotolink>\n"
                             "\t\t<termeklink><![CDATA[http://www.meridant.hu/laptop/hp-probook-450-g1-11129-elado/]]>"
                             "</termeklink>\n"
                             "\t\t<ido><![CDATA[1 munkanap]]></ido>\n"
                             "\t\t<szallitas>890</szallitas>\n"
                             "\t</termek>\n";

// The root element alone decides the feed kind.
QByteArray feed(const char* root, const QByteArray& items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<" + QByteArray(root) + ">\n" + items + "</"
        + QByteArray(root) + ">\n";
}

// Each test gets its own temporary directory; no database is involved.
class CheckFeedCommandTest : public ::testing::Test {
protected:
    // The file is truncated on open, so writing the same name again replaces its content.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // The real program; the connection file it is given does not exist, and is not needed.
    CliRun checkFeed(const QStringList& args)
    {
        // --config names a file that is never created, which shows check-feed does not need it.
        return testing_support::runCli(QStringList{u"--config"_s, dir.filePath(u"none.conf"_s), u"check-feed"_s}
                                       + args);
    }

    QTemporaryDir dir;
};

TEST_F(CheckFeedCommandTest, AValidFeedOfEachKindIsToldWithItsItems)
{
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* said;
    };
    // The reported count equals the number of repeated items. A root with no items is still valid,
    // and a count of 1 uses the singular "item".
    const Case cases[] = {
        {"heureka.xml", feed("SHOP", heurekaItem + heurekaItem), "valid (Heureka SK feed, 2 items)"},
        {"grando.xml", feed("products", grandoItem), "valid (Grando feed, 1 item)"},
        {"argep.xml", feed("termeklista", argepItem + argepItem + argepItem), "valid (Árgép feed, 3 items)"},
        {"empty.xml", feed("SHOP", {}), "valid (Heureka SK feed, 0 items)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = write(QLatin1String(c.file), c.bytes);
        const CliRun r = checkFeed({path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, path + u": "_s + QString::fromUtf8(c.said) + u'\n');
        EXPECT_EQ(r.err, QString());
    }
}

// Each problem on a line of its own, as the export reports them, then the verdict.
TEST_F(CheckFeedCommandTest, AFeedThatFailsListsItsProblemsAndExitsFour)
{
    // The second item gets a warranty text outside the allowed values and a price of 0.
    QByteArray second = grandoItem;
    second.replace("<![CDATA[8]]>", "<![CDATA[24 months]]>")
        .replace("<![CDATA[166390]]></price>", "<![CDATA[0]]></price>");
    QString path = write(u"grando.xml"_s, feed("products", grandoItem + second));
    CliRun r = checkFeed({path});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.out, QString());
    // The reading finds the price; the schema's faults wait until the file reads back clean.
    EXPECT_EQ(r.err,
              path + u", line 19: price: the price is 0\nvarnoka-cli: "_s + path + u": not valid (Grando feed)\n"_s);

    second.replace("<![CDATA[0]]></price>", "<![CDATA[166390]]></price>");
    path = write(u"grando.xml"_s, feed("products", grandoItem + second));
    r = checkFeed({path});
    EXPECT_EQ(r.exitCode, 4);
    // The error text ends with a newline, so empty parts are skipped to get exactly the fault line
    // and the verdict.
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << r.err.toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(path + u", line 23: item 2: Element 'warrantyf': [facet 'enumeration']"_s))
        << lines.at(0).toStdString();
    EXPECT_EQ(lines.at(1), u"varnoka-cli: "_s + path + u": not valid (Grando feed)"_s);

    // Heureka's former PARAM: several pairs in one.
    QByteArray item = heurekaItem;
    // A PARAM holding two name/value pairs is rejected by the schema.
    item.replace("\t\t<CATEGORYTEXT>", "\t\t<PARAM><PARAM_NAME>HDD</PARAM_NAME><VAL>1 TB</VAL>"
                                       "<PARAM_NAME>USB</PARAM_NAME><VAL>3</VAL></PARAM>\n\t\t<CATEGORYTEXT>");
    path = write(u"heureka.xml"_s, feed("SHOP", heurekaItem + item));
    r = checkFeed({path});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(r.err.startsWith(path + u", line 20: item 2: Element 'PARAM_NAME': This element is not expected"_s))
        << r.err.toStdString();
}

TEST_F(CheckFeedCommandTest, WhatIsNoFeedIsRefused)
{
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        QString errPart;
    };
    // A known XML shape with an unknown root, a CSV file that is not XML, and a path that does not
    // exist.
    const QString rss = write(u"rss.xml"_s, feed("rss", "\t<channel/>\n"));
    const QString csv = write(u"feed.csv"_s, "\"manufacturer\",\"name\"\r\n\"HP\",\"ProBook\"\r\n");
    const QString missing = dir.filePath(u"missing.xml"_s);
    // Unknown content and wrong argument counts exit 1. An unreadable file exits 2.
    const Case cases[] = {
        {"another_root", {rss}, 1, rss + u": unknown feed (root element rss; known roots: termeklista (Árgép feed), "
                                         u"products (Grando feed), SHOP (Heureka SK feed))"_s},
        {"not_xml", {csv}, 1, csv + u": unknown feed (not XML: "_s},
        {"missing", {missing}, 2, u"check-feed: "_s + missing + u" cannot be read: "_s},
        {"no_file", {}, 1, u"check-feed: the feed file (FILE) expected"_s},
        {"two_files", {rss, csv}, 1, u"check-feed: one feed file expected"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = checkFeed(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
        EXPECT_TRUE(r.err.contains(c.errPart)) << r.err.toStdString();
    }
}

} // namespace
