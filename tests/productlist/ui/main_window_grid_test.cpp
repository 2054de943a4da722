#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QApplication>

#include <gtest/gtest.h>

#include "model/product_columns.h"
#include "editing/ui/record_window.h"
#include "productlist/column_widths.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/grid_delegate.h"
#include "productlist/ui/grid_header.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_window.h"
#include "shell/app_state.h"
#include "shell/sql_text.h"
#include "support/dialog_answer.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;
using testing_support::ScriptedInteraction;
using testing_support::TestDatabase;

namespace {

class MainWindowGridTest : public testing_support::DatabaseSuite<MainWindowGridTest> {
protected:

    void SetUp() override
    {
        ASSERT_TRUE(db->ok());
        shell::appState() = shell::AppState{};
        db->truncate({u"laptop_adatbazis"_s, u"fieldnames"_s, u"product_raktaron"_s, u"taxes"_s,
                      u"product_valuta"_s});
        db->exec(u"INSERT INTO taxes VALUES (NULL, 'hu', '27'), (NULL, 'sk', '20');"_s);
        db->addFieldCaptions();
        // id 1 published in stock, 2 unpublished in stock, 3 unpublished, 4 published.
        for (int i = 1; i <= 4; ++i)
            addProduct(i, i == 1 || i == 4, i == 4 ? u"https://supplier.example/p/4"_s : QString());
        // An accessory's stock row never colours the laptop with the same id.
        db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '1', '3'), (NULL, '0', '1'), (NULL, '0', '2');"_s);

        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
    }

    void addProduct(int id, bool published, const QString& link)
    {
        db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, beszerzesi_link, published) VALUES ("_s
                 + shell::sqlQuote(id) + u", "_s + shell::sqlQuote(QString::number(1000 + id)) + u", "_s
                 + shell::sqlQuote(id % 2 ? u"Asus"_s : u"Lenovo"_s) + u", 'Name', "_s + shell::sqlQuote(link)
                 + u", "_s + (published ? u"'1'"_s : u"'0'"_s) + u");"_s);
    }

    std::unique_ptr<MainWindow> start(const QStringList& arguments = {})
    {
        auto window = std::make_unique<MainWindow>(io);
        window->startUp(arguments, dir.filePath(u"varnoka"_s));
        window->background().waitForValueLists(20000); // the in-stock colours come with them
        return window;
    }

    QStringList ids(MainWindow& w)
    {
        QStringList list;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            list.append(w.model()->text(r, u"id"_s));
        return list;
    }

    QTemporaryDir dir;
    ScriptedInteraction io;
};

TEST_F(MainWindowGridTest, StartUpListsNewestFirstWithStoredCaptionsAndWidths)
{
    db->exec(u"UPDATE fieldnames SET realname='Gyártó', width='123' WHERE fieldname='gyarto';"_s);
    db->exec(u"UPDATE fieldnames SET visible='0' WHERE fieldname='tipus';"_s);
    auto w = start();
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
    EXPECT_EQ(w->model()->statement(), u"SELECT * FROM laptop_adatbazis ORDER BY id DESC LIMIT 100;"_s);
    EXPECT_EQ(ids(*w), (QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s}));
    const int gyarto = w->model()->fieldIndex(u"gyarto"_s);
    EXPECT_EQ(w->model()->headerData(gyarto, Qt::Horizontal, Qt::DisplayRole).toString(), u"Gyártó"_s);
    EXPECT_EQ(w->grid()->columnWidth(gyarto), 123);
    EXPECT_TRUE(w->grid()->isColumnHidden(w->model()->fieldIndex(u"tipus"_s)));
    EXPECT_EQ(w->fieldCaptions().size(), model::productColumnCount);
}

TEST_F(MainWindowGridTest, SearchRunsFromThreeCharactersAndListsAllWhenEmptied)
{
    auto w = start();
    auto* box = w->findChild<QLineEdit*>(u"searchBox"_s);
    auto* field = w->findChild<QComboBox*>(u"searchFieldBox"_s);
    field->setCurrentIndex(4); // Gyártó
    const QString all = u"SELECT * FROM laptop_adatbazis  ORDER BY id DESC LIMIT 100;"_s;
    EXPECT_EQ(w->model()->statement(), all);

    struct Step {
        const char* text;
        const char* statement;
        int rows;
    };
    const Step steps[] = {
        {"l", nullptr, 4},
        {"le", nullptr, 4},
        {"len", "SELECT * FROM laptop_adatbazis WHERE gyarto LIKE '%len%' ORDER BY id DESC LIMIT 100;", 2},
        {"o'b", "SELECT * FROM laptop_adatbazis WHERE gyarto LIKE '%o\\'b%' ORDER BY id DESC LIMIT 100;", 0},
        {"", "SELECT * FROM laptop_adatbazis  ORDER BY id DESC LIMIT 100;", 4},
    };
    QString expected = all;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        box->setText(QString::fromUtf8(s.text));
        auto* pause = w->findChild<QTimer*>(u"searchDelay"_s);
        ASSERT_NE(pause, nullptr);
        for (int waited = 0; pause->isActive() && waited < 5000; waited += 10)
            QTest::qWait(10);
        ASSERT_FALSE(pause->isActive());
        if (s.statement)
            expected = QString::fromUtf8(s.statement);
        EXPECT_EQ(w->model()->statement(), expected);
        EXPECT_EQ(w->model()->rowCount(), s.rows);
    }
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(MainWindowGridTest, SelectorsRelistWithTheirOrderAndLimit)
{
    auto w = start();
    w->findChild<QComboBox*>(u"sortColumnBox"_s)->setCurrentIndex(1);
    w->findChild<QComboBox*>(u"orderBox"_s)->setCurrentIndex(0);
    EXPECT_EQ(w->model()->statement(), u"SELECT * FROM laptop_adatbazis  ORDER BY sorszam ASC LIMIT 100;"_s);
    EXPECT_EQ(ids(*w), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    w->findChild<QComboBox*>(u"limitBox"_s)->setCurrentIndex(0);
    EXPECT_EQ(w->model()->statement(), u"SELECT * FROM laptop_adatbazis  ORDER BY sorszam ASC;"_s);
    w->findChild<QComboBox*>(u"limitBox"_s)->setCurrentIndex(1);
    EXPECT_EQ(w->model()->statement(), u"SELECT * FROM laptop_adatbazis  ORDER BY sorszam ASC LIMIT 10;"_s);
}

TEST_F(MainWindowGridTest, MissingCaptionsAreAskedAndStored)
{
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
    EXPECT_EQ(caption("nev"), u"NA"_s);
    EXPECT_EQ(caption("tipus"), u"tipus"_s);
    EXPECT_EQ(db->scalar(u"SELECT realname FROM fieldnames WHERE fieldname='gyarto';"_s), u"Maker's"_s);
    EXPECT_EQ(db->scalar(u"SELECT realname FROM fieldnames WHERE fieldname='nev';"_s), u"Név"_s);
    EXPECT_EQ(db->count(u"fieldnames"_s, u"realname='NA'"_s), 0);
    EXPECT_EQ(db->scalar(u"SELECT width FROM fieldnames WHERE fieldname='tipus';"_s), u"10"_s);
}

TEST_F(MainWindowGridTest, WidthsAreAskedOnTitleClickAndSavedAtShutdown)
{
    db->exec(u"UPDATE fieldnames SET width='0' WHERE fieldname='tipus';"_s); // hidden by an old prompt
    auto w = start();
    const int tipus = w->model()->fieldIndex(u"tipus"_s);
    EXPECT_FALSE(w->grid()->isColumnHidden(tipus));
    EXPECT_EQ(w->grid()->columnWidth(tipus), productlist::minimumColumnWidth);

    const int gyarto = w->model()->fieldIndex(u"gyarto"_s);
    for (const QString& refused : {u"abc"_s, u"0"_s}) {
        io.answerText(refused);
        w->grid()->horizontalHeader()->sectionClicked(gyarto);
        EXPECT_EQ(w->grid()->columnWidth(gyarto), 60);
    }
    io.answerText(u"88"_s);
    w->grid()->horizontalHeader()->sectionClicked(gyarto);
    EXPECT_EQ(w->grid()->columnWidth(gyarto), 88);
    w->grid()->horizontalHeader()->resizeSection(w->model()->fieldIndex(u"nev"_s), 140); // a drag

    const QString ask = u"ask: New Width | Enter New Width: | 60"_s;
    EXPECT_EQ(io.transcript(),
              (QStringList{ask, u"message: 'abc' is not a valid integer value"_s, ask,
                           u"message: '0' is not an allowed width: enter a whole number of 10 or more"_s, ask}));
    w->close();
    EXPECT_EQ(db->scalar(u"SELECT width FROM fieldnames WHERE fieldname='gyarto';"_s), u"88"_s);
    EXPECT_EQ(db->scalar(u"SELECT width FROM fieldnames WHERE fieldname='nev';"_s), u"140"_s);
    EXPECT_EQ(db->scalar(u"SELECT realname FROM fieldnames WHERE fieldname='gyarto';"_s), u"GYARTO"_s);
}

TEST_F(MainWindowGridTest, RowsAreColouredByKind)
{
    auto w = start();
    auto* model = w->model();
    struct Case {
        const char* id;
        bool selected;
        QColor background;
        bool bold;
        bool italic;
    };
    // Rows: 4 published, 3 unpublished, 2 unpublished in stock, 1 published in stock.
    const Case cases[] = {
        {"1", false, Qt::yellow, true, false},        {"2", false, Qt::yellow, true, false},
        {"3", false, Qt::red, false, true},           {"2", true, Qt::blue, true, false},
        {"1", true, QColor(0, 128, 0), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int row = static_cast<int>(ids(*w).indexOf(QString::fromUtf8(c.id)));
        const QModelIndex index = model->index(row, 1);
        const productlist::RowLook look = productlist::rowLook(
            c.selected, index.data(productlist::ProductTableModel::PublishedRole).toBool(),
            index.data(productlist::ProductTableModel::InStockRole).toBool());
        EXPECT_EQ(look.background, c.background);
        EXPECT_EQ(look.bold, c.bold);
        EXPECT_EQ(look.italic, c.italic);
    }
    EXPECT_TRUE(productlist::rowLook(false, true, false).useDefault);
    EXPECT_TRUE(w->CheckForRaktaron(u"2"_s));
    EXPECT_FALSE(w->CheckForRaktaron(u"3"_s));
    // -disable=filterupdate leaves the lists, the stock list too, to the timers.
    EXPECT_FALSE(start({u"-disable=filterupdate"_s})->CheckForRaktaron(u"2"_s));
    // Flags show as read-only check boxes.
    const QModelIndex published = model->index(0, model->fieldIndex(u"published"_s));
    EXPECT_EQ(published.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(published.flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(published.flags() & Qt::ItemIsEditable);
}

TEST_F(MainWindowGridTest, MultiSelectGivesIdsInSelectionOrder)
{
    auto w = start();
    w->menus().option(u"OPTIONS/MultiSelect"_s)->trigger();
    EXPECT_TRUE(shell::appState().multiselect);
    QTableView* grid = w->grid();
    grid->clearSelection();
    const auto clickRow = [&](int row, Qt::KeyboardModifiers mods) {
        const QRect cell = grid->visualRect(w->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cell.center());
    };
    w->show();
    clickRow(2, Qt::NoModifier);      // id 2
    clickRow(0, Qt::ControlModifier); // id 4
    clickRow(3, Qt::ControlModifier); // id 1
    EXPECT_EQ(w->GetMultiSelectIDs(u"id"_s), (QStringList{u"2"_s, u"4"_s, u"1"_s}));
    EXPECT_EQ(grid->currentIndex().row(), 3);
    clickRow(0, Qt::ControlModifier); // deselect id 4
    EXPECT_EQ(w->GetMultiSelectIDs(u"id"_s), (QStringList{u"2"_s, u"1"_s}));
}

TEST_F(MainWindowGridTest, ProcurementLinkOpensOrSaysWhyNot)
{
    auto w = start();
    QList<QUrl> opened;
    w->setUrlOpener([&](const QUrl& url) { opened.append(url); return true; });
    w->grid()->selectRow(0); // id 4 has a link
    w->menus().gridAction(u"Mutasd - Beszerzesi link"_s)->trigger();
    w->grid()->selectRow(1); // id 3 has none
    w->menus().option(u"VISIT/Beszerzési link"_s)->trigger();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://supplier.example/p/4"_s)});
    EXPECT_EQ(io.transcript(), QStringList{u"message: This product has no procurement link (Beszerzési link)."_s});
}

TEST_F(MainWindowGridTest, StartUpOnAnEmptyTableFinishes)
{
    db->truncate({u"laptop_adatbazis"_s});
    auto w = start();
    EXPECT_TRUE(w->startUpCompleted());
    EXPECT_EQ(w->model()->rowCount(), 0);
    w->updatePriceLabel(MainWindow::PriceTrigger::KeyRelease);
    w->menus().option(u"VISIT/Beszerzési link"_s)->trigger();
    EXPECT_EQ(io.transcript(), QStringList{u"message: No records in DB"_s});
}

TEST_F(MainWindowGridTest, PriceLabelFollowsTheCurrentRowAndSite)
{
    db->exec(u"UPDATE laptop_adatbazis SET uj_netto_darabar='100000', kedvezmenyek='0|0|0', "
             u"tobbletnyeresegek='0|0|0';"_s);
    db->exec(u"INSERT INTO product_valuta VALUES (NULL, '0', '4', 'HUF');"_s);
    auto w = start();
    auto* label = w->findChild<QLabel*>(u"priceLabel"_s);
    // Row 0 is id 4: 100000 HUF * 1.27, no rate, no margin rows.
    EXPECT_EQ(label->text(), u"127 090 Ft / 127 090 Ft"_s);
    w->findChild<QComboBox*>(u"siteBox"_s)->setCurrentIndex(1); // SK: 100000 EUR * 1.2
    EXPECT_EQ(label->text(), u"120 000.90 € / 120 000.90 €"_s);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(MainWindowGridTest, AfterASearchTheCursorIsOnTheFirstRowAndThePriceLabelShowsItsProduct)
{
    auto w = start();
    w->setPriceLabelSource([](const QString& id, const QString& site) -> QString { return id + u'@' + site; });
    auto* label = w->findChild<QLabel*>(u"priceLabel"_s);
    w->show();
    // Newest first: 4 3 2 1; the user is on id 2.
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, w->grid()->visualRect(w->model()->index(2, 1)).center());
    ASSERT_EQ(label->text(), u"2@hu"_s);
    w->findChild<QComboBox*>(u"searchFieldBox"_s)->setCurrentIndex(4); // Gyártó
    auto* box = w->findChild<QLineEdit*>(u"searchBox"_s);
    const struct {
        const char* text;
        QStringList ids;
        const char* label;
    } steps[] = {
        {"asu", {u"3"_s, u"1"_s}, "3@hu"}, // id 2 is not listed any more
        {"o'b", {}, ""},
        {"", {u"4"_s, u"3"_s, u"2"_s, u"1"_s}, "4@hu"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        box->setText(QString::fromUtf8(s.text));
        w->search();
        EXPECT_EQ(ids(*w), s.ids);
        EXPECT_EQ(w->grid()->currentIndex().row(), s.ids.isEmpty() ? -1 : 0);
        EXPECT_EQ(label->text(), QString::fromUtf8(s.label));
    }
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(MainWindowGridTest, EveryStatusPanelIsWhollyInViewWhenTheyDoNotFitInOneRow)
{
    auto w = start();
    w->show();
    // Larger text stands for a large catalogue's counts: together wider than the window.
    QFont large = w->statusBar()->font();
    large.setPointSize(large.pointSize() * 2);
    w->statusBar()->setFont(large);
    w->background().statusTick();
    ASSERT_TRUE(w->background().waitForTurns(20000));
    QTest::qWait(50); // the status bar's and the window's layouts follow one another
    ASSERT_FALSE(w->statusPanel(0)->text().isEmpty());
    const QRect bar(w->statusBar()->mapTo(w.get(), QPoint(0, 0)), w->statusBar()->size());
    int right = 0;
    for (int i = 0; i < MainWindow::statusPanelCount; ++i) {
        SCOPED_TRACE(i);
        const QLabel* panel = w->statusPanel(i);
        const QRect shown(panel->mapTo(w.get(), QPoint(0, 0)), panel->size());
        EXPECT_TRUE(bar.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                         << shown.height() << " in " << bar.width() << "x" << bar.height();
        right = std::max(right, shown.right());
    }
    EXPECT_GT(w->statusPanel(MainWindow::statusPanelCount - 1)->y(), 0); // the second row is there
    EXPECT_LT(right, bar.right());
}

TEST_F(MainWindowGridTest, RemoteServerPricesOnlyWhenAskedTo)
{
    // The same server under a name that is not one of ours counts as remote.
    shell::ConnectionSettings remote = db->settings();
    remote.server = u"127.000.000.001"_s;
    testing_support::writeServerConf(dir.filePath(u"server.conf"_s), remote);
    auto w = start();
    ASSERT_TRUE(w->connection().isConnected());
    ASSERT_TRUE(w->connection().isRemote());
    auto* label = w->findChild<QLabel*>(u"priceLabel"_s);
    EXPECT_EQ(label->text(), u"Click here to get price"_s);

    w->show();
    const QRect cell = w->grid()->visualRect(w->model()->index(1, 1));
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(label->text(), u"Click here to get price"_s);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(label->text(), u"0 Ft / 0 Ft"_s);
    QTest::keyClick(w->grid(), Qt::Key_Up);
    EXPECT_EQ(label->text(), u"0 Ft / 0 Ft"_s);
}

TEST_F(MainWindowGridTest, TimersRefreshStatusBarAndStock)
{
    auto w = start();
    EXPECT_TRUE(w->background().statusTimer()->isActive());
    EXPECT_EQ(w->background().statusTimer()->interval(), 2000);
    EXPECT_EQ(w->background().stockTimer()->interval(), 15000);
    w->background().statusTick();
    EXPECT_FALSE(w->background().statusTimer()->isActive()); // stopped while the turn counts
    ASSERT_TRUE(w->background().waitForTurns(20000));
    QLabel* products = w->statusPanel(0);
    EXPECT_EQ(products->text(), u"Termékek: 4db"_s);
    EXPECT_EQ(products->width(), products->fontMetrics().horizontalAdvance(products->text()) + 30);
    EXPECT_EQ(w->statusPanel(8)->text(), u"Raktáron: 2db"_s);
    EXPECT_TRUE(w->background().statusTimer()->isActive());

    // A product put in stock is coloured after the next stock tick.
    EXPECT_FALSE(w->CheckForRaktaron(u"3"_s));
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '3');"_s);
    w->background().stockTick();
    ASSERT_TRUE(w->background().waitForTurns(20000));
    EXPECT_TRUE(w->CheckForRaktaron(u"3"_s));
    EXPECT_TRUE(w->background().stockTimer()->isActive());
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(MainWindowGridTest, RecordCommandsAreLiveAndADoubleClickOpensTheRowInEditMode)
{
    auto w = start();
    w->show();
    auto* toolBar = w->findChild<QToolBar*>(u"toolBar"_s);
    ASSERT_NE(toolBar, nullptr);
    for (const QString& name : {u"addButton"_s, u"editButton"_s, u"cloneButton"_s}) {
        SCOPED_TRACE(name.toStdString());
        QAction* action = toolBar->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
    }
    const QRect cell = w->grid()->visualRect(w->model()->index(1, 1));
    const QString id = w->model()->text(1, u"id"_s);
    QString shownId;
    QString caption;
    {
        testing_support::DialogAnswer<editing::RecordWindow> answer([&](editing::RecordWindow& record) {
            shownId = record.idLabel()->text();
            caption = record.windowTitle();
            record.closeWithoutSaving();
        });
        // A double click as the mouse makes it: a press, then the double click.
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w->grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    EXPECT_EQ(shownId, id) << io.transcript().join(u'\n').toStdString();
    EXPECT_EQ(caption, u"Record Details [Edit]"_s);
}

TEST_F(MainWindowGridTest, LongIdsAndTitlesShowWholeAndOnlyWhatDoesNotFitIsCutAtTheEnd)
{
    addProduct(10055, true, {});
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '10055');"_s); // drawn bold
    db->exec(u"UPDATE fieldnames SET width='10' WHERE fieldname='id';"_s);
    db->exec(u"UPDATE fieldnames SET realname='Többletnyereségek' WHERE fieldname='tobbletnyeresegek';"_s);
    auto w = start();
    w->show();
    QTableView* grid = w->grid();
    const int id = w->model()->fieldIndex(u"id"_s);
    EXPECT_GE(grid->columnWidth(id), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(id));

    // One-line rows: no wrapping that leaves "Aspire …" in a wide column.
    EXPECT_FALSE(grid->wordWrap());
    EXPECT_EQ(grid->textElideMode(), Qt::ElideRight);

    auto* header = qobject_cast<productlist::GridHeader*>(grid->horizontalHeader());
    ASSERT_NE(header, nullptr);
    const int column = w->model()->fieldIndex(u"tobbletnyeresegek"_s);
    header->resizeSection(column, header->sectionSizeHint(column));
    EXPECT_EQ(header->shownTitle(column), u"Többletnyereségek"_s);
    header->resizeSection(column, 90);
    EXPECT_TRUE(header->shownTitle(column).startsWith(u"Többl"_s)) << header->shownTitle(column).toStdString();
    EXPECT_TRUE(header->shownTitle(column).endsWith(u"…"_s)) << header->shownTitle(column).toStdString();
}

TEST(MainMenusTest, CaptionsNestingAndCheckMarks)
{
    QWidget parent;
    productlist::MainMenus menus(&parent);
    const QStringList lines = productlist::MainMenus::describe(menus.options());
    const QStringList expected{
        u"IMPORT/Clean Import"_s,
        u"EXPORT/Export only products selected With \"A\""_s,
        u"EXPORT/Copy \"A\" betu TO \"B\" Betu"_s,
        u"EXPORT/Export Search Sites/Arukereső [ ]"_s,
        u"EXPORT/Export Search Sites/ShopMania"_s,
        u"EXPORT/Export Search Sites/Heureka [ ]"_s,
        u"EXPORT/Export To Sites/MERIDANT [x]"_s,
        u"EXPORT/Export To Sites/SOLVARIS [x]"_s,
        u"EXPORT/Export To Sites/TARVENIK [ ]"_s,
        u"EXPORT/Export Options/After Succesfully Export Delete \"A\" Marker [ ]"_s,
        u"EXPORT/Export Options/Export Related Products && Categories [x]"_s,
        u"EXPORT/Export Options/Add Custom Fields [ ]"_s,
        u"EXPORT/Export View To Excel (SQL -> XLS)"_s,
        u"REFRESH/eD'System [ ]"_s,
        u"REFRESH/REFRESH - Prices [x]"_s,
        u"REFRESH/REFRESH - Availability [x]"_s,
        u"ADMIN/"_s,
        u"RUN/Filter Update - Get Strings for Product Filters"_s,
        u"SET/Profit Margins"_s,
        u"FIX/Category Associations/FIX ALL"_s,
        u"FIX/Category Associations/Tablet billentyűzettel"_s,
        u"FIX/Filters/CZ"_s,
        u"FIX/Restore A Betu if Deleted"_s,
        u"MODIFY/Custom Fields/CREATE Custom Fields"_s,
        u"MODIFY/Custom Fields For Categories"_s,
        u"MODIFY/Blogs/CREATE Blogs"_s,
        u"MODIFY/Exclusions/By Category"_s,
        u"VISIT/Saját weboldalon/SK"_s,
        u"SHOW/Selected Items Detail Page/CZ"_s,
        u"PICTURES/Check Listed Items For Picture Availability"_s,
        u"OPTIONS/MultiSelect [ ]"_s,
        u"OPTIONS/Do Parameter Convert On Product Detail Windows [x]"_s,
        u"MAINTENANCE/Archive Categories That are not used"_s,
        u"MAINTENANCE/Unarchive Products..."_s,
        u"INITIATE/product_adatlap/Only Missing"_s,
    };
    for (const QString& line : expected)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(u"^FIX/Category Associations/."_s)).size(), 16);

    const QStringList grid = productlist::MainMenus::describe(menus.grid());
    for (const QString& line : {u"Mutasd - Képek elérhetőek?"_s, u"Mutasd - MERIDANT"_s,
                                u"FIX Category Associations/Érintőképernyős PC"_s, u"Csináld/Raktárkészlet/Nem"_s,
                                u"Csináld/Add To A Betu/All Items Listed"_s, u"ARCHIVE THIS RECORD(S)"_s})
        EXPECT_TRUE(grid.contains(line)) << line.toStdString();
    // Commands without their feature are present but disabled.
    EXPECT_FALSE(menus.option(u"REFRESH/REFRESH - All"_s)->isEnabled());
}

} // namespace
