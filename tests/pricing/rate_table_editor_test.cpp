/*
 * Drives RateTableEditor against a test database for the three rate tables. A callback stands in
 * for the record dialog, and a ScriptedInteraction stands in for the user's answers while its
 * transcript records every message and confirmation. Each test truncates the tables, sets the
 * application's unique_id so the id a new record starts with can be checked, and calls ShowAll to
 * load the listing. It then inspects the stored rows, the editor's model and the transcript.
 * checkSave and valueAfterExit are also called directly, which pins the save rules without any
 * dialog.
 */
#include <gtest/gtest.h>

#include "pricing/rate_table_editor.h"
#include "shell/app_state.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using pricing::RateRecord;
using pricing::RateTable;
using pricing::RateTableEditor;
using testing_support::ScriptedInteraction;

namespace {

// A record dialog that types these texts (keys, then the value) and saves.
RateTableEditor::RecordEditor typing(const QStringList& texts, RateRecord* shown = nullptr)
{
    // The last text becomes the value and all texts before it the keys, so texts must hold at
    // least one entry. The id is carried over from the record the editor offered, and that record
    // is also copied to shown when a pointer is given.
    return [texts, shown](const RateRecord& initial, bool) -> std::optional<RateRecord> {
        if (shown)
            *shown = initial;
        RateRecord r{initial.id, texts.mid(0, texts.size() - 1), texts.last()};
        return r;
    };
}

// Stands for a dialog closed without saving, so the editor stores nothing and reports false.
std::optional<RateRecord> cancelled(const RateRecord&, bool)
{
    return std::nullopt;
}

class RateTableEditorTest : public testing_support::DatabaseSuite<RateTableEditorTest> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db->ok());
        db->truncate({u"exchange_rates"_s, u"taxes"_s, u"profit_margins"_s});
        // A new record is offered with this number as its id, which lets the add test see that the
        // id comes from the application state.
        shell::appState().unique_id = -4711;
    }
    // Returns the table's rows as text, with the columns of a row joined by |.
    QString rows(const QString& table) { return db->rows(u"SELECT * FROM "_s + table + u";"_s); }

    ScriptedInteraction io;
};

TEST_F(RateTableEditorTest, NewExchangeRateIsUpperCasedAndNormalisedEditKeepsCase)
{
    RateTableEditor editor(RateTable::ExchangeRates, db->connection(), io);
    ASSERT_TRUE(editor.ShowAll());
    RateRecord shown;
    // Adding upper-cases the exchange-rate keys and turns the decimal comma into a dot, so eur,
    // huf, 310,5 is stored as EUR|HUF|310.5. The dialog was offered two empty keys and the value
    // 0.
    EXPECT_TRUE(editor.newRecord(typing({u"eur"_s, u"huf"_s, u"310,5"_s}, &shown)));
    EXPECT_EQ(shown.id, u"-4711"_s);
    EXPECT_EQ(shown.keys, (QStringList{QString(), QString()}));
    EXPECT_EQ(shown.value, u"0"_s);
    EXPECT_EQ(rows(u"exchange_rates"_s), u"1|EUR|HUF|310.5"_s);
    EXPECT_EQ(editor.model().rowCount(), 1);
    EXPECT_EQ(editor.model().headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), u"VALUE"_s);

    // Editing stores the keys as typed, so a lower-case eur stays lower case. The dialog is first
    // shown the stored, upper-case record.
    EXPECT_TRUE(editor.editRecord(0, typing({u"eur"_s, u"HUF"_s, u"311"_s}, &shown)));
    EXPECT_EQ(shown.keys, (QStringList{u"EUR"_s, u"HUF"_s}));
    EXPECT_EQ(rows(u"exchange_rates"_s), u"1|eur|HUF|311"_s);
    // A cancelled edit returns false and leaves the row as it was.
    EXPECT_FALSE(editor.editRecord(0, cancelled));
    EXPECT_EQ(rows(u"exchange_rates"_s), u"1|eur|HUF|311"_s);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(RateTableEditorTest, TaxesAreStoredAsTypedAndDeletedAfterConfirmation)
{
    RateTableEditor editor(RateTable::Taxes, db->connection(), io);
    editor.ShowAll();
    // Taxes are stored exactly as typed, decimal comma included, and a cancelled add adds no row.
    editor.newRecord(typing({u"hu"_s, u"27,5"_s}));
    editor.newRecord(cancelled);
    EXPECT_EQ(rows(u"taxes"_s), u"1|hu|27,5"_s);

    // Queued answers are used in order: the first delete is declined and keeps the row, and the
    // second is confirmed.
    io.answerConfirm(false);
    io.answerConfirm(true);
    EXPECT_FALSE(editor.deleteRecord(0));
    EXPECT_EQ(db->count(u"taxes"_s), 1);
    EXPECT_TRUE(editor.deleteRecord(0));
    EXPECT_EQ(db->count(u"taxes"_s), 0);
    EXPECT_EQ(io.transcript(), (QStringList{u"confirm: Delete record?"_s, u"confirm: Delete record?"_s}));
}

TEST_F(RateTableEditorTest, SaveRefusesEmptyFieldsAndAZeroValue)
{
    struct Case {
        RateTable table;
        QStringList typed;
        bool accepted;
        QString message;
    };
    // The zero check looks at the text, so a tax of 0 is refused but 0.0 is accepted. Only the
    // exchange-rate refusals carry a message; the other refusals are silent.
    const Case cases[] = {
        {RateTable::ExchangeRates, {u"EUR"_s, u""_s, u"300"_s}, false, u"Valamelyik mezo nem megfelelo"_s},
        {RateTable::ExchangeRates, {u"EUR"_s, u"HUF"_s, u"0"_s}, false, u"Valamelyik mezo nem megfelelo"_s},
        {RateTable::Taxes, {u"hu"_s, u"0"_s}, false, {}},
        {RateTable::Taxes, {u"hu"_s, u""_s}, false, {}},
        {RateTable::Taxes, {u"hu"_s, u"0.0"_s}, true, {}},
        {RateTable::ProfitMargins, {u""_s, u"HU"_s, u"8"_s}, false, {}},
        {RateTable::ProfitMargins, {u"SK"_s, u"HU"_s, u"8"_s}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.join(u',').toStdString());
        const pricing::SaveCheck check =
            pricing::checkSave(c.table, {u"1"_s, c.typed.mid(0, c.typed.size() - 1), c.typed.last()});
        EXPECT_EQ(check.accepted, c.accepted);
        EXPECT_EQ(check.message, c.message);
    }
    // A value field left empty turns into 0.
    EXPECT_EQ(pricing::valueAfterExit(QString()), u"0"_s);
}

TEST_F(RateTableEditorTest, GuardsAndDeleteAll)
{
    struct Case {
        RateTable table;
        QStringList emptyMessages; // EDIT, DELETE, DELETE ALL on an empty table
    };
    // On an empty table each guard shows a message instead of acting. Only the taxes edit message
    // ends with a full stop.
    const Case cases[] = {
        {RateTable::ExchangeRates, {u"No records in database"_s, u"No records in database"_s, u"No records in database"_s}},
        {RateTable::Taxes, {u"No records in database."_s, u"No records in database"_s, u"No records in database"_s}},
        {RateTable::ProfitMargins, {u"No records in database"_s, u"No records in database"_s, u"No records in database"_s}},
    };
    for (const Case& c : cases) {
        io.clear();
        RateTableEditor editor(c.table, db->connection(), io);
        editor.ShowAll();
        editor.editRecord(0, cancelled);
        editor.deleteRecord(0);
        editor.deleteAll();
        QStringList expected;
        for (const QString& m : c.emptyMessages)
            expected.append(u"message: "_s + m);
        EXPECT_EQ(io.transcript(), expected);
    }

    db->exec(u"INSERT INTO profit_margins VALUES (NULL, 'SK', 'HU', '8'), (NULL, 'DE', 'HU', '10');"_s);
    RateTableEditor editor(RateTable::ProfitMargins, db->connection(), io);
    editor.ShowAll();
    io.clear();
    // Row -1 means nothing is selected, so edit and delete stop at a message before any dialog or
    // confirmation.
    editor.editRecord(-1, cancelled);
    editor.deleteRecord(-1);
    io.answerConfirm(false);
    io.answerConfirm(true);
    // deleteAll asks a destructive question. Declining keeps both rows; confirming empties both
    // the table and the model.
    EXPECT_FALSE(editor.deleteAll());
    EXPECT_EQ(db->count(u"profit_margins"_s), 2);
    EXPECT_TRUE(editor.deleteAll());
    EXPECT_EQ(io.transcript(), (QStringList{u"message: No record is selected"_s, u"message: No record is selected"_s,
                                            u"confirm: Delete all records?"_s, u"confirm: Delete all records?"_s}));
    EXPECT_EQ(io.destructiveQuestions(), QStringList(2, u"Delete all records?"_s));
    EXPECT_EQ(db->count(u"profit_margins"_s), 0);
    EXPECT_EQ(editor.model().rowCount(), 0);
    // TRUNCATE starts the keys again.
    db->exec(u"INSERT INTO profit_margins VALUES (NULL, 'HU', 'HU', '5');"_s);
    EXPECT_EQ(db->scalar(u"SELECT profit_id FROM profit_margins;"_s), u"1"_s);
}

TEST_F(RateTableEditorTest, WithoutAServerItSaysSoInsteadOfAnEmptyQueryError)
{
    shell::ConnectionSettings down = db->settings();
    // Nothing listens on port 1, so opening fails and the editor is built on a closed connection.
    down.port = 1;
    shell::Connection main;
    ASSERT_FALSE(main.open(down));

    RateTableEditor editor(RateTable::Taxes, main, io);
    EXPECT_FALSE(editor.isConnected());
    EXPECT_FALSE(editor.ShowAll());
    EXPECT_FALSE(editor.newRecord(typing({u"hu"_s, u"27"_s})));
    editor.deleteAll();
    const QString noServer = u"message: Can't establish connection with DB server. Try again later."_s;
    // ShowAll and newRecord each report the missing server. deleteAll only sees an empty listing,
    // so it says there are no records.
    EXPECT_EQ(io.transcript(), (QStringList{noServer, noServer, u"message: No records in database"_s}));
}

} // namespace
