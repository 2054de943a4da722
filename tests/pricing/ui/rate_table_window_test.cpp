/*
 * Checks that RateTableWindow's actions reach the editor's rules and that its grid shows the
 * result. A DialogAnswer callback answers the record dialog the window opens, and a
 * ScriptedInteraction answers the confirmations. RateRecordDialog is also tested alone: a bad
 * field keeps it open, and an emptied value turns into 0 when the field loses focus. The last two
 * tests check that the window's own database session outlives its model, and that a missing server
 * is reported.
 */
#include <QApplication>
#include <QFocusEvent>
#include <QSqlDatabase>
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

// Fills the dialog's fields by index in the order given, keys first and the value last.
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
        // A new record's dialog shows this number as its id.
        shell::appState().unique_id = -4711;
    }

    ScriptedInteraction io;
};

// The rules of what is stored are the editor's (rate_table_editor_test); here, that the
// window's buttons reach them and the grid shows the result.
TEST_F(RateTableWindowTest, NewAndEditOpenTheRecordDialogAndTheGridShowsWhatWasSaved)
{
    RateTableWindow window(RateTable::ExchangeRates, db->connection(), io);
    EXPECT_EQ(window.objectName(), u"TForm15"_s);
    EXPECT_EQ(window.windowTitle(), u"SET Exchange Rates"_s);

    QString shownId, caption;
    {
        // While this answer is in scope, the callback is handed the dialog that newRecord opens.
        // It records the id and caption shown, types a rate and presses the real save button.
        DialogAnswer answer([&](pricing::RateRecordDialog& d) {
            shownId = d.record().id;
            caption = d.windowTitle();
            type(d, {u"EUR"_s, u"HUF"_s, u"310"_s});
            d.findChild<QPushButton*>(u"saveButton"_s)->click();
        });
        window.newRecord();
    }
    EXPECT_EQ(shownId, u"-4711"_s);
    EXPECT_EQ(caption, u"Record Details [Add]"_s);
    ASSERT_EQ(window.model()->rowCount(), 1);
    EXPECT_EQ(window.model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), u"VALUE"_s);
    EXPECT_EQ(window.model()->data(window.model()->index(0, 3), Qt::DisplayRole).toString(), u"310"_s);

    // editRecord works on the grid's selected row, so a row must be selected first.
    window.grid()->selectRow(0);
    {
        DialogAnswer answer([&](pricing::RateRecordDialog& d) {
            caption = d.windowTitle();
            type(d, {u"EUR"_s, u"HUF"_s, u"311"_s});
            // Calling save() directly instead of clicking the button gives the same stored row.
            d.save();
        });
        window.editRecord();
    }
    EXPECT_EQ(caption, u"Record Details [Edit]"_s);
    EXPECT_EQ(window.model()->data(window.model()->index(0, 3), Qt::DisplayRole).toString(), u"311"_s);
    EXPECT_EQ(db->count(u"exchange_rates"_s), 1);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(RateTableWindowTest, SaveKeepsTheDialogOpenOnABadFieldAndEmptiedValueShowsZero)
{
    io.clear();
    // An empty second key fails the save check, so the dialog shows the message and is not
    // accepted.
    pricing::RateRecordDialog dialog(RateTable::ExchangeRates, {u"1"_s, {}, u"0"_s}, true, io);
    dialog.show();
    type(dialog, {u"EUR"_s, u""_s, u"300"_s});
    dialog.save();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(io.transcript(), QStringList{u"message: Valamelyik mezo nem megfelelo"_s});

    pricing::RateRecordDialog taxes(RateTable::Taxes, {u"1"_s, {u"hu"_s}, u"27"_s}, false, io);
    taxes.show();
    taxes.valueField()->setFocus();
    taxes.valueField()->clear();
    // The focus-out event is sent straight to the field, so its handler resets the empty value to
    // 0 without depending on how focus actually moves.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(taxes.valueField(), &out);
    EXPECT_EQ(taxes.valueField()->text(), u"0"_s);
}

TEST_F(RateTableWindowTest, CancelStoresNothingAndDeleteAsksFirst)
{
    RateTableWindow window(RateTable::Taxes, db->connection(), io);
    {
        DialogAnswer answer([&](pricing::RateRecordDialog& d) {
            type(d, {u"sk"_s, u"20"_s});
            d.findChild<QPushButton*>(u"cancelButton"_s)->click();
        });
        window.newRecord();
    }
    EXPECT_EQ(db->count(u"taxes"_s), 0);

    // Rows inserted directly through the test connection appear in the window only after ShowAll
    // reloads the listing.
    db->exec(u"INSERT INTO taxes VALUES (NULL, 'hu', '27'), (NULL, 'sk', '20');"_s);
    window.ShowAll();
    io.answerConfirm(true);
    window.grid()->selectRow(1);
    window.deleteRecord();
    EXPECT_EQ(db->rows(u"SELECT * FROM taxes;"_s), u"1|hu|27"_s);
    EXPECT_EQ(io.transcript(), QStringList{u"confirm: Delete record?"_s});
}

TEST_F(RateTableWindowTest, TheListingGoesBeforeItsSession)
{
    db->exec(u"INSERT INTO taxes VALUES (NULL, 'hu', '27');"_s);
    // Comparing connection names before and after construction shows that the window opens exactly
    // one session of its own.
    const QStringList before = QSqlDatabase::connectionNames();
    auto window = std::make_unique<RateTableWindow>(RateTable::Taxes, db->connection(), io);
    QStringList added;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (!before.contains(name))
            added.append(name);
    }
    ASSERT_EQ(added.size(), 1);
    ASSERT_EQ(window->model()->rowCount(), 1);
    bool sessionAliveWhenModelGoes = false;
    // The session must still be registered when the model is destroyed, because Qt's
    // removeDatabase expects no query to be using the connection. After reset the session is gone.
    QObject::connect(window->model(), &QObject::destroyed,
                     [&] { sessionAliveWhenModelGoes = QSqlDatabase::contains(added.first()); });
    window.reset();
    EXPECT_TRUE(sessionAliveWhenModelGoes);
    EXPECT_FALSE(QSqlDatabase::contains(added.first()));
}

TEST_F(RateTableWindowTest, OpenedWithoutAServerSaysSo)
{
    shell::ConnectionSettings down = db->settings();
    down.port = 1;
    shell::Connection main;
    ASSERT_FALSE(main.open(down));
    // The failure is reported once, while the window is being built.
    RateTableWindow window(RateTable::ExchangeRates, main, io);
    EXPECT_FALSE(window.isConnected());
    EXPECT_EQ(io.transcript(), QStringList{u"message: Can't establish connection with DB server. Try again later."_s});
}

} // namespace
