// The feed check reads a written file back and names the line of every fault.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/feed_check.h"
#include "workbook/workbook_writer.h"
#include "support/qt_printers.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

// Fixture for every test below: each test gets its own temporary directory, and the helpers write
// the bytes under test into one file there and run a feed check on it under a fixed display name,
// which is the prefix of every expected message.
class FeedCheckTest : public ::testing::Test {
protected:
    // Each call reuses the same path and truncates it, so a later write fully replaces the earlier
    // bytes. A failed open is only an expectation, so the test still runs and the check then reads
    // whatever the path holds.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(u"feed"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // The default shape is four fields, comma-separated and double-quoted, with the URL at index 2
    // and the price at index 3. The messages count fields from one, so these are reported as field
    // 3 and field 4.
    QStringList csv(const QByteArray& bytes, exporting::CsvFeedShape shape = {4, u',', u'"', {2}, {3}})
    {
        return exporting::checkCsvFeed(write(bytes), u"hu/feed.csv"_s, shape);
    }
    // The items argument is the expected number of termek elements, one per product. termeklink
    // values are checked as URLs and ar values as prices, and both appear in the messages by
    // element name.
    QStringList xml(const QByteArray& bytes, qsizetype items)
    {
        return exporting::checkXmlFeed(write(bytes), u"hu/argep.xml"_s,
                                       {u"termek"_s, items, {u"termeklink"_s}, {u"ar"_s}});
    }
    // As the export checks the feed it writes, schema and all.
    QStringList checkFeed(exporting::XmlFeed feed, const QByteArray& bytes, qsizetype* items = nullptr)
    {
        // Takes the feed's full shape from xmlFeedKind, schema included. When items is given, it
        // receives the number of items read, which the tests compare with the number of items they
        // wrote.
        return exporting::checkXmlFeed(write(bytes), u"feed.xml"_s, exporting::xmlFeedKind(feed).shape, items);
    }

    // A QTemporaryDir removes itself when the fixture is destroyed, so nothing written by one test
    // is seen by another.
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
    // Each case rewrites the file from scratch. The body is streamed into the failure output so
    // the failing case can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(csv(header + c.body), c.problems) << c.body.toStdString();
    EXPECT_EQ(csv(QByteArray()), QStringList{u"hu/feed.csv: is empty: not even the header line"_s});
    EXPECT_EQ(csv("\"a\",\"b\"\r\n"), QStringList{u"hu/feed.csv, line 1: 2 fields, 4 expected"_s});
    // 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte. The encoding fault is
    // reported alone and without a line, and no field faults are listed for the file.
    EXPECT_EQ(csv(header + "\"\xC3\x28\",\"y\",\"http://a.hu\",\"1\"\r\n"), QStringList{u"hu/feed.csv: is not UTF-8"_s});
}

// The file is read in pieces of 1 MiB: a character cut by a piece's end is whole in
// the next; one cut by the file's end is no UTF-8.
TEST_F(FeedCheckTest, ACharacterAcrossTwoPiecesIsReadWhole)
{
    // Shadows the file-level header. Only its length matters here: 17 bytes, and that length
    // enters the filler sum below.
    const QByteArray header = "\"a\",\"b\",\"c\",\"d\"\r\n";
    // Two-, three- and four-byte UTF-8 sequences. The inner loop puts the piece boundary after
    // each possible number of leading bytes, from 1 up to size − 1.
    for (const QByteArray character : {QByteArray("\xC3\xA9"), QByteArray("\xE2\x82\xAC"), QByteArray("\xF0\x9F\x98\x80")}) {
        for (qsizetype before = 1; before < character.size(); ++before) {
            // The character's first `before` bytes end the first piece.
            const qsizetype filler = (1 << 20) - header.size() - 1 - before;
            const QByteArray bytes = header + '"' + QByteArray(filler, 'x') + character
                + "\",\"y\",\"http://a.hu\",\"1\"\r\n";
            EXPECT_EQ(csv(bytes), QStringList()) << character.size() << " " << before;
            // The same filler and character form the first field of a Vatera file, which has no
            // header and no quote, with no fault expected. The shape is four fields with the URL
            // at index 1 and the price at index 2.
            EXPECT_EQ(exporting::checkVateraFeed(write(QByteArray(filler, 'x') + character + ";http://a.hu;1;z\r\n"),
                                                 u"hu/vatera.csv"_s, {4, {1}, {2}}),
                      QStringList());
        }
    }
    // The file ends after two bytes of a three-byte sequence. With no next piece to complete it,
    // the file is reported as not UTF-8.
    EXPECT_EQ(csv(header + "\"x\",\"y\",\"http://a.hu\",\"1\"\r\n\xE2\x82"), QStringList{u"hu/feed.csv: is not UTF-8"_s});
}

TEST_F(FeedCheckTest, CsvWithAnotherSeparatorAndFieldCount)
{
    // Two fields separated by ';', with the URL at index 0 and the price at index 1. The comma
    // inside the quoted URL on the data line is plain text under this separator.
    const exporting::CsvFeedShape shape{2, u';', u'"', {0}, {1}};
    EXPECT_EQ(csv("\"u\";\"p\"\r\n\"http://a.hu/x,y\";\"5\"\r\n", shape), QStringList());
    // The third line uses commas, so its first quoted field is followed by text instead of ';'.
    // Only that quoting fault is named for the line, with no field-count fault on top of it.
    EXPECT_EQ(csv("\"u\";\"p\"\r\n\"http://a.hu\"\r\n\"http://a.hu\",\"5\"\r\n", shape),
              (QStringList{u"hu/feed.csv, line 2: 1 fields, 2 expected"_s,
                           u"hu/feed.csv, line 3: text after a closing quote"_s}));
}

TEST_F(FeedCheckTest, ManyBrokenLinesAreToldByTheFirstTwentyAndACount)
{
    QByteArray body = header;
    // Each of the 25 one-field lines is a field-count fault. The list keeps the first 20 and adds
    // a summary line for the other 5, making 21 entries.
    for (int i = 0; i < 25; ++i)
        body += "\"x\"\r\n";
    const QStringList problems = csv(body);
    ASSERT_EQ(problems.size(), 21);
    EXPECT_EQ(problems.last(), u"hu/feed.csv: 5 more problem(s)"_s);
}

TEST_F(FeedCheckTest, XmlMustBeWellFormedWithOneItemPerProduct)
{
    // The URL sits in CDATA, so its '&' needs no escaping. The second item has no termeklink and
    // still passes, so the URL check only applies to elements that are present. Both an integer
    // price and 10.5 are accepted.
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

// The three XML feeds as they are written: two items each, the second where the cases
// below break a rule of the feed's schema.
struct XmlFeedSample {
    exporting::XmlFeed feed;
    // Holds the XML declaration and the opening root tag. A feed is assembled as head, then the
    // items, then tail.
    QByteArray head;
    QByteArray first;
    // This item carries the hard content: CDATA with '&' and '<', escaped entities, alternative
    // images, PARAM pairs and an EAN. The Árgép item writes a literal "]]>" by ending one CDATA
    // section and opening another.
    QByteArray second;
    QByteArray tail;
};

// Searches the static table linearly. A feed that is not in the table falls back to the first
// entry, the Heureka sample.
const XmlFeedSample& sampleOf(exporting::XmlFeed feed)
{
    static const XmlFeedSample samples[] = {
        {exporting::XmlFeed::Heureka, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<SHOP>\n",
         "\t<SHOPITEM>\n"
         "\t\t<ITEM_ID><![CDATA[11300AKC-HP]]></ITEM_ID>\n"
         "\t\t<PRODUCTNAME><![CDATA[HP ProBook 470 G1]]></PRODUCTNAME>\n"
         "\t\t<PRODUCT><![CDATA[HP ProBook 470 G1 - Intel Core i5\nULV]]></PRODUCT>\n"
         "\t\t<DESCRIPTION><![CDATA[]]></DESCRIPTION>\n"
         "\t\t<URL><![CDATA[http://www.solvaris.sk]]></URL>\n"
         "\t\t<IMGURL><![CDATA[http://www.solvaris.sk/images/HP-PROBOOK%20470-G1-01-solvaris.sk.jpg]]></IMGURL>\n"
         "\t\t<PRICE_VAT>10</PRICE_VAT>\n"
         "\t\t<MANUFACTURER>HP</MANUFACTURER>\n"
         "\t\t<CATEGORYTEXT><![CDATA[Heureka.sk | Elektronika | Počítače a kancelária |  | HP]]>"
         "</CATEGORYTEXT>\n"
         "\t\t<DELIVERY_DATE>3</DELIVERY_DATE>\n"
         "\t\t<DELIVERY><DELIVERY_ID>UPS</DELIVERY_ID><DELIVERY_PRICE>4,40</DELIVERY_PRICE>"
         "<DELIVERY_PRICE_COD>4,40</DELIVERY_PRICE_COD></DELIVERY>\n"
         "\t</SHOPITEM>\n",
         "\t<SHOPITEM>\n"
         "\t\t<ITEM_ID><![CDATA[11500-A&B <x>]]></ITEM_ID>\n"
         "\t\t<PRODUCTNAME><![CDATA[A&B <x> AB One]]></PRODUCTNAME>\n"
         "\t\t<PRODUCT><![CDATA[A&B <x> AB One - Intel Core i5]]></PRODUCT>\n"
         "\t\t<DESCRIPTION><![CDATA[<p>One</p>]]></DESCRIPTION>\n"
         "\t\t<URL><![CDATA[http://www.solvaris.sk/notebook/a&b-%3cx%3e-11500-cena/?utm_source=heureka]]></URL>\n"
         "\t\t<IMGURL><![CDATA[https://www.solvaris.sk/images/A&B%20%3CX%3E-AB-1-01-solvaris.sk.jpg]]></IMGURL>\n"
         "\t\t<IMGURL_ALTERNATIVE><![CDATA[https://www.solvaris.sk/images/A&B%20%3CX%3E-AB-1-02-solvaris.sk.jpg]]>"
         "</IMGURL_ALTERNATIVE>\n"
         "\t\t<PRICE_VAT>1234,50</PRICE_VAT>\n"
         "\t\t<PARAM><PARAM_NAME><![CDATA[Procesor]]></PARAM_NAME><VAL><![CDATA[Intel Core i5]]></VAL></PARAM>"
         "<PARAM><PARAM_NAME><![CDATA[Záruka]]></PARAM_NAME><VAL><![CDATA[36 mesiacov]]></VAL></PARAM>\n"
         "\t\t<MANUFACTURER>A&amp;B &lt;x&gt;</MANUFACTURER>\n"
         "\t\t<CATEGORYTEXT><![CDATA[Heureka.sk | Notebooky | A&B <x>]]></CATEGORYTEXT>\n"
         "\t\t<DELIVERY_DATE>3</DELIVERY_DATE>\n"
         "\t\t<DELIVERY><DELIVERY_ID>UPS</DELIVERY_ID><DELIVERY_PRICE>4,40</DELIVERY_PRICE>"
         "<DELIVERY_PRICE_COD>4,40</DELIVERY_PRICE_COD></DELIVERY>\n"
         "\t\t<EAN>5901234123457</EAN>\n"
         "\t</SHOPITEM>\n",
         "</SHOP>\n"},
        {exporting::XmlFeed::Grando, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<products>\n",
         "\t<product>\n"
         "\t\t<name><![CDATA[HP ProBook 470 - Intel Core i5 ]]></name>\n"
         "\t\t<product_id><![CDATA[11300AKC]]></product_id>\n"
         "\t\t<price><![CDATA[1090]]></price>\n"
         "\t\t<description><![CDATA[<style>a { b: c; }</style>]]></description>\n"
         "\t\t<page_link><![CDATA[http://www.meridant.hu]]></page_link>\n"
         "\t\t<discount_price><![CDATA[1090]]></discount_price>\n"
         "\t\t<warrantyf><![CDATA[9]]></warrantyf>\n"
         "\t\t<manufacturer><![CDATA[]]></manufacturer>\n"
         "\t\t<image_url><![CDATA[http://www.meridant.hu/images/HP-PROBOOK%20470-G1-01-meridant.hu.jpg]]></image_url>\n"
         "\t\t<category><![CDATA[]]></category>\n"
         "\t\t<status><![CDATA[1]]></status>\n"
         "\t</product>\n",
         "\t<product>\n"
         "\t\t<name><![CDATA[Lenovo Z510 - Intel Core i7 LAPTOP, NOTEBOOK]]></name>\n"
         "\t\t<product_id><![CDATA[11400/Lenovo LAPTOP, NOTEBOOK]]></product_id>\n"
         "\t\t<price><![CDATA[259990]]></price>\n"
         "\t\t<description><![CDATA[<p>Z510</p>]]></description>\n"
         "\t\t<page_link><![CDATA[http://www.meridant.hu/laptop/lenovo-z510-11400-elado/?utm_source=grando]]>"
         "</page_link>\n"
         "\t\t<discount_price><![CDATA[249990.5]]></discount_price>\n"
         "\t\t<warrantyf><![CDATA[7]]></warrantyf>\n"
         "\t\t<manufacturer><![CDATA[Lenovo]]></manufacturer>\n"
         "\t\t<image_url><![CDATA[http://www.meridant.hu/images/LENOVO-Z510-59-01-meridant.hu.jpg]]></image_url>\n"
         "\t\t<category><![CDATA[9631]]></category>\n"
         "\t\t<status><![CDATA[1]]></status>\n"
         "\t</product>\n",
         "</products>\n"},
        {exporting::XmlFeed::Argep, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<termeklista>\n",
         "\t<termek>\n"
         "\t\t<cikkszam><![CDATA[Dell Latitude E5540 Business]]></cikkszam>\n"
         "\t\t<nev><![CDATA[Dell Latitude E5540 Business - Intel Core i5]]></nev>\n"
         "\t\t<leiras><![CDATA[]]></leiras>\n"
         "\t\t<ar>99990</ar>\n"
         "\t\t<fotolink><![CDATA[http://www.meridant.hu/images/DELL-E5540-01-meridant.hu.jpg]]></fotolink>\n"
         "\t\t<termeklink><![CDATA[http://www.meridant.hu//dell-latitude-e5540-11200-elado/?utm_source=argep]]>"
         "</termeklink>\n"
         "\t\t<ido><![CDATA[1 munkanap]]></ido>\n"
         "\t\t<szallitas>890</szallitas>\n"
         "\t</termek>\n",
         "\t<termek>\n"
         "\t\t<cikkszam><![CDATA[Lenovo Yoga \"Pro\" ]]]]><![CDATA[> & Co]]></cikkszam>\n"
         "\t\t<nev><![CDATA[Lenovo Yoga \"Pro\" ]]]]><![CDATA[> & Co - Intel Core i7, Táska]]></nev>\n"
         "\t\t<leiras><![CDATA[<p>Yoga</p>]]></leiras>\n"
         "\t\t<ar>249990.5</ar>\n"
         "\t\t<fotolink><![CDATA[http://www.meridant.hu/images/HP-PROBOOK%20450-G1-01-meridant.hu.jpg]]></fotolink>\n"
         "\t\t<termeklink><![CDATA[https://www.meridant.hu/laptop/lenovo-z510-11400-elado/?utm_source=argep]]>"
         "</termeklink>\n"
         "\t\t<ido><![CDATA[1 munkanap]]></ido>\n"
         "\t\t<szallitas>890</szallitas>\n"
         "\t</termek>\n",
         "</termeklista>\n"},
    };
    for (const XmlFeedSample& sample : samples) {
        if (sample.feed == feed)
            return sample;
    }
    return samples[0];
}

TEST_F(FeedCheckTest, XmlFeedsAsWrittenPassTheirSchemas)
{
    // Each feed is checked twice: with both items, where the count must come back as 2, and as the
    // root alone, where it must come back as 0.
    for (const exporting::XmlFeed feed : {exporting::XmlFeed::Heureka, exporting::XmlFeed::Grando,
                                          exporting::XmlFeed::Argep}) {
        const XmlFeedSample& sample = sampleOf(feed);
        SCOPED_TRACE(exporting::xmlFeedKind(feed).title.toStdString());
        // Starts at −1 so the test can tell that the check actually wrote the count.
        qsizetype items = -1;
        EXPECT_EQ(checkFeed(feed, sample.head + sample.first + sample.second + sample.tail, &items),
                  QStringList());
        EXPECT_EQ(items, 2);
        // A run that found no published product writes the root alone.
        EXPECT_EQ(checkFeed(feed, sample.head + sample.tail, &items), QStringList());
        EXPECT_EQ(items, 0);
    }
    // The hand-written files the exports are compared with hold the written format.
    const std::pair<exporting::XmlFeed, const char*> golden[] = {
        {exporting::XmlFeed::Argep, "hu/argep.xml"},
        {exporting::XmlFeed::Grando, "hu/grando.xml"},
        {exporting::XmlFeed::Heureka, "sk/heureka.xml"},
    };
    for (const auto& [feed, file] : golden) {
        // The fixtures are read from the source tree, and the display name is the relative file
        // name. EXPECT_GT only shows that each fixture holds at least one item, not any exact
        // count.
        const QString path = testing_support::sourcePath(u"tests/export/fixture/"_s + QLatin1String(file));
        qsizetype items = 0;
        EXPECT_EQ(exporting::checkXmlFeed(path, QLatin1String(file), exporting::xmlFeedKind(feed).shape, &items),
                  QStringList());
        EXPECT_GT(items, 0) << file;
    }
}

// A fault of the schema is told with its line, the item it is in, the element and the
// rule; the reading's own check (well-formed, the URLs, the prices) passes every case.
TEST_F(FeedCheckTest, XmlSchemaFaultsNameLineItemElementAndRule)
{
    using exporting::XmlFeed;
    struct Case {
        const char* name;
        XmlFeed feed;
        // The first occurrence of from in the second item is replaced by to. The first item stays
        // intact, so a schema fault always lies in item 2, or outside the items when item is 0.
        QByteArray from; // in the second item
        QByteArray to;
        // Items are counted from one, in the order they appear in the file.
        int item;        // 0: outside the items
        const char* element;
        const char* rule;
    };
    const Case cases[] = {
        // Heureka: what the portal refuses, the feed's former faults first.
        {"heureka_param_of_several_pairs", XmlFeed::Heureka, "<VAL><![CDATA[Intel Core i5]]></VAL></PARAM><PARAM>",
         "<VAL><![CDATA[Intel Core i5]]></VAL>", 2, "PARAM_NAME", "This element is not expected"},
        {"heureka_empty_val", XmlFeed::Heureka, "<![CDATA[36 mesiacov]]>", "<![CDATA[]]>", 2, "VAL",
         "[facet 'minLength']"},
        {"heureka_blank_val", XmlFeed::Heureka, "<![CDATA[36 mesiacov]]>", "<![CDATA[ \t ]]>", 2, "VAL",
         "[facet 'minLength']"},
        {"heureka_param_without_val", XmlFeed::Heureka, "<VAL><![CDATA[36 mesiacov]]></VAL>", "", 2, "PARAM",
         "Missing child element(s)"},
        {"heureka_delivery_cod", XmlFeed::Heureka, "DELIVERY_PRICE_COD>4,40</DELIVERY_PRICE_COD>",
         "DELIVERY_COD>4,40</DELIVERY_COD>", 2, "DELIVERY_COD", "This element is not expected"},
        {"heureka_empty_ean", XmlFeed::Heureka, "<EAN>5901234123457</EAN>", "<EAN></EAN>", 2, "EAN",
         "[facet 'pattern']"},
        {"heureka_ean_of_12_digits", XmlFeed::Heureka, "<EAN>5901234123457</EAN>", "<EAN>590123412345</EAN>", 2, "EAN",
         "[facet 'pattern']"},
        {"heureka_url_with_a_blank", XmlFeed::Heureka, "a&b-%3cx%3e-11500", "a&b-<x> 11500", 2, "URL",
         "[facet 'pattern']"},
        {"heureka_picture_with_a_blank", XmlFeed::Heureka, "A&B%20%3CX%3E-AB-1-02", "A&B <X>-AB-1-02", 2,
         "IMGURL_ALTERNATIVE", "[facet 'pattern']"},
        {"heureka_price_of_three_decimals", XmlFeed::Heureka, "<PRICE_VAT>1234,50</PRICE_VAT>",
         "<PRICE_VAT>1234,505</PRICE_VAT>", 2, "PRICE_VAT", "[facet 'pattern']"},
        {"heureka_no_delivery_days", XmlFeed::Heureka, "<DELIVERY_DATE>3</DELIVERY_DATE>",
         "<DELIVERY_DATE>0</DELIVERY_DATE>", 2, "DELIVERY_DATE", "[facet 'pattern']"},
        {"heureka_delivery_in_1000_days", XmlFeed::Heureka, "<DELIVERY_DATE>3</DELIVERY_DATE>",
         "<DELIVERY_DATE>1000</DELIVERY_DATE>", 2, "DELIVERY_DATE", "[facet 'pattern']"},
        {"heureka_item_id_of_37", XmlFeed::Heureka, "11500-A&B <x>", "11500-A&B <x> 12345678901234567890123", 2,
         "ITEM_ID", "[facet 'maxLength']"},
        {"heureka_without_url", XmlFeed::Heureka,
         "\t\t<URL><![CDATA[http://www.solvaris.sk/notebook/a&b-%3cx%3e-11500-cena/?utm_source=heureka]]></URL>\n",
         "", 2, "IMGURL", "Expected is ( URL )"},
        {"heureka_ean_before_delivery", XmlFeed::Heureka,
         "\t\t<DELIVERY><DELIVERY_ID>UPS</DELIVERY_ID><DELIVERY_PRICE>4,40</DELIVERY_PRICE>"
         "<DELIVERY_PRICE_COD>4,40</DELIVERY_PRICE_COD></DELIVERY>\n\t\t<EAN>5901234123457</EAN>\n",
         "\t\t<EAN>5901234123457</EAN><DELIVERY><DELIVERY_ID>UPS</DELIVERY_ID><DELIVERY_PRICE>4,40</DELIVERY_PRICE>"
         "</DELIVERY>\n",
         2, "DELIVERY", "This element is not expected"},
        {"heureka_element_between_items", XmlFeed::Heureka, "\t<SHOPITEM>\n", "\t<GIFT/>\n\t<SHOPITEM>\n", 0, "GIFT",
         "Expected is ( SHOPITEM )"},
        // Grando and Árgép: their written formats.
        {"grando_warranty_as_text", XmlFeed::Grando, "<![CDATA[7]]>", "<![CDATA[12 months]]>", 2, "warrantyf",
         "[facet 'enumeration']"},
        {"grando_category_as_text", XmlFeed::Grando, "<![CDATA[9631]]>", "<![CDATA[Laptop]]>", 2, "category",
         "[facet 'pattern']"},
        {"grando_price_with_an_exponent", XmlFeed::Grando, "<![CDATA[259990]]>", "<![CDATA[2.5999E5]]>", 2, "price",
         "[facet 'pattern']"},
        {"grando_page_with_a_blank", XmlFeed::Grando, "lenovo-z510-11400", "lenovo z510-11400", 2, "page_link",
         "[facet 'pattern']"},
        {"grando_nameless", XmlFeed::Grando, "<![CDATA[Lenovo Z510 - Intel Core i7 LAPTOP, NOTEBOOK]]>",
         "<![CDATA[ ]]>", 2, "name", "[facet 'minLength']"},
        {"grando_without_status", XmlFeed::Grando, "\t\t<status><![CDATA[1]]></status>\n", "", 2, "product",
         "Missing child element(s)"},
        {"argep_unknown_element", XmlFeed::Argep, "\t\t<ido>", "\t\t<gyarto>Lenovo</gyarto><ido>", 2, "gyarto",
         "This element is not expected"},
        {"argep_delivery_cost_as_text", XmlFeed::Argep, "<szallitas>890</szallitas>",
         "<szallitas>890 Ft</szallitas>", 2, "szallitas", "[facet 'pattern']"},
        {"argep_picture_with_a_blank", XmlFeed::Argep, "HP-PROBOOK%20450", "HP-PROBOOK 450", 2, "fotolink",
         "[facet 'pattern']"},
        {"argep_without_delivery_cost", XmlFeed::Argep, "\t\t<szallitas>890</szallitas>\n", "", 2, "termek",
         "Missing child element(s)"},
    };
    // Each case builds its file from the sample with a single edit and expects the first problem
    // to point at that edit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlFeedSample& sample = sampleOf(c.feed);
        const qsizetype at = sample.second.indexOf(c.from);
        // Fails the case if from is no longer in the sample, rather than checking an unchanged
        // file.
        ASSERT_GE(at, 0);
        // Holds everything before the edit. Its newline count plus one is the line where the edit
        // starts, and the first problem must name that line.
        const QByteArray before = sample.head + sample.first + sample.second.left(at);
        const QByteArray bytes = before + c.to + sample.second.mid(at + c.from.size()) + sample.tail;
        const QStringList problems = checkFeed(c.feed, bytes);
        ASSERT_FALSE(problems.isEmpty());
        // Only the prefix is fixed: name, line, item number when inside an item, and the element.
        // The rest comes from the schema validator's own wording, so only the rule fragment in
        // c.rule is checked inside it.
        const QString where = u"feed.xml, line "_s + QString::number(before.count('\n') + 1) + u": "_s
            + (c.item > 0 ? u"item "_s + QString::number(c.item) + u": "_s : QString()) + u"Element '"_s
            + QLatin1String(c.element) + u"': "_s;
        EXPECT_TRUE(problems.first().startsWith(where)) << problems.join(u'\n').toStdString();
        EXPECT_TRUE(problems.first().contains(QLatin1String(c.rule))) << problems.first().toStdString();
    }
}

TEST_F(FeedCheckTest, XmlSchemaFaultsOfManyItemsAreToldByTheFirstTwentyAndACount)
{
    const XmlFeedSample& sample = sampleOf(exporting::XmlFeed::Heureka);
    QByteArray bytes = sample.head;
    QByteArray item = sample.second;
    // "-" breaks the EAN pattern in all 25 copies. One fault per item gives 25 problems, capped at
    // 20 plus a summary line.
    item.replace("<EAN>5901234123457</EAN>", "<EAN>-</EAN>");
    for (int i = 0; i < 25; ++i)
        bytes += item;
    bytes += sample.tail;
    const QStringList problems = checkFeed(exporting::XmlFeed::Heureka, bytes);
    ASSERT_EQ(problems.size(), 21) << problems.join(u'\n').toStdString();
    // Entry 19 is the twentieth fault and names item 20, so the kept faults are the first ones, in
    // order.
    EXPECT_TRUE(problems.at(19).contains(u": item 20: Element 'EAN': "_s)) << problems.at(19).toStdString();
    EXPECT_EQ(problems.last(), u"feed.xml: 5 more problem(s)"_s);
}

// What the reading finds is told alone: the schema is not asked about a file that
// already failed.
TEST_F(FeedCheckTest, XmlReadingFaultsComeWithoutTheSchemasWords)
{
    const XmlFeedSample& sample = sampleOf(exporting::XmlFeed::Argep);
    QByteArray second = sample.second;
    // The zero price is a fault of the reading itself. The "-" in szallitas breaks the schema's
    // pattern, as the schema case for text in szallitas shows, but it is not reported, because the
    // schema is never asked once the reading has failed.
    second.replace("<ar>249990.5</ar>", "<ar>0</ar>").replace("<szallitas>890</szallitas>", "<szallitas>-</szallitas>");
    const QByteArray bytes = sample.head + sample.first + second + sample.tail;
    // The newlines before <ar> in the second item, plus one, give the line of the zero price.
    const qsizetype line = QByteArray(sample.head + sample.first + second.left(second.indexOf("<ar>"))).count('\n') + 1;
    EXPECT_EQ(checkFeed(exporting::XmlFeed::Argep, bytes),
              QStringList{u"feed.xml, line "_s + QString::number(line) + u": ar: the price is 0"_s});
}

// The schema's reading is the file's only reading: a file that is not well-formed is
// told as the reading without a schema tells it, by its line and the parser's words.
TEST_F(FeedCheckTest, AFileThatIsNotWellFormedIsToldAsThePlainReadingTellsIt)
{
    const XmlFeedSample& sample = sampleOf(exporting::XmlFeed::Argep);
    exporting::XmlFeedShape plain = exporting::xmlFeedKind(exporting::XmlFeed::Argep).shape;
    // Removing the schema leaves the same reading rules, so any difference in the messages could
    // only come from the schema.
    plain.schema = std::nullopt;
    // A file cut short before the closing root, a closing tag that does not match its open
    // element, and a control character that XML 1.0 forbids in content.
    const QByteArray cases[] = {
        sample.head + sample.first,                                           // cut short
        sample.head + sample.first + "\t<termek><ar>1</termek>\n" + sample.tail, // a tag left open
        sample.head + sample.first + "\t<termek>\x01</termek>\n" + sample.tail,  // a forbidden character
    };
    for (const QByteArray& bytes : cases) {
        // Each broken file yields exactly one problem with a line number, word for word the same
        // as the schema-less check gives.
        const QStringList withSchema = checkFeed(exporting::XmlFeed::Argep, bytes);
        ASSERT_EQ(withSchema.size(), 1) << withSchema.join(u'\n').toStdString();
        EXPECT_TRUE(withSchema.first().startsWith(u"feed.xml, line "_s)) << withSchema.first().toStdString();
        EXPECT_EQ(withSchema, exporting::checkXmlFeed(write(bytes), u"feed.xml"_s, plain));
    }
}

// The Vatera file: no quoting, the description last, keeping its semicolons and lone
// line breaks.
TEST_F(FeedCheckTest, VateraFieldCountUrlsAndPricesByLineTheLastFieldTakesTheRest)
{
    // Four fields, with the URL at index 1 and the price at index 2; the messages call these field
    // 2 and field 3.
    const auto vatera = [this](const QByteArray& bytes) {
        return exporting::checkVateraFeed(write(bytes), u"hu/vatera.csv"_s, {4, {1}, {2}});
    };
    // The fourth field takes everything up to CR LF, including ';', a lone CR and a lone LF, so
    // the first record is one line. The second line shows that an empty last field is accepted.
    EXPECT_EQ(vatera("a;http://x.hu/1.jpg;106190;<style>a { b; c }</style>\r<p>\n</p>\r\n"
                     "b;https://x.hu/2.jpg;5;\r\n"),
              QStringList());
    // Unlike the CSV check, an empty Vatera file is no fault, because it has no header line to
    // require.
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
    // Three header titles and two product rows, with the URL in column index 1 and the price in
    // column index 2; the messages call these column 2 and column 3.
    const exporting::WorkbookFeedShape shape{{u"name"_s, u"urlsite"_s, u"grossprice"_s}, 2, {1}, {2}};
    // Writes the table as a workbook, where an empty string from the writer means success, then
    // checks it against the shape with only the row count replaced.
    const auto check = [&](const workbook::Table& table, qsizetype rows) {
        EXPECT_EQ(workbook::ExportArrayToExcel(table, path), QString());
        exporting::WorkbookFeedShape expected = shape;
        expected.rows = rows;
        return exporting::checkWorkbookFeed(path, u"hu/olcsobbat.xlsx"_s, expected);
    };
    // The blank inside the second URL passes here, as it does in the CSV check, unlike the blanks
    // that the XML schemas reject.
    const workbook::Table good{{u"name"_s, u"urlsite"_s, u"grossprice"_s},
                               {u"A"_s, u"http://www.a.hu/a"_s, u"1500"_s},
                               {u"B"_s, u"https://www.a.hu/b c"_s, u"10.5"_s}};
    EXPECT_EQ(check(good, 2), QStringList());
    // A row-count mismatch is a file-level message with no line number.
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
    // Cutting the file in half leaves a workbook that cannot be opened. The check then gives a
    // single "cannot be read back" message followed by the reader's reason, with no row faults.
    truncated.resize(truncated.size() / 2);
    truncated.close();
    const QStringList unreadable = exporting::checkWorkbookFeed(path, u"hu/olcsobbat.xlsx"_s, shape);
    ASSERT_EQ(unreadable.size(), 1);
    EXPECT_TRUE(unreadable.first().startsWith(u"hu/olcsobbat.xlsx: cannot be read back: "_s))
        << unreadable.first().toStdString();
}

} // namespace
