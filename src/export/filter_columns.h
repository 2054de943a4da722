#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace model {
class CatalogueReader;
}
namespace categories {
class CategoryReader;
}

// The storefront's filter values of a product: 24 columns computed from its stored
// component records. A column whose record has fewer items than the column reads is
// nullopt (the row then holds an empty value there).
namespace exporting {

using FilterValue = std::optional<QString>;

// Every double quote removed, then trimmed.
QString MakeValid(const QString& text);

FilterValue Generate_Filter_processzorgyarto(const QString& processzor);
FilterValue Generate_Filter_processzortipus(model::CatalogueReader& reader, const QString& processzor,
                                            const QString& language);
FilterValue Generate_Filter_kijelzomeret(const QString& kijelzo);
FilterValue Generate_Filter_kijelzofelbontas(const QString& kijelzo);
FilterValue Generate_Filter_kijelzotipus(const QString& kijelzo);
FilterValue Genreate_Filter_touchscreen(const QString& kijelzo);
FilterValue Generate_Fitler_3dkijelzo(const QString& kijelzo);
FilterValue Generate_Filter_grafikuskartya_nvidia(model::CatalogueReader& reader, const QString& cards,
                                                  const QString& language);
FilterValue Generate_Filter_grafikuskartya_amd(const QString& cards);
FilterValue Generate_Filter_grafikuskartya_intel(model::CatalogueReader& reader, const QString& cards,
                                                 const QString& language);
FilterValue Generate_Filter_merevlemeztipus(const QString& drives);
FilterValue Generate_Filter_merevlemezkapacitas(const QString& drives);
FilterValue Generate_Filter_merevlemezsebesseg(const QString& drives);
FilterValue Generate_Filter_memoria(const QString& memoria);
FilterValue Generate_Filter_optikaimeghajto(const QString& drive);
FilterValue Generate_Filter_operaciosrendszer(const QString& systems);
// 3g and the fingerprint reader: "Igen" when the element is present.
FilterValue Generate_Filter_present(const QString& element);
QString Generate_Filter_billentyuzetvilagitas(const QString& kulonlegessegek);
QString Generate_Filter_szin(const QString& tipus);
QString Generate_Filter_jotallas(const QString& garancia);

// One product's row: the 24 values in header order. The SK and CZ rows carry the
// site's words. Columns left empty by a record too short for them are named in
// shortRecords (their stored column names).
struct FilterRow {
    QStringList values;
    QStringList shortRecords;
};
FilterRow Generate_Filter_line(model::CatalogueReader& reader, categories::CategoryReader& categories,
                               const QString& id, const QString& language);

} // namespace exporting
