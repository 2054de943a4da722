/*
 * Reads, asks for and writes back the captions, widths and visibility of grid fields in the
 * fieldnames table. The load opens its own working connection and asks one query per field. A
 * field without a usable row gets a caption from the user and a new row, while a field whose
 * lookup fails gets no record at all. SetFieldNames writes the records back with UPDATE statements
 * on the main session. stuffFieldNames takes the column names of stuff_adatbazis from a query
 * result.
 */
#include "productlist/field_captions.h"

#include <QSqlRecord>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace productlist {

namespace {

QString askCaption(shell::Interaction& io, const QString& name)
{
    QString answer;
    // An empty answer asks again, so the caption is never empty.
    while (answer.isEmpty()) {
        answer = shell::inputBox(io, u"Enter fieldnames real name"_s,
                                 u"Enter Real Name for FieldName ("_s + name + u"):"_s, name);
    }
    return answer == u"exit"_s ? u"NA"_s : answer;
}

} // namespace

QList<FieldCaption> loadFieldCaptions(shell::Connection& main, shell::Interaction& io,
                                      const QStringList& fieldNames)
{
    QList<FieldCaption> captions;
    auto working = main.openWorkingConnection();
    if (!working->isConnected()) {
        io.message(working->errorText());
        return captions;
    }
    shell::Query q(*working);
    for (const QString& name : fieldNames) {
        io.pump();
        // Rows whose realname is 'NA' count as missing, so those fields are asked about again.
        const QString select = u"SELECT * FROM fieldnames WHERE fieldname="_s + sqlQuote(name) + u" "_s
            + u"AND realname<>'NA';"_s;
        if (!shell::RunQuery(io, q, select))
            continue;
        if (q.next()) {
            captions.append({q.text(u"fieldname"_s), q.text(u"realname"_s),
                             q.value(u"width"_s).toInt(), q.value(u"visible"_s).toBool()});
            continue;
        }
        const QString caption = askCaption(io, name);
        // The result of the insert is not checked. The record below is appended either way, with
        // the same width of 10 and visible as the new row.
        shell::RunQuery(io, q, u"INSERT INTO fieldnames VALUES (NULL, "_s + sqlQuote(name) + u", "_s
                                   + sqlQuote(caption) + u", '10', '1');"_s);
        captions.append({name, caption, 10, true});
        // This also removes the row just inserted when its caption was "NA". The in-memory record
        // keeps "NA", and the next load asks again.
        shell::RunQuery(io, q, u"DELETE FROM fieldnames WHERE realname='NA';"_s);
    }
    return captions;
}

QStringList stuffFieldNames(shell::Connection& main, shell::Interaction& io)
{
    QStringList names;
    auto working = main.openWorkingConnection();
    if (!working->isConnected()) {
        io.message(working->errorText());
        return names;
    }
    shell::Query q(*working);
    if (!shell::RunQuery(io, q, u"SELECT * FROM stuff_adatbazis ORDER BY id DESC LIMIT 1;"_s))
        return names;
    const QSqlRecord record = q.sqlQuery().record();
    // The names come from the result's columns, in the table's column order.
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

void SetFieldNames(shell::Connection& main, shell::Interaction& io, const QList<FieldCaption>& captions)
{
    // Runs on the main session: closing the window should not open another one.
    shell::Query q(main);
    for (const FieldCaption& c : captions) {
        if (!main.isConnected())
            return; // lost and not reopened: the rest would fail the same way
        // This only updates existing rows, so a field that has no row in fieldnames is not
        // written.
        shell::RunQuery(io, q, u"UPDATE fieldnames SET "_s + u"realname="_s + sqlQuote(c.caption)
                                   + u", "_s + u"width="_s + sqlQuote(qint64(c.width)) + u", "_s
                                   + (c.visible ? u"visible='1'"_s : u"visible='0'"_s) + u" WHERE "_s
                                   + u"fieldname="_s + sqlQuote(c.fieldname) + u";"_s);
    }
}

} // namespace productlist
