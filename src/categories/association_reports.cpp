/*
 * Builds the end-of-run messages of a FIX run and prepares its progress window. Problem products
 * and missing sub-categories each become one message through the interaction, with lines joined by
 * '\r'. The window gets its caption, an empty gauge, a connecting status and a "0" in every row.
 * Row captions and row values are both looked up by row number, so a counter is shown next to the
 * caption at the same position.
 */
#include "categories/association_reports.h"

#include "categories/association_rules.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace categories {

namespace {

// Caps the named problems so the message stays readable: with 25 problems the first 20 are listed,
// then a last line reading "... and 5 more".
constexpr int maxProblemLines = 20;

} // namespace

void reportAssociationProblems(shell::Interaction& io, const QStringList& problems)
{
    // Nothing is shown when every check could be made.
    if (problems.isEmpty())
        return;
    QString text = QString::number(problems.size())
        + u" product check(s) could not be made; those products were left as they are:"_s;
    for (qsizetype i = 0; i < problems.size() && i < maxProblemLines; ++i)
        text += u'\r' + problems.at(i);
    if (problems.size() > maxProblemLines)
        text += u"\r... and "_s + QString::number(problems.size() - maxProblemLines) + u" more"_s;
    io.message(text);
}

void reportMissingSubCategories(shell::Interaction& io, const QMap<QString, int>& missing)
{
    // An empty map means every sub-category existed, so no message is shown.
    if (missing.isEmpty())
        return;
    QString text = u"Sub-categories that do not exist, with the number of products that would have them:"_s;
    for (auto it = missing.constBegin(); it != missing.constEnd(); ++it)
        text += u"\r"_s + it.key() + u": "_s + QString::number(it.value());
    io.message(text);
}

void initialiseObserver(AssociationObserver& observer)
{
    observer.setCaption(u"Association Progress Window"_s);
    observer.setGauge(0);
    observer.setStatus(u"Connecting To Database..."_s);
    // The row count follows the caption table, so a row added to the captions also starts at "0"
    // here.
    for (int row = 0; row < associationRowCaptions().size(); ++row)
        observer.setValue(row, u"0"_s);
}

const QStringList& associationRowCaptions()
{
    static const QStringList captions{u"Total products:"_s,          u"Products processed:"_s,
                                      u"Associations OK:"_s,         u"Associations BAD:"_s,
                                      u"Associations FIXED:"_s,      u"Product Added to A Betu:"_s,
                                      u"Association Added:"_s,       u"Association Deleted:"_s,
                                      u"Current Product:"_s,         u"Left unchanged (unreadable):"_s};
    return captions;
}

QString associationRowValue(const AssociationCounters& counters, int row)
{
    switch (row) {
    case TotalRow: return QString::number(counters.total);
    case ProcessedRow: return QString::number(counters.processed);
    case OkRow: return QString::number(counters.ok);
    case BadRow: return QString::number(counters.bad);
    case FixedRow: return QString::number(counters.fixed);
    case AddedToARow: return QString::number(counters.addedToA);
    case AddedRow: return QString::number(counters.added);
    case DeletedRow: return QString::number(counters.deleted);
    case CurrentProductRow: return counters.currentProduct;
    case UnreadableRow: return QString::number(counters.unreadable);
    }
    // A row number that matches no case gives an empty value.
    return {};
}

QList<int> allAssociationThemes()
{
    // The theme numbers in table order, 0 to 14.
    QList<int> themes;
    for (const AssociationTheme& theme : associationThemes())
        themes.append(theme.number);
    return themes;
}

} // namespace categories
