#include <QApplication>
#include <QFocusEvent>
#include <QSqlRecord>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "pricing/ui/rate_table_window.h"
#include "shell/app_state.h"
#include "support/dialog_answer.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using pricing::RateTable;
using pricing::RateTableWindow;
using testing_support::ScriptedInteraction;
using testing_support::TestDatabase;

namespace {

using DialogAnswer = testing_support::DialogAnswer<pricing::RateRecordDialog>;

void type(pricing::RateRecordDialog& d, const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        d.field(i)->setText(texts.at(i));
}

class RateTableWindowTest : public testing_support::DatabaseSuite<RateTableWindowTest> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db->ok());
        db->truncate({u"exchange_rates"_s, u"taxes"_s, u"profit_margins"_s});
        shell::appState().unique_id = -4711;
    }
    QString rows(const QString& sql)
    {
        shell::Query q(db->connection());
        EXPECT_TRUE(q.exec(sql));
        QStringList lines;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.sqlQuery().record().count(); ++i)
                cells.append(q.text(i));
            lines.append(cells.join(u'|'));
        }
        return lines.join(u';');
    }

    ScriptedInteraction io;
};

TEST_F(RateTableWindowTest, NewExchangeRateIsUpperCasedAndNormalisedAndEditKeepsCase)
{
    RateTableWindow window(RateTable::ExchangeRates, db->connection(), io);
    EXPECT_EQ(window.objectName(), u"TForm15"_s);
    EXPECT_EQ(window.windowTitle(), u"SET Exchange Rates"_s);

    QString shownId, caption;
    {
        DialogAnswer answer([&](pricing::RateRecordDialog& d) {
            shownId = d.record().id;
            caption = d.windowTitle();
            type(d, {u"eur"_s, u"huf"_s, u"310,5"_s});
            d.findChild<QPushButton*>(u"saveButton"_s)->click();
        });
        window.newRecord();
    }
    EXPECT_EQ(shownId, u"-4711"_s);
    EXPECT_EQ(caption, u"Record Details [Add]"_s);
    EXPECT_EQ(rows(u"SELECT * FROM exchange_rates;"_s), u"1|EUR|HUF|310.5"_s);
    EXPECT_EQ(window.model()->rowCount(), 1);
    EXPECT_EQ(window.model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), u"VALUE"_s);

    {
        DialogAnswer answer([&](pricing::RateRecordDialog& d) {
            caption = d.windowTitle();
            type(d, {u"eur"_s, u"HUF"_s, u"311"_s});
            d.save();
        });
        window.grid()->selectRow(0);
        window.editRecord();
    }
    EXPECT_EQ(caption, u"Record Details [Edit]"_s);
    EXPECT_EQ(rows(u"SELECT * FROM exchange_rates;"_s), u"1|eur|HUF|311"_s);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(RateTableWindowTest, SaveRefusesEmptyFieldsAndAZeroValue)
{
    struct Case {
        RateTable table;
        QStringList typed;
        bool accepted;
        QStringList messages;
    };
    const Case cases[] = {
        {RateTable::ExchangeRates, {u"EUR"_s, u""_s, u"300"_s}, false, {u"message: Valamelyik mezo nem megfelelo"_s}},
        {RateTable::Taxes, {u"hu"_s, u"0"_s}, false, {}},
        {RateTable::Taxes, {u"hu"_s, u"0.0"_s}, true, {}},
        {RateTable::ProfitMargins, {u"SK"_s, u"HU"_s, u"8"_s}, true, {}},
    };
    for (const Case& c : cases) {
        io.clear();
        pricing::RateRecordDialog dialog(c.table, {u"1"_s, {}, u"0"_s}, true, io);
        dialog.show();
        type(dialog, c.typed);
        dialog.save();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed.join(u',').toStdString();
        EXPECT_EQ(io.transcript(), c.messages);
    }
    // Leaving an emptied value field shows 0, which Save then refuses.
    pricing::RateRecordDialog dialog(RateTable::Taxes, {u"1"_s, {u"hu"_s}, u"27"_s}, false, io);
    dialog.show();
    dialog.valueField()->setFocus();
    dialog.valueField()->clear();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(dialog.valueField(), &out);
    EXPECT_EQ(dialog.valueField()->text(), u"0"_s);
}

TEST_F(RateTableWindowTest, TaxesAreStoredAsTypedAndDeletedAfterConfirmation)
{
    RateTableWindow window(RateTable::Taxes, db->connection(), io);
    {
        DialogAnswer answer([&](pricing::RateRecordDialog& d) {
            type(d, {u"hu"_s, u"27,5"_s});
            d.save();
        });
        window.newRecord();
    }
    {
        DialogAnswer answer([&](pricing::RateRecordDialog& d) {
            type(d, {u"sk"_s, u"20"_s});
            d.findChild<QPushButton*>(u"cancelButton"_s)->click();
        });
        window.newRecord();
    }
    EXPECT_EQ(rows(u"SELECT * FROM taxes;"_s), u"1|hu|27,5"_s);

    io.answerConfirm(false);
    io.answerConfirm(true);
    window.grid()->selectRow(0);
    window.deleteRecord();
    EXPECT_EQ(db->count(u"taxes"_s), 1);
    window.deleteRecord();
    EXPECT_EQ(db->count(u"taxes"_s), 0);
    EXPECT_EQ(io.transcript(), (QStringList{u"confirm: Delete record?"_s, u"confirm: Delete record?"_s}));
}

TEST_F(RateTableWindowTest, GuardsAndDeleteAll)
{
    struct Case {
        RateTable table;
        QStringList emptyMessages; // EDIT, DELETE, DELETE ALL on an empty table
        QString deleteAllQuestion;
    };
    const Case cases[] = {
        {RateTable::ExchangeRates, {u"No records in database"_s, u"No records in database"_s, u"No records in database"_s},
         u"Empty database?"_s},
        {RateTable::Taxes, {u"No records in database."_s, u"No records in database"_s, u"No records in database"_s},
         u"Delete all records?"_s},
        {RateTable::ProfitMargins, {u"No records in database"_s, u"No records in database"_s, u"No records in database"_s},
         u"Delete all records?"_s},
    };
    for (const Case& c : cases) {
        io.clear();
        RateTableWindow window(c.table, db->connection(), io);
        window.editRecord();
        window.deleteRecord();
        window.deleteAll();
        QStringList expected;
        for (const QString& m : c.emptyMessages)
            expected.append(u"message: "_s + m);
        EXPECT_EQ(io.transcript(), expected);
    }

    db->exec(u"INSERT INTO profit_margins VALUES (NULL, 'SK', 'HU', '8'), (NULL, 'DE', 'HU', '10');"_s);
    RateTableWindow window(RateTable::ProfitMargins, db->connection(), io);
    window.grid()->clearSelection();
    window.grid()->setCurrentIndex({});
    io.clear();
    window.editRecord();
    window.deleteRecord();
    io.answerConfirm(true);
    window.deleteAll();
    EXPECT_EQ(io.transcript(), (QStringList{u"message: No record is selected"_s, u"message: No record is selected"_s,
                                            u"confirm: Delete all records?"_s}));
    EXPECT_EQ(db->count(u"profit_margins"_s), 0);
    // TRUNCATE starts the keys again.
    db->exec(u"INSERT INTO profit_margins VALUES (NULL, 'HU', 'HU', '5');"_s);
    EXPECT_EQ(db->scalar(u"SELECT profit_id FROM profit_margins;"_s), u"1"_s);
}

} // namespace
