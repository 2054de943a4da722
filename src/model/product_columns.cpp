/*
 * Holds the fixed list of column names and UTF-8 captions, indexed 0..41, and turns an entry into
 * a QString on request. Nothing here changes after static initialization.
 */
#include "model/product_columns.h"

namespace model {

// The entry order is the column order, so inserting, moving or removing an entry shifts every
// later index. More entries than productColumnCount will not compile.
const std::array<ProductColumn, productColumnCount> productColumns{{
    {"id", "ID"},
    {"sorszam", "Sorszám"},
    {"nagyraktar", "Nagyraktár"},
    {"beszerzesi_link", "Beszerzési link"},
    {"gyarto", "Gyártó"},
    {"product_number", "Product Number"},
    {"tipusmegnevezes", "Típusmegnevezés"},
    {"nev", "Név"},
    {"tipus", "Típus"},
    {"processzor", "Processzor"},
    {"kijelzo", "Kijelző"},
    {"memoria", "Memória"},
    {"merevlemez", "Merevlemez"},
    {"grafikus_kartya", "Grafikus kártya"},
    {"optikai_meghajto", "Optikai meghajtó"},
    {"wifi", "WiFi"},
    {"usb", "USB"},
    {"kartyaolvaso", "Kártyaolvasó"},
    {"hdmi", "HDMI"},
    {"vga", "VGA"},
    {"webkamera", "Webkamera"},
    {"esata", "e-SATA"},
    {"express_card", "ExpressCard"},
    {"bluetooth", "BlueTooth"},
    {"lan", "LAN"},
    {"tv", "TV"},
    {"3g", "3G"},
    {"ujjlenyomat_olvaso", "Ujjlenyomat olvasó"},
    {"kulonlegessegek", "Különlegességek"},
    {"kiegeszitok", "Kiegészítők"},
    {"akkumulator", "Akkumulátor"},
    {"operacios_rendszer", "Operációs rendszer"},
    {"garancia", "Garancia"},
    {"status", "Státusz"},
    {"netto_darabar", "Nettó darabár"},
    {"uj_netto_darabar", "Új nettó darabár"},
    {"tobbletnyeresegek", "Többletnyereségek"},
    {"kedvezmenyek", "Kedvezmények"},
    {"published", "Published"},
    {"special", "OnSpecial"},
    {"billentyuzet", "Billentyűzet"},
    {"extra_mezo", "Extra mező"},
}};

QString productColumnName(int index)
{
    // at() throws std::out_of_range for an index past 41. A negative index wraps to a huge size_t
    // and throws too.
    return QString::fromUtf8(productColumns.at(static_cast<size_t>(index)).name);
}

QString productColumnCaption(int index)
{
    // Captions are decoded from UTF-8 so their accented letters survive.
    return QString::fromUtf8(productColumns.at(static_cast<size_t>(index)).caption);
}

} // namespace model
