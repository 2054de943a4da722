// What an export asks before it runs and what it tells at the end.
#include "export/export_driver.h"

#include <algorithm>

#include <QDir>

#include "common/numeric.h"
#include "common/text_ci.h"
#include "export/export_texts.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// "1 product", "12 products".
QString productsText(qsizetype count)
{
    // Only a count of exactly one takes the singular, so zero reads "0 products".
    return count == 1 ? u"1 product"_s : QString::number(count) + u" products"_s;
}

// A few ids of a long list, or all of them.
QString idsText(const QStringList& ids, bool everyId)
{
    constexpr qsizetype shown = 10;
    if (everyId || ids.size() <= shown)
        return ids.join(u", "_s);
    // When not every id is wanted, a list of 25 ids shows the first 10 and then " and 15 more".
    return ids.mid(0, shown).join(u", "_s) + u" and "_s + QString::number(ids.size() - shown) + u" more"_s;
}

// One site's lines of the summary.
void summariseSite(QStringList& lines, const SiteSummary& site, const QStringList& written, bool everyId)
{
    // The trailing slash keeps a site folder from matching paths of a sibling folder that merely
    // starts with the same name. The site counts as written when any path of the run lies under
    // its folder.
    const QString folder = site.folder + u'/';
    const bool wrote = std::any_of(written.cbegin(), written.cend(),
                                   [&](const QString& path) { return path.startsWith(folder); });
    lines.append(u"Site "_s + site.language.toUpper() + u": "_s
                 + (wrote ? u"files in "_s + QDir::toNativeSeparators(site.folder) : u"no file written"_s));
    if (everyId) {
        // The counts come as one text whose lines are split on carriage returns, with empty pieces
        // dropped. They are shown only in the every-id form.
        for (const QString& line : site.counts.split(u'\r', Qt::SkipEmptyParts))
            lines.append(u"  "_s + line);
        for (const QString& line : site.sheetLists)
            lines.append(u"  "_s + line);
    }
    for (const SetSummary& set : site.sets) {
        lines.append(u"  "_s + set.file + u": "_s + productsText(set.written));
        // Left-out groups are matched to their set by file name, so the site's whole leftOut list
        // is scanned once for each set.
        for (const LeftOut& out : site.leftOut) {
            if (out.file == set.file)
                lines.append(u"    "_s + QString::number(out.ids.size()) + u" left out: "_s + out.reason + u": "_s
                             + idsText(out.ids, everyId));
        }
        // With 40 products offered and 37 written, this line reads "3 left out on an error".
        if (set.offered > set.written)
            lines.append(u"    "_s + QString::number(set.offered - set.written)
                         + u" left out on an error, each told below"_s);
    }
    for (const QString& note : site.notes)
        lines.append(u"  "_s + note);
}

} // namespace

QString withCount(const QString& question, std::optional<qsizetype> count, std::optional<qsizetype> of)
{
    // Without a count the question stays as it is. With 5 of 12 it becomes "question (5 of 12
    // products)", and without "of" it becomes "question (5 products)".
    if (!count)
        return question;
    const QString counted = of ? QString::number(*count) + u" of "_s + productsText(*of) : productsText(*count);
    return question + u" ("_s + counted + u')';
}

QuestionCounts countQuestionProducts(shell::Connection& connection, ExportCommand command,
                                     const QStringList& listedIds)
{
    QuestionCounts counts;
    // A listed run counts its given ids and needs neither the connection nor a query.
    if (command == ExportCommand::Listed) {
        counts.products = listedIds.size();
        return counts;
    }
    // When there is no connection or a query fails, the counts are returned as a default
    // QuestionCounts.
    if (!connection.isConnected())
        return counts;
    shell::Query query(connection);
    if (command == ExportCommand::All) {
        // The count is taken only when the query ran and gave a row.
        if (query.exec(u"SELECT COUNT(*) FROM laptop_adatbazis;"_s) && query.next())
            counts.products = query.text(0).toLongLong();
        return counts;
    }
    // The B set's products once each, with their serial and newest data-sheet flag: what
    // the run's list and split will make of them. Markers of products that are gone and
    // AKC serials are left out, as the run leaves them out.
    if (!query.exec(u"SELECT b.a_product_id, l.sorszam, (SELECT pa_adatlap FROM product_adatlap p "
                    u"WHERE p.pa_product_type_id='0' AND p.pa_product_id=b.a_product_id ORDER BY p.pa_id DESC "
                    u"LIMIT 1) FROM (SELECT DISTINCT a_product_id FROM b_betu) b "
                    u"JOIN laptop_adatbazis l ON l.id=b.a_product_id;"_s))
        return counts;
    qsizetype products = 0;
    qsizetype withSheet = 0;
    while (query.next()) {
        // A serial holding "akc" in any letter case is skipped.
        if (common::containsCI(query.text(1), u"akc"))
            continue;
        ++products;
        if (common::StrToBool(query.text(2)))
            ++withSheet;
    }
    counts.products = products;
    counts.withSheet = withSheet;
    // The count without a sheet is derived, so the two counts always add up to the products.
    counts.withoutSheet = products - withSheet;
    return counts;
}

std::optional<ExportRequest> askExportQuestions(shell::Interaction& io, ExportCommand command,
                                                const QuestionCounts& counts)
{
    ExportRequest request;
    request.command = command;
    switch (command) {
    case ExportCommand::Marked:
        // Declining the first question cancels the run. The two data-sheet answers that follow are
        // independent, and a request is returned even when both are no.
        if (!io.confirm(withCount(texts::askExportProducts, counts.products)))
            return std::nullopt;
        request.withSheet = io.confirm(withCount(texts::askWithSheet, counts.withSheet, counts.products));
        request.withoutSheet = io.confirm(withCount(texts::askWithoutSheet, counts.withoutSheet, counts.products));
        break;
    case ExportCommand::Listed:
        if (!io.confirm(withCount(texts::askListed, counts.products)))
            return std::nullopt;
        break;
    case ExportCommand::All:
        if (!io.confirm(withCount(texts::askAll, counts.products)))
            return std::nullopt;
        break;
    }
    return request;
}

QStringList exportSummary(const ExportOutcome& outcome, bool everyId)
{
    // A cancelled run gives an empty summary.
    if (outcome.cancelled)
        return {};
    QStringList lines;
    // Site lines appear only for a run that started, has no failure and was not stopped. The
    // Grando-only count below is told in every run that was not cancelled.
    if (outcome.started && outcome.failure.isEmpty() && !outcome.stopped) {
        for (const SiteSummary& site : outcome.sites)
            summariseSite(lines, site, outcome.written, everyId);
        lines.append(outcome.notes);
    }
    if (outcome.grandoOnly > 0)
        lines.append(QString::number(outcome.grandoOnly) + texts::grandoOnlyLeftOut);
    return lines;
}

} // namespace exporting
