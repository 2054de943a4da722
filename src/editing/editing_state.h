#pragma once

#include <QString>
#include <QStringView>

// The record buffer through which a product travels between the main window, the
// record window and the component editors, and the record window's "something was
// changed" flag.
namespace editing {

struct ProductRecord {
    QString id;
    QString sorszam, nagyraktar, beszerzesi_link, gyarto, product_number, tipusmegnevezes, nev, tipus;
    QString processzor, kijelzo, memoria, merevlemez, grafikus_kartya, optikai_meghajto, wifi, usb,
        kartyaolvaso, hdmi, vga, webkamera, esata;
    QString expresscard; // column express_card
    QString bluetooth, lan, tv;
    QString haromg;            // column 3g
    QString ujjlenyomatolvaso; // column ujjlenyomat_olvaso
    QString kulonlegessegek, kiegeszitok, akkumulator, operacios_rendszer, garancia, status, netto_darabar,
        uj_netto_darabar, tobbletnyeresegek, kedvezmenyek;
    QString publish, onspecial; // "1" / "0"
    QString fix_ar;             // HU|SK|CZ
    QString valuta;
    QString billentyuzet, extra_mezo;
    QString raktaron; // "1" / "0"
    bool adatlap = false;

    // The component field of that buffer name (processzor … billentyuzet, expresscard,
    // haromg, ujjlenyomatolvaso), or nullptr for any other name.
    QString* componentField(QStringView name);
    const QString* componentField(QStringView name) const;

    bool operator==(const ProductRecord&) const = default;
};

struct EditingState {
    ProductRecord records;
    bool modification_made = false;
};

// The last step of a "Modify": when the editor left the field different from the text
// of the record window's box, the box is to show the field and the record counts as
// modified. True in that case.
bool takeEditorResult(EditingState& state, QStringView field, const QString& boxText);

} // namespace editing
