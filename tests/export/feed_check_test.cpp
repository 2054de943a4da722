// The feed check reads a written file back and names the line of every fault.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/feed_check.h"
#include "workbook/workbook_writer.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

namespace {

class FeedCheckTest : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(u"feed"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QStringList csv(const QByteArray& bytes, exporting::CsvFeedShape shape = {4, u',', u'"', {2}, {3}})
    {
        return exporting::checkCsvFeed(write(bytes), u"hu/feed.csv"_s, shape);
    }
    QStringList xml(const QByteArray& bytes, qsizetype items)
    {
        return exporting::checkXmlFeed(write(bytes), u"hu/argep.xml"_s,
                                       {u"termek"_s, items, {u"termeklink"_s}, {u"ar"_s}});
    }

    QTemporaryDir dir;
};

const QByteArray header = "\"a\",\"b\",\"url\",\"price\"\r\n";

TEST_F(FeedCheckTest, CsvFaultsAreNamedByLine)
{
    struct Case {
        QByteArray body;
        QStringList problems;
    };
    const Case cases[] = {
        // Quoted blank lines, separators and doubled quotes stay inside their field.
        {"\"x\",\"say \"\"hi\"\", 1\r\nline\",\"https://www.a.hu/p?x=1&y=%202\",\"1500\"\r\n"
         "\"\",\"\",\"http://a.hu\",\"0.5\"\r\n",
         {}},
        {"\"x\",\"y\",\"http://a.hu/1\"\r\n", {u"hu/feed.csv, line 2: 3 fields, 4 expected"_s}},
        {"\"x\",\"multi\r\nline\",\"http://a.hu\",\"1\"\r\n\"x\",\"y\",\"http://a.hu\",\"1\",\"extra\"\r\n",
         {u"hu/feed.csv, line 4: 5 fields, 4 expected"_s}},
        {"\"x\",\"y\",\"/relative/p\",\"1\"\r\n\"x\",\"y\",\" http://a.hu/a\",\"1\"\r\n"
         "\"x\",\"y\",\"ftp://a.hu\",\"1\"\r\n\"x\",\"y\",\"http://a.hu/a\tb\",\"1\"\r\n"
         "\"x\",\"y\",\"http:///p\",\"1\"\r\n\"x\",\"y\",\"HTTPS://a.hu/HP-PROBOOK 450.jpg\",\"1\"\r\n",
         {u"hu/feed.csv, line 2: field 3 is not an absolute http(s) URL: /relative/p"_s,
          u"hu/feed.csv, line 3: field 3 is not an absolute http(s) URL:  http://a.hu/a"_s,
          u"hu/feed.csv, line 4: field 3 is not an absolute http(s) URL: ftp://a.hu"_s,
          u"hu/feed.csv, line 5: field 3 is not an absolute http(s) URL: http://a.hu/a\tb"_s,
          u"hu/feed.csv, line 6: field 3 is not an absolute http(s) URL: http:///p"_s}},
        {"\"x\",\"y\",\"http://a.hu\",\"\"\r\n\"x\",\"y\",\"http://a.hu\",\"0\"\r\n"
         "\"x\",\"y\",\"http://a.hu\",\"0.00\"\r\n\"x\",\"y\",\"http://a.hu\",\"12 990\"\r\n",
         {u"hu/feed.csv, line 2: field 4: the price is empty"_s, u"hu/feed.csv, line 3: field 4: the price is 0"_s,
          u"hu/feed.csv, line 4: field 4: the price is 0"_s,
          u"hu/feed.csv, line 5: field 4: the price is not a number: 12 990"_s}},
        {"\"x\",\"y\",\"http://a.hu\",\"1\"\r\n\"x\",\"y\",\"http://a.hu\",\"1\r\n",
         {u"hu/feed.csv, line 3: a quoted field is not closed"_s}},
        {"\"x\",\"un\"quoted\",\"http://a.hu\",\"1\"\r\n", {u"hu/feed.csv, line 2: text after a closing quote"_s}},
        {"\"x\",\"y\"z,\"http://a.hu\",\"1\"\r\n", {u"hu/feed.csv, line 2: text after a closing quote"_s}},
        {"\"x\",\"y\",\"http://a.hu\",\"1\"\n\"x\",\"y\",\"http://a.hu\",\"1\"\r\n",
         {u"hu/feed.csv, line 2: a line break other than CR LF outside quotes"_s}},
        {"\"x\",\"y\",\"http://a.hu\",\"1\"", {u"hu/feed.csv, line 2: the last line does not end in CR LF"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csv(header + c.body), c.problems) << c.body.toStdString();
    EXPECT_EQ(csv(QByteArray()), QStringList{u"hu/feed.csv: is empty: not even the header line"_s});
    EXPECT_EQ(csv("\"a\",\"b\"\r\n"), QStringList{u"hu/feed.csv, line 1: 2 fields, 4 expected"_s});
    EXPECT_EQ(csv(header + "\"\xC3\x28\",\"y\",\"http://a.hu\",\"1\"\r\n"), QStringList{u"hu/feed.csv: is not UTF-8"_s});
}

TEST_F(FeedCheckTest, CsvWithAnotherSeparatorAndFieldCount)
{
    const exporting::CsvFeedShape shape{2, u';', u'"', {0}, {1}};
    EXPECT_EQ(csv("\"u\";\"p\"\r\n\"http://a.hu/x,y\";\"5\"\r\n", shape), QStringList());
    EXPECT_EQ(csv("\"u\";\"p\"\r\n\"http://a.hu\"\r\n\"http://a.hu\",\"5\"\r\n", shape),
              (QStringList{u"hu/feed.csv, line 2: 1 fields, 2 expected"_s,
                           u"hu/feed.csv, line 3: text after a closing quote"_s}));
}

TEST_F(FeedCheckTest, ManyBrokenLinesAreToldByTheFirstTwentyAndACount)
{
    QByteArray body = header;
    for (int i = 0; i < 25; ++i)
        body += "\"x\"\r\n";
    const QStringList problems = csv(body);
    ASSERT_EQ(problems.size(), 21);
    EXPECT_EQ(problems.last(), u"hu/feed.csv: 5 more problem(s)"_s);
}

TEST_F(FeedCheckTest, XmlMustBeWellFormedWithOneItemPerProduct)
{
    const QByteArray good = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<termeklista>\r\n"
                            "\t<termek>\r\n\t\t<ar>1500</ar>\r\n"
                            "\t\t<termeklink><![CDATA[http://www.a.hu/x?a=1&b=2]]></termeklink>\r\n\t</termek>\r\n"
                            "\t<termek>\r\n\t\t<ar>10.5</ar>\r\n\t</termek>\r\n</termeklista>\r\n";
    EXPECT_EQ(xml(good, 2), QStringList());
    EXPECT_EQ(xml(good, 3), QStringList{u"hu/argep.xml, line 10: 2 termek items, 3 expected (one per product)"_s});

    QByteArray unclosed = good;
    unclosed.replace("\t\t<ar>10.5</ar>\r\n", "\t\t<ar>10.5\r\n");
    const QStringList problems = xml(unclosed, 2);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().startsWith(u"hu/argep.xml, line 9: "_s)) << problems.first().toStdString();

    QByteArray values = good;
    values.replace("<ar>1500</ar>", "<ar></ar>").replace("http://www.a.hu/x?a=1&b=2", "www.a.hu");
    EXPECT_EQ(xml(values, 2), (QStringList{u"hu/argep.xml, line 4: ar: the price is empty"_s,
                                           u"hu/argep.xml, line 5: termeklink is not an absolute http(s) URL: www.a.hu"_s}));
}

// The Vatera file: no quoting, the description last, keeping its semicolons and lone
// line breaks.
TEST_F(FeedCheckTest, VateraFieldCountUrlsAndPricesByLineTheLastFieldTakesTheRest)
{
    const auto vatera = [this](const QByteArray& bytes) {
        return exporting::checkVateraFeed(write(bytes), u"hu/vatera.csv"_s, {4, {1}, {2}});
    };
    EXPECT_EQ(vatera("a;http://x.hu/1.jpg;106190;<style>a { b; c }</style>\r<p>\n</p>\r\n"
                     "b;https://x.hu/2.jpg;5;\r\n"),
              QStringList());
    EXPECT_EQ(vatera(""), QStringList());
    EXPECT_EQ(vatera("a;http://x.hu/1.jpg;106190\r\n"
                     "a;/2.jpg;0;d\r\n"
                     "a\rb;http://x.hu/1.jpg;;d\r\n"
                     "a;http://x.hu/1.jpg;1;no end"),
              (QStringList{u"hu/vatera.csv, line 1: 3 fields, 4 expected"_s,
                           u"hu/vatera.csv, line 2: field 2 is not an absolute http(s) URL: /2.jpg"_s,
                           u"hu/vatera.csv, line 2: field 3: the price is 0"_s,
                           u"hu/vatera.csv, line 3: field 1 holds a line break"_s,
                           u"hu/vatera.csv, line 3: field 3: the price is empty"_s,
                           u"hu/vatera.csv, line 4: the last line does not end in CR LF"_s}));
}

// The Olcsóbbat workbook is read back like the text feeds before it replaces the last one.
TEST_F(FeedCheckTest, WorkbookTitlesRowCountUrlsAndPricesByRow)
{
    const QString path = dir.filePath(u"olcsobbat.xlsx"_s);
    const exporting::WorkbookFeedShape shape{{u"name"_s, u"urlsite"_s, u"grossprice"_s}, 2, {1}, {2}};
    const auto check = [&](const workbook::Table& table, qsizetype rows) {
        EXPECT_EQ(workbook::ExportArrayToExcel(table, path), QString());
        exporting::WorkbookFeedShape expected = shape;
        expected.rows = rows;
        return exporting::checkWorkbookFeed(path, u"hu/olcsobbat.xlsx"_s, expected);
    };
    const workbook::Table good{{u"name"_s, u"urlsite"_s, u"grossprice"_s},
                               {u"A"_s, u"http://www.a.hu/a"_s, u"1500"_s},
                               {u"B"_s, u"https://www.a.hu/b c"_s, u"10.5"_s}};
    EXPECT_EQ(check(good, 2), QStringList());
    EXPECT_EQ(check(good, 3), QStringList{u"hu/olcsobbat.xlsx: 2 product rows instead of 3"_s});

    workbook::Table broken = good;
    broken[0][2] = u"price"_s;
    broken[2][1] = u"www.a.hu/b"_s;
    broken[2][2] = u"0"_s;
    EXPECT_EQ(check(broken, 2), (QStringList{u"hu/olcsobbat.xlsx, line 1: column 3 is not \"grossprice\""_s,
                                             u"hu/olcsobbat.xlsx, line 3: column 2 is not an absolute http(s) URL"_s,
                                             u"hu/olcsobbat.xlsx, line 3: column 3: the price is 0"_s}));

    QFile truncated(path);
    ASSERT_TRUE(truncated.open(QIODevice::ReadWrite));
    truncated.resize(truncated.size() / 2);
    truncated.close();
    const QStringList unreadable = exporting::checkWorkbookFeed(path, u"hu/olcsobbat.xlsx"_s, shape);
    ASSERT_EQ(unreadable.size(), 1);
    EXPECT_TRUE(unreadable.first().startsWith(u"hu/olcsobbat.xlsx: cannot be read back: "_s))
        << unreadable.first().toStdString();
}

} // namespace
