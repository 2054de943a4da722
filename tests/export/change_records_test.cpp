// Each kind of file that lists products, compared with the file it replaced: a product
// is found by the key its file carries, and a change names the fields that differ.
#include <QBuffer>

#include <gtest/gtest.h>

#include "export/change_list.h"
#include "export/change_records.h"

using namespace Qt::StringLiterals;

namespace {

// "key kind fields" per change, in the comparison's order.
QStringList compare(const QString& fileName, const QByteArray& before, const QByteArray& after, bool hadFile = true)
{
    const exporting::ChangeLayout* layout = exporting::changeLayoutOf(fileName);
    EXPECT_NE(layout, nullptr) << fileName.toStdString();
    if (!layout)
        return {};
    QBuffer previous;
    previous.setData(before);
    previous.open(QIODevice::ReadOnly);
    QBuffer placed;
    placed.setData(after);
    placed.open(QIODevice::ReadOnly);
    QStringList said;
    for (const exporting::ProductChange& c :
         exporting::compareFileRecords(*layout, hadFile ? &previous : nullptr, placed, u"hu/"_s + fileName, true).changes)
        said.append(c.key + u' ' + exporting::changeKindText(c.kind) + u' ' + c.fields.join(u';'));
    return said;
}

struct Case {
    const char* name;
    const char* file;
    const char* before;
    const char* after;
    QStringList expected;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeRecords : public ::testing::TestWithParam<Case> {};

TEST_P(ChangeRecords, KeyAndFieldsOfEachFileKind)
{
    const Case& c = GetParam();
    EXPECT_EQ(compare(QString::fromLatin1(c.file), c.before, c.after), c.expected);
}

const char* const storefrontHeader = "~product_sku~,~name~,~price_with_tax~\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ChangeRecords,
    ::testing::Values(
        // Storefront lines by their SKU; a "~" inside a field is no separator.
        Case{"storefront", "products.csv",
             "~product_sku~,~name~,~price_with_tax~\r\n~1/HP~,~A ~ b~,~10~\r\n~2/HP~,~B~,~20~\r\n~3/HP~,~C~,~30~\r\n",
             "~product_sku~,~name~,~price_with_tax~\r\n~4/HP~,~D~,~40~\r\n~2/HP~,~B~,~21~\r\n~1/HP~,~A ~ b~,~10~\r\n",
             {u"4/HP added "_s, u"2/HP changed price_with_tax"_s, u"3/HP removed "_s}},
        // A generated text with a CR LF: the record goes on until it has every field.
        Case{"storefront_line_break", "products.csv",
             "~product_sku~,~name~,~price_with_tax~\r\n~1/HP~,~Core i5\r\nULV~,~10~\r\n~2/HP~,~B~,~20~\r\n",
             "~product_sku~,~name~,~price_with_tax~\r\n~1/HP~,~Core i5\r\nULV~,~11~\r\n~2/HP~,~B~,~20~\r\n",
             {u"1/HP changed price_with_tax"_s}},
        // Quoted CSV: a line break and doubled quotes inside a field; keyed by the page
        // address's tracking value, so a new slug (a new name) is the same product.
        Case{"arukereso", "arukereso.csv",
             "\"name\",\"product_url\",\"price\"\r\n\"Yoga \"\"Pro\"\"\",\"http://s.hu/yoga-1-elado/"
             "?utm_source=arukereso&utm_medium=1-a%26b&utm_campaign=k\",\"5\"\r\n"
             "\"Two\r\nlines\",\"http://s.hu/x-2-elado/?utm_source=arukereso&utm_medium=2-hp&utm_campaign=k\",\"7\"\r\n",
             "\"name\",\"product_url\",\"price\"\r\n\"Yoga \"\"Max\"\"\",\"http://s.hu/yoga-max-1-elado/"
             "?utm_source=arukereso&utm_medium=1-a%26b&utm_campaign=k\",\"5\"\r\n"
             "\"Two\r\nlines\",\"http://s.hu/x-2-elado/?utm_source=arukereso&utm_medium=2-hp&utm_campaign=k\",\"7\"\r\n",
             {u"1-a&b changed name;product_url"_s}},
        Case{"shopmania", "shopmania.csv", "\"id\",\"name\",\"price\"\r\n\"1/HP\",\"A, b\",\"5\"\r\n",
             "\"id\",\"name\",\"price\"\r\n\"1/HP\",\"A, b\",\"6\"\r\n", {u"1/HP changed price"_s}},
        // Vatera: no header; the product's own id is field 25, named as the upload file's.
        Case{"vatera", "vatera.csv",
             "7;A;;5;100;100;100;0;0;1;;1;506;1;1;0;664;9;;p1;p2;p3;p4;0;1/HP;;;;;;desc\r\n",
             "7;A;;5;110;100;100;0;0;1;;1;506;1;1;0;664;9;;p1;p2;p3;p4;0;1/HP;;;;;;desc\r\n"
             "7;B;;5;100;100;100;0;0;1;;1;506;1;1;0;664;9;;p1;p2;p3;p4;0;2/HP;;;;;;desc\r\n",
             {u"1/HP changed kikialtasi_ar"_s, u"2/HP added "_s}},
        // XML: children of the root element; its children are the fields, the key the
        // text of one of them (CDATA split around "]]>", entities read). Repeated
        // children make one field; markup inside CDATA is text.
        Case{"heureka", "heureka.xml",
             "<?xml version=\"1.0\"?>\r\n<SHOP>\r\n\t<SHOPITEM>\r\n\t\t<ITEM_ID><![CDATA[1-A]]]]><![CDATA[>B]]></ITEM_ID>"
             "\r\n\t\t<PRODUCT><![CDATA[x </PRODUCT> y]]></PRODUCT>\r\n\t\t<PARAM><VAL>1</VAL></PARAM>"
             "<PARAM><VAL>2</VAL></PARAM>\r\n\t</SHOPITEM>\r\n\t<SHOPITEM>\r\n\t\t<ITEM_ID>2-A&amp;B</ITEM_ID>"
             "\r\n\t\t<PRICE_VAT>5</PRICE_VAT>\r\n\t</SHOPITEM>\r\n</SHOP>\r\n",
             "<?xml version=\"1.0\"?>\r\n<SHOP>\r\n\t<SHOPITEM>\r\n\t\t<ITEM_ID><![CDATA[1-A]]]]><![CDATA[>B]]></ITEM_ID>"
             "\r\n\t\t<PRODUCT><![CDATA[x </PRODUCT> y]]></PRODUCT>\r\n\t\t<PARAM><VAL>1</VAL></PARAM>"
             "<PARAM><VAL>3</VAL></PARAM>\r\n\t</SHOPITEM>\r\n\t<SHOPITEM>\r\n\t\t<ITEM_ID>2-A&amp;B</ITEM_ID>"
             "\r\n\t\t<PRICE_VAT>5</PRICE_VAT>\r\n\t\t<EAN>1</EAN>\r\n\t</SHOPITEM>\r\n</SHOP>\r\n",
             {u"1-A]]>B changed PARAM"_s, u"2-A&B changed EAN"_s}},
        Case{"argep", "argep.xml",
             "<termeklista>\r\n\t<termek>\r\n\t\t<nev>A</nev>\r\n\t\t<termeklink><![CDATA[http://s.hu/a-1-elado/"
             "?utm_source=argep&utm_medium=1-hp&utm_campaign=k]]></termeklink>\r\n\t</termek>\r\n</termeklista>\r\n",
             "<termeklista>\r\n\t<termek>\r\n\t\t<nev>B</nev>\r\n\t\t<termeklink><![CDATA[http://s.hu/b-1-elado/"
             "?utm_source=argep&utm_medium=1-hp&utm_campaign=k]]></termeklink>\r\n\t</termek>\r\n</termeklista>\r\n",
             {u"1-hp changed nev;termeklink"_s}},
        Case{"grando", "grando.xml",
             "<products><product><product_id>1/HP LAPTOP</product_id><price>5</price></product></products>",
             "<products><product><product_id>1/HP LAPTOP</product_id><price>6</price></product>"
             "<product><product_id>2/HP LAPTOP</product_id><price>6</price></product></products>",
             {u"1/HP LAPTOP changed price"_s, u"2/HP LAPTOP added "_s}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeRecordsFile, ANewFileHasEveryProductAddedAndOtherFilesAreNotCompared)
{
    EXPECT_EQ(compare(u"products.csv"_s, {}, QByteArray(storefrontHeader) + "~1/HP~,~A~,~1~\r\n~2/HP~,~B~,~2~\r\n", false),
              (QStringList{u"1/HP added "_s, u"2/HP added "_s}));
    for (const QString& name : {u"pictures.csv"_s, u"related_products.csv"_s, u"custom_fields.csv"_s,
                                u"filter_Laptop.csv"_s})
        EXPECT_EQ(exporting::changeLayoutOf(name), nullptr) << name.toStdString();
}

// Files are read in pieces of a few megabytes: a record across the end of a piece is
// still one record, and a change past that end is still seen.
TEST(ChangeRecordsFile, RecordsLongerThanAPieceAreReadWhole)
{
    const QByteArray big(5 * 1024 * 1024, 'x');
    const QByteArray csv = QByteArray(storefrontHeader) + "~1/HP~,~" + big + "~,~1~\r\n~2/HP~,~B~,~2~\r\n";
    QByteArray changed = csv;
    changed.replace("~,~1~\r\n", "~,~9~\r\n");
    EXPECT_EQ(compare(u"products.csv"_s, csv, changed), QStringList{u"1/HP changed price_with_tax"_s});

    const auto xml = [&](const char* price) -> QByteArray {
        return "<products>\r\n<product><product_id>1/HP</product_id><description><![CDATA[" + big
            + "]]></description><price>" + price + "</price></product>\r\n"
              "<product><product_id>2/HP</product_id><price>1</price></product>\r\n</products>\r\n";
    };
    EXPECT_EQ(compare(u"grando.xml"_s, xml("1"), xml("2")), QStringList{u"1/HP changed price"_s});
}

TEST(ChangeSummary, CountsPerFileOrSaysNothingChanged)
{
    exporting::ChangeList list;
    EXPECT_EQ(exporting::changeSummary(list), QStringList()); // nothing compared: nothing to say
    list.files = {u"hu/products.csv"_s, u"hu/argep.xml"_s};
    list.counts = {{}, {}};
    EXPECT_EQ(exporting::changeSummary(list), QStringList{u"No product changed in the files this run replaced."_s});
    list.counts = {{}, {0, 1, 1}};
    list.changes = {{u"1/HP"_s, u"hu/argep.xml"_s, exporting::ProductChange::Kind::Removed, {}, {}},
                    {u"2/HP"_s, u"hu/argep.xml"_s, exporting::ProductChange::Kind::Changed, {u"ar"_s}, {}}};
    list.failures = {u"hu/grando.xml: not compared: out of memory"_s};
    EXPECT_EQ(exporting::changeSummary(list),
              (QStringList{u"hu/products.csv: 0 added, 0 removed, 0 changed"_s,
                           u"hu/argep.xml: 0 added, 1 removed, 1 changed"_s,
                           u"hu/grando.xml: not compared: out of memory"_s}));
    list.changes.first().productId = u"7"_s;
    EXPECT_EQ(exporting::changeListCsv(list.changes),
              "product id,key,file,change,fields\r\n7,\"1/HP\",\"hu/argep.xml\",removed,\"\"\r\n"
              ",\"2/HP\",\"hu/argep.xml\",changed,\"ar\"\r\n");
}

} // namespace
