// The grid's columns: stored captions and widths, a missing caption asked for, a width
// asked for on a title's click and stored at shutdown, the id column wide enough.
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

#include "model/product_columns.h"
#include "productlist/column_widths.h"
#include "productlist/ui/grid_columns.h"
#include "productlist/ui/grid_header.h"
#include "productlist/ui/four_products_window.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;

namespace {

// Each test starts from the four-product database; start() builds the window after any captions or
// rows the test writes first.
class GridColumnsTest : public testing_support::FourProductsWindow<GridColumnsTest> {};

TEST_F(GridColumnsTest, StartUpListsNewestFirstWithStoredCaptionsAndWidths)
{
    // The caption, the width and the hidden tipus are written before start, so the window has to
    // read them at start-up.
    db->exec(u"UPDATE fieldnames SET realname='Gyártó', width='123' WHERE fieldname='gyarto';"_s);
    db->exec(u"UPDATE fieldnames SET visible='0' WHERE fieldname='tipus';"_s);
    auto w = start();
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
    // With no filter, the listing is the whole table, newest first, capped at 100 rows.
    EXPECT_EQ(w->model()->statement(), u"SELECT * FROM laptop_adatbazis ORDER BY id DESC LIMIT 100;"_s);
    EXPECT_EQ(ids(*w), (QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s}));
    const int gyarto = w->model()->fieldIndex(u"gyarto"_s);
    EXPECT_EQ(w->model()->headerData(gyarto, Qt::Horizontal, Qt::DisplayRole).toString(), u"Gyártó"_s);
    EXPECT_EQ(w->grid()->columnWidth(gyarto), 123);
    EXPECT_TRUE(w->grid()->isColumnHidden(w->model()->fieldIndex(u"tipus"_s)));
    // captions() holds one entry for every product column.
    EXPECT_EQ(w->columns().captions().size(), model::productColumnCount);
}

TEST_F(GridColumnsTest, MissingCaptionsAreAskedAndStored)
{
    // These three fields lose their stored rows, so start-up asks for a caption for each.
    db->exec(u"DELETE FROM fieldnames WHERE fieldname IN ('gyarto', 'nev', 'tipus');"_s);
    io.answerText(u""_s);          // empty: asked again
    io.answerText(u"Maker's"_s);   // gyarto, stored as typed
    io.answerText(u"exit"_s);      // nev: "NA", thrown away again
    io.answerText(std::nullopt);   // tipus: Cancel keeps the field name
    io.answerText(u"Név"_s);       // nev again, for the accessories table's columns
    auto w = start();

    const QString prompt = u"ask: Enter fieldnames real name | Enter Real Name for FieldName (%1): | %1"_s;
    EXPECT_EQ(io.transcript(), (QStringList{prompt.arg(u"gyarto"_s), prompt.arg(u"gyarto"_s),
                                            prompt.arg(u"nev"_s), prompt.arg(u"tipus"_s),
                                            prompt.arg(u"nev"_s)}));
    const auto caption = [&](const char* field) {
        return w->model()->headerData(w->model()->fieldIndex(QString::fromUtf8(field)), Qt::Horizontal,
                                      Qt::DisplayRole).toString();
    };
    EXPECT_EQ(caption("gyarto"), u"Maker's"_s);
    // 'exit' shows as NA in the grid but is not stored; the later answer Név is what ends up in
    // fieldnames.
    EXPECT_EQ(caption("nev"), u"NA"_s);
    EXPECT_EQ(caption("tipus"), u"tipus"_s);
    EXPECT_EQ(db->scalar(u"SELECT realname FROM fieldnames WHERE fieldname='gyarto';"_s), u"Maker's"_s);
    EXPECT_EQ(db->scalar(u"SELECT realname FROM fieldnames WHERE fieldname='nev';"_s), u"Név"_s);
    EXPECT_EQ(db->count(u"fieldnames"_s, u"realname='NA'"_s), 0);
    // tipus kept its field name as its caption and was stored with a width of 10.
    EXPECT_EQ(db->scalar(u"SELECT width FROM fieldnames WHERE fieldname='tipus';"_s), u"10"_s);
}

TEST_F(GridColumnsTest, WidthsAreAskedOnTitleClickAndSavedAtShutdown)
{
    db->exec(u"UPDATE fieldnames SET width='0' WHERE fieldname='tipus';"_s); // hidden by an old prompt
    auto w = start();
    const int tipus = w->model()->fieldIndex(u"tipus"_s);
    // A stored width of 0 no longer hides the column, which is shown at minimumColumnWidth
    // instead.
    EXPECT_FALSE(w->grid()->isColumnHidden(tipus));
    EXPECT_EQ(w->grid()->columnWidth(tipus), productlist::minimumColumnWidth);

    const int gyarto = w->model()->fieldIndex(u"gyarto"_s);
    // Neither a non-number nor 0 is taken: each is reported and the width stays at 60.
    for (const QString& refused : {u"abc"_s, u"0"_s}) {
        io.answerText(refused);
        w->grid()->horizontalHeader()->sectionClicked(gyarto);
        EXPECT_EQ(w->grid()->columnWidth(gyarto), 60);
    }
    io.answerText(u"88"_s);
    w->grid()->horizontalHeader()->sectionClicked(gyarto);
    EXPECT_EQ(w->grid()->columnWidth(gyarto), 88);
    // A drag changes the width without a question, yet it is still saved at close.
    w->grid()->horizontalHeader()->resizeSection(w->model()->fieldIndex(u"nev"_s), 140); // a drag

    const QString ask = u"ask: New Width | Enter New Width: | 60"_s;
    EXPECT_EQ(io.transcript(),
              (QStringList{ask, u"message: 'abc' is not a valid integer value"_s, ask,
                           u"message: '0' is not an allowed width: enter a whole number of 10 or more"_s, ask}));
    // Closing the window writes the widths set by the prompt (88) and by the drag (140).
    w->close();
    EXPECT_EQ(db->scalar(u"SELECT width FROM fieldnames WHERE fieldname='gyarto';"_s), u"88"_s);
    EXPECT_EQ(db->scalar(u"SELECT width FROM fieldnames WHERE fieldname='nev';"_s), u"140"_s);
    EXPECT_EQ(db->scalar(u"SELECT realname FROM fieldnames WHERE fieldname='gyarto';"_s), u"GYARTO"_s);
}

TEST_F(GridColumnsTest, LongIdsAndTitlesShowWholeAndOnlyWhatDoesNotFitIsCutAtTheEnd)
{
    // Id 10055 has five digits and is drawn bold as in stock, while the stored id width is only
    // 10.
    addProduct(10055, true, {});
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '10055');"_s); // drawn bold
    db->exec(u"UPDATE fieldnames SET width='10' WHERE fieldname='id';"_s);
    db->exec(u"UPDATE fieldnames SET realname='Többletnyereségek' WHERE fieldname='tobbletnyeresegek';"_s);
    auto w = start();
    w->show();
    QTableView* grid = w->grid();
    const int id = w->model()->fieldIndex(u"id"_s);
    // sizeHintForColumn is called through QAbstractItemView because QTableView declares its
    // override protected.
    EXPECT_GE(grid->columnWidth(id), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(id));

    // One-line rows: no wrapping that leaves "Aspire …" in a wide column.
    EXPECT_FALSE(grid->wordWrap());
    EXPECT_EQ(grid->textElideMode(), Qt::ElideRight);

    // shownTitle reports the text the program's own GridHeader actually draws for a column.
    auto* header = qobject_cast<productlist::GridHeader*>(grid->horizontalHeader());
    ASSERT_NE(header, nullptr);
    const int column = w->model()->fieldIndex(u"tobbletnyeresegek"_s);
    // At its size hint the title shows whole; at 90 pixels it keeps its start and is cut at the
    // end with an ellipsis.
    header->resizeSection(column, header->sectionSizeHint(column));
    EXPECT_EQ(header->shownTitle(column), u"Többletnyereségek"_s);
    header->resizeSection(column, 90);
    EXPECT_TRUE(header->shownTitle(column).startsWith(u"Többl"_s)) << header->shownTitle(column).toStdString();
    EXPECT_TRUE(header->shownTitle(column).endsWith(u"…"_s)) << header->shownTitle(column).toStdString();
}

} // namespace
