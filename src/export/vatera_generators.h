#pragma once

#include <QString>
#include <QStringList>

// The Vatera upload file: one line of 31 fields per product, joined by ";", without a
// header and without quoting; the HTML description is the last field.
namespace exporting {

struct LineSources;

constexpr int vateraFieldCount = 31;

// The names of the 31 fields, in their order (the file itself has no header line).
const QStringList& vateraColumns();

struct VateraLine {
    QStringList fields;
    // Fields whose ";" or line breaks had to go, so that the fields cannot shift (and a
    // CR LF in the description, which would end the line).
    QStringList notes;

    QString text() const { return fields.join(u';'); }
};

// The four picture addresses (number 1 to 4) as feed URLs, formed whether the pictures
// exist or not.
QString vateraPictureUrl(LineSources& sources, int number, const QString& id, const QString& site);
// currentPrice: the shop's gross price (fixed price first).
VateraLine Generate_Vatera_line(LineSources& sources, const QString& id, const QString& site,
                                const QString& currentPrice);
// A value of fields 1 to 30: ";" as ",", CR LF, CR and LF each as one blank.
QString vateraField(const QString& value);

} // namespace exporting
