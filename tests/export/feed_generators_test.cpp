// The feeds' shared texts that no database decides: the tracking query, the URL
// encoding, the CDATA sections, the style block and the description rewrites.
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "export/feed_exporters.h"
#include "export/feed_generators.h"
#include "shell/site_addresses.h"
#include "support/qt_printers.h"
#include "textgen/html_helpers.h"

using namespace Qt::StringLiterals;

namespace {

// trackingQuery builds the query from a source and a SKU: slashes become dashes, letters go to
// lower case and the result is percent-encoded, so 11130/HP/EU gives 11130-hp-eu; an empty SKU
// still gives the whole query with an empty medium.
TEST(FeedTrackingQuery, MachineNameIsTheSkuWithDashesInLowerCaseAndEncoded)
{
    struct Case {
        QString sku;
        QString query;
    };
    const Case cases[] = {
        {u"11130/HP"_s, u"/?utm_source=arukereso&utm_medium=11130-hp&utm_campaign=konverzio"_s},
        {u"11130/HP/EU"_s, u"/?utm_source=arukereso&utm_medium=11130-hp-eu&utm_campaign=konverzio"_s},
        // A blank, "&" or "#" would end the value or the URL: they are encoded.
        {u"11 130/A&B #2"_s, u"/?utm_source=arukereso&utm_medium=11%20130-a%26b%20%232&utm_campaign=konverzio"_s},
        {u"11130/Árvíz"_s, u"/?utm_source=arukereso&utm_medium=11130-%C3%81rv%C3%ADz&utm_campaign=konverzio"_s},
        {QString(), u"/?utm_source=arukereso&utm_medium=&utm_campaign=konverzio"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exporting::trackingQuery(u"arukereso"_s, c.sku), c.query) << c.sku.toStdString();
    // The source is written as given, so another feed name changes only utm_source.
    EXPECT_EQ(exporting::trackingQuery(u"argep"_s, u"1/X"_s), u"/?utm_source=argep&utm_medium=1-x&utm_campaign=konverzio"_s);
}

// feedUrl percent-encodes what may not stand in a URL and keeps both the escapes already made and
// the characters a URL holds by right; run on its own output, it must change nothing.
TEST(FeedUrl, WhatAUrlMayNotHoldIsEncodedAndReadsBackAsTheName)
{
    struct Case {
        QString url;
        QString feed;
    };
    const QString base = u"http://www.meridant.hu/images/stories/virtuemart/product/"_s;
    // A blank becomes %20 and non-ASCII letters become their UTF-8 bytes in percent form; an empty
    // URL stays empty.
    const Case cases[] = {
        {base + u"LENOVO-Z510-59-01-meridant.hu.jpg"_s, base + u"LENOVO-Z510-59-01-meridant.hu.jpg"_s},
        {base + u"ACER-A1-810 WHITE-01-meridant.hu.jpg"_s, base + u"ACER-A1-810%20WHITE-01-meridant.hu.jpg"_s},
        {base + u"A&B <X>-1.jpg"_s, base + u"A&B%20%3CX%3E-1.jpg"_s},
        {u"http://x.hu/\"\\^`{|}"_s, u"http://x.hu/%22%5C%5E%60%7B%7C%7D"_s},
        {u"http://x.hu/a\tb\u0001c\u007Fd\r\n"_s, u"http://x.hu/a%09b%01c%7Fd%0D%0A"_s},
        {u"http://x.hu/Árvíztűrő-ß.jpg"_s, u"http://x.hu/%C3%81rv%C3%ADzt%C5%B1r%C5%91-%C3%9F.jpg"_s},
        // An escape already made stays (either case); a "%" that starts none is encoded.
        {u"http://x.hu/a%20b%3cc%3D"_s, u"http://x.hu/a%20b%3cc%3D"_s},
        {u"http://x.hu/100%-%2-%zz-%"_s, u"http://x.hu/100%25-%252-%25zz-%25"_s},
        // What a URL holds by right is kept: the query and the fragment too.
        {u"https://x.hu/p;q/?a=1&b=~'[]()*!$,@:+#top"_s, u"https://x.hu/p;q/?a=1&b=~'[]()*!$,@:+#top"_s},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        const QString feed = exporting::feedUrl(c.url);
        EXPECT_EQ(feed, c.feed) << c.url.toStdString();
        EXPECT_EQ(exporting::feedUrl(feed), feed) << "encoded twice: " << c.url.toStdString();
        // The server decodes the address back to the file's name.
        if (!c.url.contains(u'%')) {
            EXPECT_EQ(QUrl::fromPercentEncoding(feed.toLatin1()), c.url);
        }
    }
}

// cdataSection wraps a value in CDATA, splits each ]]> across two sections and drops characters
// XML cannot hold, while a tab is kept.
TEST(FeedCdata, OrdinaryValuesUnchangedAndEveryValueReadsBackAsWrittenMinusForbiddenCharacters)
{
    struct Case {
        QString value;
        QString section;
        QString readBack;
    };
    // For a]]>b the first section ends after a]], and the next starts with >b, so a reader joins
    // them back into a]]>b.
    const Case cases[] = {
        {u"HP ProBook 450 & <b>\"x\"</b>"_s, u"<![CDATA[HP ProBook 450 & <b>\"x\"</b>]]>"_s,
         u"HP ProBook 450 & <b>\"x\"</b>"_s},
        {u"a]]>b"_s, u"<![CDATA[a]]]]><![CDATA[>b]]>"_s, u"a]]>b"_s},
        {u"]]>]]>"_s, u"<![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]>"_s, u"]]>]]>"_s},
        {u"a\u000Bb\u0001c\tz"_s, u"<![CDATA[abc\tz]]>"_s, u"abc\tz"_s},
        {QString(u"x"_s) + QChar(0xFFFE) + QChar(0xD800) + u"y"_s, u"<![CDATA[xy]]>"_s, u"xy"_s},
        {QString(), u"<![CDATA[]]>"_s, QString()},
    };
    for (const Case& c : cases) {
        const QString section = exporting::cdataSection(c.value);
        EXPECT_EQ(section, c.section);
        // Wrapping the section in an element and reading it with QXmlStreamReader proves the
        // section is well-formed and reads back as expected.
        QXmlStreamReader xml(u"<v>"_s + section + u"</v>"_s);
        xml.readNextStartElement();
        EXPECT_EQ(xml.readElementText(), c.readBack);
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }
    // xmlText writes <, & and > as entities and also drops the U+0001 control character.
    EXPECT_EQ(exporting::xmlText(u"1 < 2 & 3 > \u00012"_s), u"1 &lt; 2 &amp; 3 &gt; 2"_s);
}

TEST(FeedArgepXml, RecordsCarryTheKnownColumnsAndTheFixedDeliveryLine)
{
    // One row in the column order argepColumns gives, with the price left empty.
    const workbook::Table table{exporting::argepColumns(),
                                {u"HP X"_s, u"HP X - i5"_s, u"i5, 4GB"_s, QString(), u"http://p"_s, u"http://l"_s,
                                 u"1 munkanap"_s, u"890"_s}};
    // Each element is one line indented by tabs; values go in CDATA except the price and the
    // delivery value.
    const QStringList expected{
        u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"_s,
        u"<termeklista>"_s,
        u"\t<termek>"_s,
        u"\t\t<cikkszam><![CDATA[HP X]]></cikkszam>"_s,
        u"\t\t<nev><![CDATA[HP X - i5]]></nev>"_s,
        u"\t\t<leiras><![CDATA[i5, 4GB]]></leiras>"_s,
        u"\t\t<ar></ar>"_s, // an empty price still has its element
        u"\t\t<fotolink><![CDATA[http://p]]></fotolink>"_s,
        u"\t\t<termeklink><![CDATA[http://l]]></termeklink>"_s,
        u"\t\t<ido><![CDATA[1 munkanap]]></ido>"_s,
        u"\t\t<szallitas>890</szallitas>"_s,
        u"\t</termek>"_s,
        u"</termeklista>"_s,
    };
    EXPECT_EQ(exporting::argep2xml(table), expected);
}

TEST(FeedDescription, StyleBlockHasTheFourteenRulesInOrder)
{
    // The block is a single line: its first and last rules are checked in full, and counting " { "
    // gives the number of rules.
    const QString block = exporting::feedStyleBlock();
    EXPECT_TRUE(block.startsWith(
        u"<style type=\"text/css\">#megnevezes { display: table-cell; width: 135px; clear: none; background-color: "
        u"#333; }#megnevezes_szoveg { font-size: 12px; line-height: 15px; color: #ccc; width: 135px; margin-left: "
        u"5px; font-family: 'Federo', Arial, sans-serif; }#leiras { "_s))
        << block.toStdString();
    EXPECT_TRUE(block.endsWith(
        u"#table_td_custom3 { border-style: solid; border-color: black; border-top-width: 0px; border-left-width: "
        u"0px; border-right-width: 0px; border-bottom-width: 0px; }#table_td_custom4 { border-style: solid; "
        u"border-color: black; border-top-width: 0px; border-left-width: 1px; border-right-width: 0px; "
        u"border-bottom-width: 0px; }</style>"_s))
        << block.toStdString();
    EXPECT_EQ(block.count(u" { "_s), 14);
    // The class the details tables carry, hidden by default with display: none.
    EXPECT_TRUE(block.contains(u"}.table_main_custom { width: 400px; margin-left: 15px; margin-bottom: 5px; display: "
                               u"none; border-top-width: 2px;"_s));
}

TEST(FeedDescription, ArticleLinksOpenInsideTheServicePicturesComeFromTheShopBlanksCollapse)
{
    // The rewrites use the site address of the language passed in, here hu.
    const QString site = shell::GetSiteURL(u"hu"_s);
    const QString processor = textgen::articleParagraph(textgen::ArticleLink::Processor);
    const QString windows = textgen::articleParagraph(textgen::ArticleLink::Windows);
    struct Case {
        QString description;
        QString feed;
    };
    // Each of the four article paragraphs becomes two line breaks plus a link to the site page
    // with ?tmpl=component and target _blank.
    const Case cases[] = {
        {u"<p>"_s + processor + u"</p>"_s,
         u"<p><br /><br />A laptop processzorok teljesítményérõl szóló összefoglalót <a href=\""_s + site
             + u"/laptop-processzor?tmpl=component\" target=\"_blank\">itt</a> tekintheti meg</p>"_s},
        {windows.toUpper().left(12) + windows.mid(12),
         u"<br /><br />Amennyiben szeretne többet megtudni a Windows 8 -ról, úgy tekintse meg <a href=\""_s + site
             + u"/blog/77-10-ok-windows-8?tmpl=component\" target=\"_blank\">cikkünket</a>"_s},
        {textgen::articleParagraph(textgen::ArticleLink::GraphicsCards),
         u"<br /><br />A laptop grafikus kártyák összehasonlító elemzését <a href=\""_s + site
             + u"/grafikus-kartyak?tmpl=component\" target=\"_blank\">itt</a> tekintheti meg."_s},
        {textgen::articleParagraph(textgen::ArticleLink::HardDisks),
         u"<br /><br />A laptop winchester-rõl szóló összefoglaló leírást <a href=\""_s + site
             + u"/laptop-winchester?tmpl=component\" target=\"_blank\">itt</a> tekintheti meg"_s},
        // Only the four HU articles are rewritten.
        {textgen::articleParagraph(textgen::ArticleLink::Linux), textgen::articleParagraph(textgen::ArticleLink::Linux)},
        {u"<img src=\"Images/Leiras/true.png\" />"_s, u"<img src=\""_s + site + u"/images/leiras/true.png\" />"_s},
        {u"a     b  c"_s, u"a b c"_s},
    };
    // The second case upper-cases the paragraph's first twelve characters and is still rewritten,
    // so that match ignores letter case; the Linux paragraph is left as it is, a relative image
    // path becomes a lowercased address on the site, and runs of blanks collapse to one.
    for (const Case& c : cases)
        EXPECT_EQ(exporting::feedDescriptionText(c.description, u"hu"_s), c.feed) << c.description.toStdString();
}

} // namespace
