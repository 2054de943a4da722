/*
 * Rebuilds the expected HTML of the hand-written golden descriptions and seeds the dictionary that
 * the fixture products need. expected reads a golden file with its line breaks removed and splices
 * in the shared hu_rest.html part. It then swaps each brace placeholder for its long attribute
 * text, chosen by Form: inline styles and the toggle script for Page, ids and classes with no
 * script for Storefront. phrases lists the dictionary entries, and loadFixture writes an HU row
 * and an SK row for each one after loading fixture.sql.
 */
#include "textgen/description_golden.h"

#include <QFile>

#include <gtest/gtest.h>

#include "shell/sql_text.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace description_golden {

namespace {

// Splitting on '\n' and joining with nothing drops the newlines the golden files are wrapped with,
// though a '\r' before a newline would stay. A file that cannot be opened marks the test failed
// and yields an empty string.
QString readJoined(const QString& file)
{
    QFile f(testing_support::sourcePath(u"tests/textgen/descriptions/"_s + file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    return lines.join(QString());
}

// Its line breaks are '\r' so the text matches the generated toggle script byte for byte; only
// Page form puts it in.
const QString script = u"<script type=\"text/javascript\">\r<!--\r  function show_item(id) {\r"
                       u"    var e = document.getElementById(id);\r    if (e.style.display == 'block')\r"
                       u"      e.style.display = 'none';\r    else\r      e.style.display = 'block';\r  }\r"
                       u"//-->\r</script>"_s;

// The inline style of a bordered table cell, where only the left and bottom widths vary: for
// example, border("1", "0") gives border-left-width 1px and border-bottom-width 0px.
QString border(const char* left, const char* bottom)
{
    return u"align=\"left\" style=\"border-style: solid; border-color: black; border-top-width: 0px; "
           u"border-left-width: "_s
        + QString::fromLatin1(left) + u"px; border-right-width: 0px; border-bottom-width: "_s
        + QString::fromLatin1(bottom) + u"px;\""_s;
}

} // namespace

QString expected(const QString& file, const QString& prefix, Form form)
{
    QString html = readJoined(file);
    // @REST@ goes in first so that the loop below also replaces the placeholders inside
    // hu_rest.html.
    html.replace(u"@REST@"_s, readJoined(u"hu_rest.html"_s));
    const bool page = form == Form::Page;
    // {TABLE}, {S} and {ALT} end open at id=", keyword= or src=", so the golden file itself
    // supplies the id, search keyword or image path that follows. {YES}, {NO} and {ALT} carry the
    // prefix because their alt texts are dictionary phrases too.
    const QList<std::pair<QString, QString>> placeholders{
        {u"{SCRIPT}"_s, page ? script : QString()},
        {u"{P1}"_s,
         page ? u"style=\"font-size: 12px; line-height: 15px; margin-left: 5px; font-family: 'Federo', Arial, sans-serif;\""_s
              : u"id=\"item_detail_text\""_s},
        {u"{P2}"_s,
         page ? u"style=\"font-size: 14px; text-align: justify; margin-left: 15px; font-family: 'Federo', Arial, sans-serif; line-height: 16px;\""_s
              : u"id=\"item_item_text\""_s},
        {u"{TH1}"_s, page ? border("0", "1") : u"align=\"left\" id=\"table_th_custom1\""_s},
        {u"{TH2}"_s, page ? border("1", "1") : u"align=\"left\" id=\"table_th_custom2\""_s},
        {u"{TDE}"_s, page ? border("0", "0") : u"align=\"left\" id=\"table_td_custom1\""_s},
        {u"{TDA}"_s, page ? border("1", "0") : u"align=\"left\" id=\"table_td_custom2\""_s},
        {u"{TDB1}"_s, page ? border("0", "1") : u"align=\"left\" id=\"table_td_custom3\""_s},
        {u"{TDB2}"_s, page ? border("1", "1") : u"align=\"left\" id=\"table_td_custom4\""_s},
        {u"{TABLE}"_s,
         page ? u"align=\"left\" cellpadding=\"5\" cellspacing=\"0\" style=\"width: 100%; border-style: solid; "
                u"border-color: black; border-top-width: 2px; border-left-width: 2px; border-right-width: 1px; "
                u"border-bottom-width: 0px; display: none;\" id=\""_s
              : u"align=\"left\" cellpadding=\"5\" cellspacing=\"0\" class=\"table_main_custom\" id=\""_s},
        {u"{YES}"_s, u"<img style=\"vertical-align: middle;\" alt=\""_s + prefix
                         + u"A készülék rendelkezik ezzel az elemmel\" src=\"images/leiras/true.png\" />"_s},
        {u"{NO}"_s, u"<img style=\"vertical-align: middle;\" alt=\""_s + prefix
                        + u"A készülék nem rendelkezik ezzel az elemmel\" src=\"images/leiras/false.png\" />"_s},
        {u"{S}"_s,
         u"<a target=\"_self\" href=\"/component/virtuemart/search?limitstart=0&option=com_virtuemart&view=category&keyword="_s},
        {u"{ALT}"_s, u"\"><img alt=\""_s + prefix + u"Kattints ha keresni akarsz erre a típusra\" src=\""_s},
        {u"{READMORE}"_s,
         u"<p class=\"readmore\" style=\"display: block; float: left; margin: 1px; padding: 0 14px; height: 28px; "
         u"border: none; -webkit-border-radius: 2px; -moz-border-radius: 2px; border-radius: 2px; background: "
         u"#151515; color: #fff; font-size: 11px; text-decoration: none !important; cursor: pointer; font-wieght: "
         u"bold;\">"_s},
    };
    // Each placeholder ends with '}', so none occurs inside another ("{S}" is not found in
    // "{SCRIPT}") and the order of replacement does not matter.
    for (const auto& [placeholder, text] : placeholders)
        html.replace(placeholder, text);
    return html;
}

QStringList phrases()
{
    // Each entry becomes one HU row and one SK row in loadFixture; a page needing a phrase not
    // listed here would ask a question and fail the tests' empty-transcript checks.
    return {
        u"Processzor"_s, u"Kijelzõ"_s, u"Memória"_s, u"Merevlemez"_s, u"Grafikus kártya"_s,
        u"Optikai meghajtó"_s, u"Egyéb jellemzõk"_s, u"Operációs rendszer"_s, u"Billentyûzet"_s, u"Készlet"_s,
        u"Garancia"_s, u"CPU részletei:"_s, u"Kijelzõ részletei:"_s, u"Memória részletei:"_s,
        u"Merevlemez részletei:"_s, u"Grafikus kártya részletei:"_s, u"mutat/elrejt"_s, u"CPU"_s, u"Érték"_s,
        u"Gyártó"_s, u"Típus"_s, u"Órajel"_s, u"Turbó órajel"_s, u"Magok száma"_s, u"Gyorsítótár"_s, u"Méret"_s,
        u"HD"_s, u"Felbontás"_s, u"LED megvilágítás"_s, u"Matt"_s, u"TochScreen"_s, u"3D"_s, u"IPS"_s,
        u"Sebesség"_s, u"Darabszám"_s, u"Memóriaméret"_s, u"Memóriatípus"_s, u"Memóriasebesség"_s,
        u"A készülék rendelkezik ezzel az elemmel"_s, u"A készülék nem rendelkezik ezzel az elemmel"_s, u"WiFi"_s,
        u"USB csatlakozók"_s, u"Kártyaolvasó"_s, u"HDMI"_s, u"VGA"_s, u"Webkamera"_s, u"e-SATA"_s, u"ExpressCard"_s,
        u"BlueTooth"_s, u"LAN"_s, u"TV-Tuner"_s, u"3G"_s, u"Ujjlenyomat olvasó"_s, u"Egyebek"_s, u"Kiegészítõk"_s,
        u"Akkumulátor (cella)"_s, u"Üzemidõ"_s, u"További információk"_s, u"Optikai meghajtó nélkül"_s,
        u"Operációs rendszer nélkül"_s, u"Billentyûzet nélkül"_s, u"Olvass tovább"_s, u"Blogok"_s,
        u"Háttérvilágítás"_s, u"magyar"_s, u"Raktáron"_s, u"24 hónap"_s, u"12 hónap"_s, u"Táska"_s, u"Súly"_s,
        u"2.1 kg"_s, u"Dokkoló"_s, u"Kattints ha keresni akarsz erre a típusra"_s,
    };
}

void loadFixture(testing_support::TestDatabase& db)
{
    // ASSERT returns from here when the SQL file fails to load, so no dictionary rows are added
    // after it.
    ASSERT_TRUE(db.loadFile(testing_support::sourcePath(u"tests/textgen/descriptions/fixture.sql"_s)));
    QStringList rows;
    for (const QString& phrase : phrases()) {
        // For example, "Kijelzõ" gets the HU text "Kijelző" and the SK text "sk:Kijelzõ".
        const QString hu = QString(phrase).replace(u'õ', u'ő').replace(u'û', u'ű');
        rows.append(u"(NULL, "_s + shell::sqlQuote(phrase) + u", 'HU', "_s + shell::sqlQuote(hu) + u')');
        rows.append(u"(NULL, "_s + shell::sqlQuote(phrase) + u", 'SK', "_s + shell::sqlQuote(u"sk:"_s + phrase) + u')');
    }
    // This is one multi-row INSERT whose four values per row rely on the table's column order,
    // with the first value left NULL.
    db.exec(u"INSERT INTO laptop_adatbazis_forditasok VALUES "_s + rows.join(u", "_s) + u';');
}

} // namespace description_golden
