/*
 * Tests the record window's editing rules with fixed inputs and no database. They cover what a
 * category choice at one of three levels opens, clears or reports, and when a supplier's currency
 * is proposed or confirmed. They also cover how the stock box drives the publish box and which
 * fields reprice when left. Category lookups are lambdas over fixed tables that log each call.
 * Currency questions go to a ScriptedInteraction, and both its queued answers and its transcript
 * are checked.
 */
#include <gtest/gtest.h>

#include <QHash>

#include "editing/record_window_rules.h"
#include "support/scripted_interaction.h"

using namespace Qt::StringLiterals;
using editing::CategoryCascade;
using testing_support::ScriptedInteraction;

namespace {

// An empty literal must give an empty list, because QString::split on an empty string returns one
// empty element.
QStringList split(const char* text)
{
    const QString s = QString::fromUtf8(text);
    return s.isEmpty() ? QStringList{} : s.split(u',');
}

TEST(CategoryCascade, AChoiceOpensTheLevelBelowOrSaysWhatIsMissing)
{
    // Laptop (1) > HP Laptop (11) > HP ProBook; Tablet (3) has no children; the children
    // of Broken (4) cannot be read.
    const QHash<QString, QString> ids{{u"Laptop"_s, u"1"_s}, {u"Tablet"_s, u"3"_s}, {u"Broken"_s, u"4"_s},
                                      {u"HP Laptop"_s, u"11"_s}, {u"HP Empty"_s, u"12"_s}};
    const QHash<QString, QStringList> children{{u"1"_s, {u"Dell Laptop"_s, u"HP Laptop"_s}},
                                               {u"11"_s, {u"HP ProBook"_s}}};
    QStringList looked;
    // The id lookup gives "-1" for an unknown name. The children lookup gives nullopt for id "4"
    // (unreadable) and an empty list for any id missing from children. Each call is logged so a
    // case can check which lookups ran and in what order.
    const editing::CategoryLookups lookups{
        [&](const QString& name, int level) {
            looked.append(u"id "_s + name + u' ' + QString::number(level));
            return ids.value(name, u"-1"_s);
        },
        [&](const QString& id, int level) -> std::optional<QStringList> {
            looked.append(u"children "_s + id + u' ' + QString::number(level));
            if (id == u"4"_s)
                return std::nullopt;
            return children.value(id);
        }};

    using Sale = CategoryCascade::Sale;
    // Holds the inputs (level 0 to 2, enabled, index with its text, product id, whether lookups
    // are passed), then the expected FIX state, first level to clear, items offered below, sale
    // choice, message and comma-joined lookup log.
    struct Case {
        int level;
        bool enabled;
        int index;
        const char* name;
        const char* productId;
        bool connected;
        bool fix;
        int clearFrom;
        const char* next;
        Sale sale;
        const char* message;
        const char* looked;
    };
    // FIX turns on only at level 2, for an enabled non-zero choice with a product id like "42". At
    // level 0, "Select" allows no sale, and any other item allows both even without lookups. An
    // unknown name reports before any children lookup, unreadable children stay silent, and a
    // found item without children reports but still clears below it.
    const Case cases[] = {
        // The third level only switches FIX: a chosen item of a stored product.
        {2, true, 1, "HP ProBook", "42", true, true, 3, "", Sale::Unchanged, "", ""},
        {2, true, 0, "Select", "42", true, false, 3, "", Sale::Unchanged, "", ""},
        {2, false, 1, "HP ProBook", "42", true, false, 3, "", Sale::Unchanged, "", ""},
        {2, true, 1, "HP ProBook", "-7", true, false, 3, "", Sale::Unchanged, "", ""},
        {2, true, 1, "HP ProBook", "", true, false, 3, "", Sale::Unchanged, "", ""},
        // "Select" on the first level clears the rest and allows no sale.
        {0, true, 0, "Select", "42", true, false, 1, "", Sale::NoSaleOnly, "", ""},
        {0, true, 1, "Laptop", "42", true, false, 1, "Dell Laptop,HP Laptop", Sale::Both, "",
         "id Laptop 0,children 1 0"},
        {0, true, 3, "Tablet", "42", true, false, 1, "", Sale::Both,
         "No Child categories for First LEVEL category: Tablet", "id Tablet 0,children 3 0"},
        {0, true, 2, "Ghost", "42", true, false, 3, "", Sale::Both, "Can't find First LEVEL category unique ID",
         "id Ghost 0"},
        {0, true, 2, "Broken", "42", true, false, 3, "", Sale::Both, "", "id Broken 0,children 4 0"},
        {0, true, 1, "Laptop", "42", false, false, 3, "", Sale::Both, "", ""},
        {1, true, 2, "HP Laptop", "42", true, false, 2, "HP ProBook", Sale::Unchanged, "",
         "id HP Laptop 1,children 11 1"},
        {1, true, 1, "HP Empty", "42", true, false, 2, "", Sale::Unchanged,
         "No Child categories for Second LEVEL category: HP Empty", "id HP Empty 1,children 12 1"},
        {1, true, 1, "Ghost", "42", true, false, 3, "", Sale::Unchanged, "Can't find Second LEVEL category unique ID",
         "id Ghost 1"},
        {1, true, 0, "Select", "42", true, false, 3, "", Sale::Unchanged, "", ""},
        {1, false, 1, "HP Laptop", "42", true, false, 3, "", Sale::Unchanged, "", ""},
    };
    for (const Case& c : cases) {
        // The log is shared by all cases, so it is emptied before each call.
        looked.clear();
        const CategoryCascade got = editing::categoryLevelChosen(c.level, c.enabled, c.index, QString::fromUtf8(c.name),
                                                                 QString::fromUtf8(c.productId),
                                                                 c.connected ? &lookups : nullptr);
        // Several rows share a level, so a failure is labelled with the item name too.
        const std::string where = std::to_string(c.level) + " " + c.name;
        EXPECT_EQ(got.fixEnabled, c.fix) << where;
        EXPECT_EQ(got.clearFrom, c.clearFrom) << where;
        EXPECT_EQ(got.nextItems, split(c.next)) << where;
        EXPECT_EQ(got.sale, c.sale) << where;
        EXPECT_EQ(got.message, QString::fromUtf8(c.message)) << where;
        EXPECT_EQ(looked, split(c.looked)) << where;
    }
}

TEST(ProposedCurrency, TheSuppliersCurrencyFillsAnEmptyBoxAndReplacesAnotherOnlyOnYes)
{
    // None means no answer is queued, so the question must not be asked at all.
    enum class Answer { None, Yes, No };
    struct Case {
        const char* supplier;
        const char* current;
        Answer answer;
        const char* result; // nullptr: the currency stays
    };
    // An empty box takes the supplier's currency unasked. A box already holding it gets nothing. A
    // different currency is replaced only on yes.
    const Case cases[] = {
        {"Ipon Kft", "", Answer::None, "HUF"},
        {"alza.sk", "", Answer::None, "EUR"},
        {"Ipon Kft", "HUF", Answer::None, nullptr},
        {"Ipon Kft", "EUR", Answer::Yes, "HUF"},
        {"Ipon Kft", "EUR", Answer::No, nullptr},
        {"Somebody Else", "EUR", Answer::None, nullptr}, // no country, no proposal
        {"Somebody Else", "", Answer::None, nullptr},
    };
    for (const Case& c : cases) {
        ScriptedInteraction io;
        if (c.answer != Answer::None)
            io.answerConfirm(c.answer == Answer::Yes);
        const std::optional<QString> got =
            editing::proposedCurrency(io, QString::fromUtf8(c.supplier), QString::fromUtf8(c.current));
        const std::string where = std::string(c.supplier) + " / " + c.current;
        EXPECT_EQ(got, c.result ? std::optional<QString>(QString::fromUtf8(c.result)) : std::nullopt) << where;
        // Only the supplier whose currency is HUF gets answers, so the expected question always
        // names HUF as new.
        const QStringList asked = c.answer == Answer::None
            ? QStringList{}
            : QStringList{u"confirm: Valuta is not correct!\r\rCurrent: "_s + QString::fromUtf8(c.current)
                          + u"\rNew: HUF\r\rDo you want to change to the new one?"_s};
        EXPECT_EQ(io.transcript(), asked) << where;
        // Catches a question that was expected but never asked, since its queued answer would be
        // left over.
        EXPECT_TRUE(io.allAnswersUsed()) << where;
    }
}

TEST(PublishWithStock, AProductInStockIsPublishedAndItsPublishBoxLocked)
{
    struct Case {
        bool inStock;
        bool published;
        editing::PublishBox box;
    };
    // The second member is false only when in stock, which the test name calls locked. The first
    // is ticked when in stock and otherwise keeps the published state.
    const Case cases[] = {
        {true, false, {true, false}},
        {true, true, {true, false}},
        {false, true, {true, true}}, // unticking stock keeps publish ticked
        {false, false, {false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editing::publishWithStock(c.inStock, c.published), c.box) << c.inStock << c.published;
}

TEST(RepricesOnLeave, TheCurrencyTheNewNetPriceAndTheHuAmountsOnly)
{
    struct Case {
        const char* field;
        int site;
        bool reprices;
    };
    // Site -1 marks fields that belong to no site. The per-site amounts reprice only for site 0,
    // and only the new net price reprices, not the current one.
    const Case cases[] = {
        {"valuta", -1, true},          {"uj_netto_darabar", -1, true}, {"netto_darabar", -1, false},
        {"tobbletnyeresegek", 0, true}, {"kedvezmenyek", 0, true},     {"fix_ar", 0, true},
        {"tobbletnyeresegek", 1, false}, {"kedvezmenyek", 2, false},   {"fix_ar", 1, false},
        {"sorszam", -1, false},        {"nagyraktar", -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editing::repricesOnLeave(QString::fromUtf8(c.field), c.site), c.reprices) << c.field << c.site;
}

} // namespace
