/*
 * Holds the list rules behind the editors' drop-down boxes, plus three helpers that need the
 * shell. MakeListReadable pumps the interaction once per value, GetNewItem asks through an input
 * box, and GetNagyraktarList reads through the connection. sortedChoices sorts first and then
 * calls Sort, because Sort only removes duplicates that sit next to each other. Every helper that
 * returns an index gives -1 when no item matches.
 */
#include "editing/combo_helpers.h"

#include <algorithm>

#include "components/component_records.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace editing {

namespace {

// Columns shown as stored.
bool isPlainColumn(const QString& column)
{
    // Built once, on the first call. contains() compares exactly and is case-sensitive, so "ID" is
    // not a plain column.
    static const QStringList plain{
        u"id"_s, u"sorszam"_s, u"beszerzesi_link"_s, u"gyarto"_s, u"product_number"_s, u"tipusmegnevezes"_s,
        u"nev"_s, u"tipus"_s, u"kulonlegessegek"_s, u"kiegeszitok"_s, u"garancia"_s, u"status"_s,
        u"netto_darabar"_s, u"uj_netto_darabar"_s, u"tobbletnyeresegek"_s, u"kedvezmenyek"_s, u"published"_s,
        u"special"_s, u"extra_mezo"_s};
    return plain.contains(column);
}

} // namespace

QStringList MakeListReadable(const QStringList& list, const QString& column, shell::Interaction& io)
{
    const components::ComponentColumn* component = components::componentColumn(column);
    const bool plain = isPlainColumn(column);
    // plain is checked here and again in the loop, so component may be null for a plain column:
    // the ternary below never dereferences it in that case.
    if ((!component || !component->build) && !plain)
        return {};
    QStringList readable;
    readable.reserve(list.size());
    for (const QString& value : list) {
        // textOr keeps the stored value when the builder fails, so the result stays the same
        // length and order as list.
        readable.append(plain ? value : component->build(value).textOr(value));
        io.pump();
    }
    return readable;
}

int ChangeTextWhenExit(const QStringList& items, const QString& text)
{
    if (text.isEmpty())
        return -1;
    // Scans backwards, so the last of several case-insensitive matches wins. For ["Abc","ABC"] and
    // "abc" the result is 1, while AddItem_CBOX would return 0.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        if (items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void Sort(QStringList& list)
{
    // Walking from the end means removeAt never shifts a pair that has not been compared yet. The
    // comparison is exact, so "a" and "A" side by side both stay.
    for (qsizetype i = list.size() - 2; i >= 0; --i) {
        if (list.at(i) == list.at(i + 1))
            list.removeAt(i);
    }
}

QStringList sortedChoices(QStringList list)
{
    // The stable sort keeps case variants in their input order. For example, ["b","A","a","a"]
    // becomes ["A","a","a","b"], and Sort then gives ["A","a","b"].
    std::stable_sort(list.begin(), list.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    Sort(list);
    return list;
}

int AddItem_CBOX(QStringList& items, const QString& text)
{
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    items.prepend(text);
    return 0;
}

QString GetNewItem(shell::Interaction& io)
{
    QString answer;
    while (answer.isEmpty())
        answer = shell::inputBox(io, u"New Item"_s, u"Enter new item name: "_s, QString());
    // Only the exact lowercase "exit" cancels. "Exit" is returned as a new item name.
    return answer == u"exit"_s ? QString() : answer;
}

int autoDropDownWidth(const QList<int>& itemWidths, int boxWidth, int dropDownCount, int scrollBarWidth)
{
    int widest = 0;
    for (int w : itemWidths)
        widest = std::max(widest, w);
    const int width = std::min(widest + 8, 600);
    if (width <= boxWidth)
        return 0;
    // For example, widths {120,300}, box 200, drop-down count 8 and scroll bar 17 give 308, with
    // no scroll bar because 2 items ≤ 8. A widest item of 700 is capped at 600.
    return itemWidths.size() > dropDownCount ? width + scrollBarWidth : width;
}

bool GetNagyraktarList(shell::Connection& main, QStringList& list)
{
    if (!main.isConnected())
        return false;
    shell::Query query(main);
    if (!query.exec(u"SELECT id, megnevezes FROM nagyraktarak ORDER BY id DESC;"_s))
        return false;
    QStringList read;
    while (query.next())
        read.append(query.text(1) + u'|' + query.text(0));
    // The read goes into a local list and is copied out only after every row is read, so a failed
    // exec leaves the caller's list untouched.
    list = read;
    return true;
}

} // namespace editing
