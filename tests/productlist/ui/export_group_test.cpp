/*
 * Exercises the main window's export menu against a fixture database. It checks which options are
 * offered, how ticked options become ExportOptions, and how listed, all, marked and cancelled runs
 * behave. WatchingInteraction hooks pump(), which runs while an export lets events through. It
 * records whether timers or writing commands were live, presses Cancel when asked, and captures
 * the progress window's title, lines, gauge and image the first time it shows at least four lines.
 * The fixture data is loaded once per suite, and each test gets a fresh window over its own
 * temporary directory, so export files land under dir/export.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "export/export_texts.h"
#include "export/ui/export_progress_window.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/export_group.h"
#include "productlist/ui/command_groups.h"
#include "productlist/ui/export_group.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_window.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;

namespace {

// Looks at the export window and the timers while a run lets messages through.
class WatchingInteraction : public testing_support::ScriptedInteraction {
public:
    // Runs at every event pass during a run; it only inspects state and, when pressCancel is set,
    // clicks Cancel.
    void pump() override
    {
        // Counts the passes.
        ++pumps;
        // window is set only after start-up, so the passes made during start-up skip the timer and
        // command checks.
        if (window) {
            const productlist::BackgroundWork& work = window->background();
            // Sticky: once any of these timers has been seen running during a run, the flag stays
            // true.
            timersRanDuringExport = timersRanDuringExport || work.statusTimer()->isActive()
                || work.stockTimer()->isActive() || work.deleteButtonsTimer()->isActive();
            // Messages get through during a run: no other command that writes may start.
            QList<QAction*> writers{window->menus().option(u"EXPORT/Export All Items"_s),
                                    window->menus().option(u"FIX/Category Associations/FIX ALL"_s),
                                    window->menus().gridAction(u"ARCHIVE THIS RECORD(S)"_s),
                                    window->menus().option(u"EXPORT/Copy \"A\" betu TO \"B\" Betu"_s)};
            // The add, edit, clone and delete-all toolbar buttons are checked along with the menu
            // actions.
            for (const char* button : {"addButton", "editButton", "cloneButton", "deleteAllButton"})
                writers.append(window->findChild<QAction*>(QString::fromLatin1(button)));
            for (QAction* action : writers)
                commandsOpenDuringExport = commandsOpenDuringExport || action->isEnabled();
        }
        // The progress window is top level, so it is looked for among all top-level widgets at
        // every pass.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<exporting::ExportProgressWindow*>(w);
            // Pressed as a user would, once two products are written.
            if (pressCancel && progress && progress->isVisible() && progress->lines().size() >= 4
                && progress->cancelButton()->isVisible() && progress->cancelButton()->isEnabled()) {
                // Clicked only while the button is visible and enabled, at four or more lines.
                QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
                cancelPressed = true;
            }
            // The window that compares the run's files with those they replaced, as last seen.
            if (progress && progress->isVisible()
                && !progress->lines().filter(QRegularExpression(u"^Comparing \\d+ file"_s)).isEmpty())
                changeLines = progress->lines();
            // Captures only once: a non-null shot blocks further updates, so caption, lines, gauge
            // and shot all describe the first pass with four lines.
            if (!progress || !progress->isVisible() || progress->lines().size() < 4 || !shot.isNull())
                continue;
            caption = progress->windowTitle();
            lines = progress->lines();
            gauge = progress->gauge()->value();
            maximized = progress->isMaximized();
            shot = progress->grab().toImage();
        }
    }

    // The window under test; null until the fixture sets it.
    MainWindow* window = nullptr;
    bool pressCancel = false;
    bool cancelPressed = false;
    int pumps = 0;
    bool timersRanDuringExport = false;
    bool commandsOpenDuringExport = false;
    QString caption;
    QStringList lines;
    QStringList changeLines;
    // Stays -1 until the capture happens.
    int gauge = -1;
    bool maximized = false;
    QImage shot;
};

class ExportGroupTest : public testing_support::DatabaseSuite<ExportGroupTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // Returns early when the database is not available, leaving the fixture data unloaded.
        if (!db->ok())
            return;
        // The loaded data is shared by every test in the suite, so tests that add markers remove
        // them afterwards.
        description_golden::loadFixture(*db);
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/fixture/fixture.sql"_s)));
        db->addFieldCaptions();
    }
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        shell::appState() = shell::AppState{};
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
        window = std::make_unique<MainWindow>(io);
        window->startUp({}, dir.filePath(u"varnoka"_s));
        // Set only after start-up, so start-up's event passes don't inspect menus that are not yet
        // built.
        io.window = window.get();
        io.clear();
    }
    // Menu paths here are relative to the EXPORT menu.
    QAction* option(const QString& path) { return window->menus().option(u"EXPORT/"_s + path); }

    QTemporaryDir dir;
    WatchingInteraction io;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ExportGroupTest, TheMenuOffersTheBuiltFilesAndItsTicksBecomeTheRunsOptions)
{
    // Every listed export option must be enabled while nothing runs.
    for (const QString& path : {u"Export All Items"_s, u"Export Only Listed Items"_s,
                                u"Export only products selected With \"A\""_s, u"Export To Sites/TARVENIK"_s,
                                u"Export Options/Append Toggle Script"_s, u"Export Options/Export Filters"_s,
                                u"Export View To Excel (SQL -> XLS)"_s, u"Export Search Sites/Arukereső"_s,
                                u"Export Search Sites/Árgép"_s, u"Export Search Sites/Olcsóbbat"_s,
                                u"Export Options/Add Custom Fields"_s,
                                u"Export Options/Export Related Products & Categories"_s,
                                u"Export Search Sites/Heureka"_s, u"Export Search Sites/Grando"_s,
                                u"Export Search Sites/Vatera"_s})
        EXPECT_TRUE(option(path)->isEnabled()) << path.toStdString();

    // Defaults: sites hu and sk, markers kept after export, toggle script and modules on, blogs
    // off, related products on, custom fields off.
    exporting::ExportOptions options = window->commands().exportGroup().options();
    EXPECT_EQ(options.sites(), (QStringList{u"hu"_s, u"sk"_s}));
    EXPECT_FALSE(options.deleteMarkers);
    EXPECT_TRUE(options.description.toggleScript && options.description.modules);
    EXPECT_FALSE(options.description.blogs);
    EXPECT_TRUE(options.relatedProducts && !options.customFields);

    // Each trigger toggles its tick: the two site ticks turn hu, sk into hu, cz; Árgép makes the
    // feed set exactly {Argep}; Add Modules turns modules off; and the last two swap custom fields
    // and related products.
    option(u"Export To Sites/SOLVARIS"_s)->trigger();
    option(u"Export To Sites/TARVENIK"_s)->trigger();
    option(u"Export Options/After Succesfully Export Delete \"A\" Marker"_s)->trigger();
    option(u"Export Options/Add Modules"_s)->trigger();
    option(u"Export Search Sites/Árgép"_s)->trigger();
    option(u"Export Options/Add Custom Fields"_s)->trigger();
    option(u"Export Options/Export Related Products & Categories"_s)->trigger();
    options = window->commands().exportGroup().options();
    EXPECT_EQ(options.feeds, QSet<exporting::FileKind>{exporting::FileKind::Argep});
    EXPECT_TRUE(!options.relatedProducts && options.customFields);
    EXPECT_EQ(options.sites(), (QStringList{u"hu"_s, u"cz"_s}));
    EXPECT_TRUE(options.deleteMarkers);
    EXPECT_FALSE(options.description.modules);
}

TEST_F(ExportGroupTest, ListedExportShowsItsProgressAndRestartsTheTimers)
{
    option(u"Export To Sites/SOLVARIS"_s)->trigger(); // HU only
    ASSERT_TRUE(window->background().statusTimer()->isActive());
    EXPECT_FALSE(window->background().deleteButtonsTimer()->isActive()); // not before the first export
    QStringList grid;
    // Collects the sorszam of each listed row in grid order.
    for (int row = 0; row < window->model()->rowCount(); ++row)
        grid.append(window->model()->text(row, u"sorszam"_s));
    // Counted before the removal below, because the confirmation quotes every listed product.
    const qsizetype listed = grid.size();
    // The product with this AKC serial is not expected in products.csv; the marked-export test's
    // report says AKC serials are kept for the Grando feed only.
    grid.removeAll(u"11300AKC"_s);

    io.answerConfirm(true);
    option(u"Export Only Listed Items"_s)->trigger();

    EXPECT_EQ(io.transcript().first(), u"confirm: Export only listed items? (%1 products)"_s.arg(listed));
    EXPECT_TRUE(io.allAnswersUsed());
    QFile products(dir.filePath(u"export/hu/products.csv"_s));
    ASSERT_TRUE(products.open(QIODevice::ReadOnly));
    QStringList written;
    // Skips the header line and takes each line's text from its second character up to its first
    // '/': a line starting with a quote, then ABC/ gives ABC.
    for (const QByteArray& line : products.readAll().split('\n').mid(1)) {
        if (!line.isEmpty())
            written.append(QString::fromUtf8(line.mid(1, line.indexOf('/') - 1)));
    }
    // The file holds the listed serials in grid order.
    EXPECT_EQ(written, grid);

    // Throughout the run no timer was running and no writing command was enabled.
    EXPECT_FALSE(io.timersRanDuringExport);
    EXPECT_FALSE(io.commandsOpenDuringExport);
    // After the run the commands are enabled again, and the delete-button timer now runs because
    // an export has started it.
    EXPECT_TRUE(option(u"Export All Items"_s)->isEnabled());
    EXPECT_TRUE(window->findChild<QAction*>(u"addButton"_s)->isEnabled());
    EXPECT_TRUE(window->menus().option(u"FIX/Category Associations/FIX ALL"_s)->isEnabled());
    EXPECT_TRUE(window->background().statusTimer()->isActive());
    EXPECT_TRUE(window->background().stockTimer()->isActive());
    EXPECT_TRUE(window->background().deleteButtonsTimer()->isActive());

    // The window as it looked at the fourth log line, the newest line first: the filter
    // files go in the same pass as the products, and their start is the third line.
    EXPECT_TRUE(io.caption.startsWith(u":: EXPORT :: Progress windows (Site HU | Adatlap: 1) :: 1 of 4 | Time elapsed: "_s))
        << io.caption.toStdString();
    // The title carries an ETA once progress is known.
    EXPECT_TRUE(io.caption.contains(u" - ETA: "_s));
    ASSERT_EQ(io.lines.size(), 4);
    EXPECT_TRUE(io.lines.first().startsWith(u"Exporting product With ID: "_s));
    EXPECT_EQ(io.lines.at(1), u"Export starting.."_s);
    EXPECT_TRUE(io.lines.at(2).startsWith(u"Connected to: "_s));
    EXPECT_EQ(io.lines.last(), u"Export starting..."_s);
    // The gauge reads 25, which is 1 of 4 as a percentage, matching the title's "1 of 4".
    EXPECT_EQ(io.gauge, 25);
    EXPECT_TRUE(io.maximized);
    // Saves the captured image when the environment variable names a path.
    if (const QByteArray path = qgetenv("VARNOKA_EXPORT_SCREENSHOT"); !path.isEmpty())
        io.shot.save(QString::fromLocal8Bit(path));
    // Closed when the exporter ends.
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<exporting::ExportProgressWindow*>(w) && w->isVisible());
}

TEST_F(ExportGroupTest, OnARemoteServerTheOfflineCopyIsOfferedAndAFailedCopyTouchesNoFile)
{
    // The test server reached under a name that is neither in-house nor local.
    shell::ConnectionSettings remote = db->settings();
    // The IPv4-mapped form of the loopback address; the test is skipped where it cannot connect.
    remote.server = u"::ffff:127.0.0.1"_s;
    QTemporaryDir remoteDir;
    testing_support::writeServerConf(remoteDir.filePath(u"server.conf"_s), remote);
    WatchingInteraction remoteIo;
    MainWindow remoteWindow(remoteIo);
    remoteWindow.startUp({}, remoteDir.filePath(u"varnoka"_s));
    if (!remoteWindow.connection().isConnected())
        GTEST_SKIP() << "no IPv4-mapped address here";
    ASSERT_TRUE(remoteWindow.connection().isRemote());
    remoteIo.window = &remoteWindow;
    remoteWindow.menus().option(u"EXPORT/Export To Sites/SOLVARIS"_s)->trigger(); // HU only
    QAction* all = remoteWindow.menus().option(u"EXPORT/Export All Items"_s);
    const QString exportDir = remoteDir.filePath(u"export"_s);
    // Without a marker the Export All run would not go ahead.
    db->exec(u"INSERT INTO a_betu (a_product_id) VALUES (1);"_s); // Export All needs an A marker

    // Yes to the copy: it cannot be made here (no copy server), so nothing is exported.
    remoteIo.clear();
    // The first yes answers the export question and the second answers the offline-copy offer.
    remoteIo.answerConfirm(true);
    remoteIo.answerConfirm(true);
    all->trigger();
    ASSERT_GE(remoteIo.transcript().size(), 3);
    const QString askAll =
        u"confirm: "_s + exporting::texts::askAll + u" (%1 products)"_s.arg(db->count(u"laptop_adatbazis"_s));
    EXPECT_EQ(remoteIo.transcript().mid(0, 2), (QStringList{askAll, u"confirm: "_s + exporting::texts::askOffline}));
    // The copy fails, so no export folder is created, and the timers and the menu action are back
    // afterwards.
    EXPECT_FALSE(QDir(exportDir).exists());
    EXPECT_TRUE(remoteWindow.background().statusTimer()->isActive());
    EXPECT_TRUE(all->isEnabled());

    // No to the copy: the run reads the remote server itself.
    remoteIo.clear();
    remoteIo.answerConfirm(true);
    remoteIo.answerConfirm(false);
    all->trigger();
    // The marker is removed right after the run so it does not reach later tests on the shared
    // data.
    db->truncate({u"a_betu"_s});
    EXPECT_EQ(remoteIo.transcript().mid(0, 2), (QStringList{askAll, u"confirm: "_s + exporting::texts::askOffline}));
    // Answering no reads the remote server directly and writes products.csv.
    EXPECT_TRUE(QFile::exists(exportDir + u"/hu/products.csv"_s)) << remoteIo.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(remoteIo.allAnswersUsed());
}

// The marked export's questions say how many products each concerns; the run ends with
// one report (where the files went, what each got, who was left out and why) instead of
// a box of bare ids per list and site.
TEST_F(ExportGroupTest, MarkedExportAsksWithCountsAndEndsWithOneReport)
{
    option(u"Export To Sites/SOLVARIS"_s)->trigger(); // HU only
    option(u"Export Options/Export Filters"_s)->trigger();
    option(u"Export Options/Export Related Products & Categories"_s)->trigger();
    // Four ids are marked, while the questions below count three products.
    db->exec(u"INSERT INTO b_betu (a_product_id) VALUES (3), (1), (5), (4);"_s);
    // Three confirmations: the total, the products with adatlap and the products without.
    for (int i = 0; i < 3; ++i)
        io.answerConfirm(true);
    option(u"Export only products selected With \"A\""_s)->trigger();
    // Removes the marks so later tests on the shared data don't see them.
    db->truncate({u"b_betu"_s});

    const QStringList said = io.transcript().filter(QRegularExpression(u"^(confirm|message): "_s));
    // Three questions and exactly one closing report.
    ASSERT_EQ(said.size(), 4) << said.join(u'\n').toStdString();
    EXPECT_EQ(said.mid(0, 3), (QStringList{u"confirm: Export products? (3 products)"_s,
                                           u"confirm: Export products with adatlap? (1 of 3 products)"_s,
                                           u"confirm: Export products without adatlap? (2 of 3 products)"_s}));
    const QString report = said.at(3);
    // The report gives each site's folder, then each file's product count, and names the left-out
    // products with the reason.
    EXPECT_TRUE(report.startsWith(u"message: Site HU: files in "_s + dir.filePath(u"export/hu"_s)
                                  + u"\r  products.csv: 2 products\r    1 left out: no data sheet, and not both "
                                    u"stored descriptions of the site: 4\r"_s))
        << report.toStdString();
    EXPECT_TRUE(report.contains(u"\r1 product(s) left out: their serial (AKC) keeps them for the Grando feed only"_s));
    // No pipe-joined id list appears in the report.
    EXPECT_FALSE(report.contains(u"3|4|"_s));
    EXPECT_TRUE(io.allAnswersUsed());
    // The products without adatlap get their own file.
    EXPECT_TRUE(QFile::exists(dir.filePath(u"export/hu/no_adatlap_products.csv"_s)));
}

// Cancel in the progress window stops the run between two products: the previous file
// stays as it was, nothing of the run is left beside it, the run says so and nothing
// else, and the window's commands and timers are back.
TEST_F(ExportGroupTest, CancelInTheProgressWindowReplacesNoFile)
{
    option(u"Export To Sites/SOLVARIS"_s)->trigger(); // HU only
    const QString hu = dir.filePath(u"export/hu"_s);
    ASSERT_TRUE(QDir().mkpath(hu));
    {
        // Puts a previous file with known content in place, to check that a cancelled run leaves
        // it alone.
        QFile previous(QDir(hu).filePath(u"products.csv"_s));
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
    }
    // pump will press Cancel once the window shows four lines.
    io.pressCancel = true;
    io.answerConfirm(true);
    option(u"Export Only Listed Items"_s)->trigger();

    EXPECT_TRUE(io.cancelPressed);
    EXPECT_EQ(io.transcript().filter(QRegularExpression(u"^message: "_s)),
              QStringList{u"message: "_s + exporting::texts::cancelled});
    QFile products(QDir(hu).filePath(u"products.csv"_s));
    ASSERT_TRUE(products.open(QIODevice::ReadOnly));
    EXPECT_EQ(products.readAll(), "previous");
    // No other file, hidden ones included, is left in the site folder or the export folder.
    EXPECT_EQ(QDir(hu).entryList(QDir::Files | QDir::Hidden), QStringList{u"products.csv"_s});
    EXPECT_EQ(QDir(dir.filePath(u"export"_s)).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(option(u"Export All Items"_s)->isEnabled());
    EXPECT_TRUE(window->background().statusTimer()->isActive());
}

// The run ends with what it changed in the files it replaced, per file: in its progress
// window and at the end of its report; a run that changed nothing says so.
TEST_F(ExportGroupTest, ExportEndsWithWhatItChangedInTheFilesItReplaced)
{
    option(u"Export To Sites/SOLVARIS"_s)->trigger(); // HU only
    // Runs one listed export and returns its last message, or an empty string when it gave none.
    const auto exportListed = [&] {
        io.clear();
        io.changeLines.clear();
        io.answerConfirm(true);
        option(u"Export Only Listed Items"_s)->trigger();
        const QStringList messages = io.transcript().filter(QRegularExpression(u"^message: "_s));
        return messages.isEmpty() ? QString() : messages.last();
    };
    qsizetype products = 0;
    for (int row = 0; row < window->model()->rowCount(); ++row)
        products += window->model()->text(row, u"sorszam"_s).contains(u"AKC"_s) ? 0 : 1;
    const QString added = u"hu/products.csv: "_s + QString::number(products) + u" added, 0 removed, 0 changed"_s;

    const QString first = exportListed();
    // The first run in an empty folder counts every written product as added, and the report ends
    // with a blank line and this per-file summary.
    EXPECT_TRUE(first.endsWith(u"\r\r"_s + added)) << first.toStdString();
    ASSERT_FALSE(io.changeLines.isEmpty());
    EXPECT_EQ(io.changeLines.first(), added); // the newest line on top

    // A second run over the same data finds nothing to change, and both the report and the window
    // say so.
    const QString second = exportListed();
    const QString nothing = u"No product changed in the files this run replaced."_s;
    EXPECT_TRUE(second.endsWith(u"\r\r"_s + nothing)) << second.toStdString();
    ASSERT_FALSE(io.changeLines.isEmpty());
    EXPECT_EQ(io.changeLines.first(), nothing);
}

} // namespace
