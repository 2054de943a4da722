/*
 * Builds one Vatera line for a product. Every column before the description, whether fixed or
 * generated, has its line breaks turned into blanks and its ";" into ",", and a note is added for
 * each column changed. The description, the last column, is kept as generated except for CR LF.
 * The three price columns all take the current price passed through two percentage steps, and the
 * picture columns point into the site's product image folder.
 */
#include "export/vatera_generators.h"

#include "common/text.h"
#include "export/feed_generators.h"
#include "export/grando_generators.h"
#include "export/product_lines.h"
#include "shell/site_addresses.h"
#include "textgen/product_sku.h"

using namespace Qt::StringLiterals;

namespace exporting {

QString vateraPictureUrl(LineSources& sources, int number, const QString& id, const QString& site)
{
    // The site address plus the image folder plus the picture's file name for that number, passed
    // through feedUrl.
    return feedUrl(shell::GetSiteURL(site) + u"/images/stories/virtuemart/product/"_s
                   + Generate_pic_file_url(sources.reader, number, id, site));
}

QString vateraField(const QString& value)
{
    QString field = value;
    // CR LF is replaced first, so it becomes one blank rather than two. For example, "a\r\nb;c"
    // becomes "a b,c".
    field.replace(u"\r\n"_s, u" "_s);
    field.replace(u'\r', u' ');
    field.replace(u'\n', u' ');
    field.replace(u';', u',');
    return field;
}

const QStringList& vateraColumns()
{
    static const QStringList columns{
        u"vatera_azonosito"_s,
        u"termek_megnevezese"_s,
        u"alcim"_s,
        u"darabszam"_s,
        u"kikialtasi_ar"_s,
        u"minimalis_ar"_s,
        u"villamar"_s,
        u"licitlepcso"_s,
        u"aukcio_inditasa"_s,
        u"aukcio_idotartama"_s,
        u"vatera_kategoriakod"_s,
        u"megye"_s,
        u"orszagkod"_s,
        u"szallitasi_sablon_azonosito"_s,
        u"ujrainditasok_szama"_s,
        u"kiemelesek"_s,
        u"termekjellemzok"_s,
        u"garancia"_s,
        u"en_ajanlatom_elfogadasa"_s,
        u"kepek1"_s,
        u"kepek2"_s,
        u"kepek3"_s,
        u"kepek4"_s,
        u"termekkinezeti_sablon_azonosito"_s,
        u"sajat_termek_azonosito"_s,
        u"kategoria_specifikus_tulajdonsagok"_s,
        u"kepek5"_s,
        u"kepek6"_s,
        u"kepek7"_s,
        u"kepek8"_s,
        u"leiras"_s,
    };
    return columns;
}

VateraLine Generate_Vatera_line(LineSources& sources, const QString& id, const QString& site,
                                const QString& currentPrice)
{
    model::CatalogueReader& reader = sources.reader;
    // The current price goes through Generate_Grando_AddPercent with 4, then that result with 2.
    const QString price = Generate_Grando_AddPercent(2, Generate_Grando_AddPercent(4, currentPrice));
    const QStringList& names = vateraColumns();
    const QStringList values{
        u"7937228"_s,
        Generate_Grando_name(sources, id, site),
        QString(),
        u"5"_s,
        price,
        price,
        price,
        u"0"_s,
        u"0"_s,
        u"1"_s,
        Generate_Grando_category(sources, id, site),
        u"1"_s,
        u"506"_s,
        u"11399747"_s,
        u"1"_s,
        u"0"_s,
        u"664"_s,
        grandoWarrantyCode(Generate_Grando_warrantyf(reader, id, site)),
        QString(),
        vateraPictureUrl(sources, 1, id, site),
        vateraPictureUrl(sources, 2, id, site),
        vateraPictureUrl(sources, 3, id, site),
        vateraPictureUrl(sources, 4, id, site),
        u"0"_s,
        textgen::Generate_product_sku(reader, id, site),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
    };
    VateraLine line;
    // The description is not taken from values: it is appended alone after this loop.
    for (int i = 0; i < vateraFieldCount - 1; ++i) {
        const QString field = vateraField(values.at(i));
        if (field != values.at(i))
            line.notes.append(u"field "_s + QString::number(i + 1) + u" ("_s + names.at(i)
                              + u") held \";\" or a line break; written as \""_s + field + u'"');
        line.fields.append(field);
    }
    // The description is HTML with semicolons and lone carriage returns of its own: the
    // service takes the rest of the line as it is. Only a CR LF would end the record
    // early, so one from the catalogue's texts becomes a blank.
    QString description = Generate_Arukereso_description(sources, id, site);
    if (common::indexOfCrLf(description) >= 0) {
        description.replace(u"\r\n"_s, u" "_s);
        line.notes.append(u"field 31 (leiras) held a line break (CR LF); written as a blank"_s);
    }
    // The description is added last, so it is column 31 (leiras).
    line.fields.append(description);
    return line;
}

} // namespace exporting
