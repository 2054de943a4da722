/*
 * Drives the main product window's picture commands end to end. A suite-wide fixture loads two
 * published products, and each test starts a fresh MainWindow from a server.conf that points at
 * the test database. SetUp replaces the window's picture hooks: site URLs lead to a local HEAD
 * test server, opened URLs are recorded in opened, and previews are recorded in shown and
 * shownPage instead of reaching a browser. The server gives a fixed answer per image path, so the
 * availability window's per-site states can be predicted. Tests trigger menu or grid actions, then
 * read back the recorded URLs, what a DialogAnswer captured and the message transcript.
 */
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "editing/ui/record_window.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/command_groups.h"
#include "productlist/ui/main_window.h"
#include "productlist/ui/record_group.h"
#include "shell/app_state.h"
#include "support/dialog_answer.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"
#include "tools/head_test_server.h"
#include "tools/ui/picture_availability_window.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;
using testing_support::DialogAnswer;
using testing_support::ScriptedInteraction;
using tools::PictureAvailabilityWindow;

namespace {

// The state each of the four pictures of the shown tab shows.
QStringList shownStates(PictureAvailabilityWindow& window)
{
    // Each label gives its result through a "state" property rather than its text; exactly four
    // labels are read, one per picture of the current tab.
    QStringList states;
    for (int picture = 0; picture < 4; ++picture)
        states.append(window.imageLabel(picture)->property("state").toString());
    return states;
}

class PictureWindowsTest : public testing_support::DatabaseSuite<PictureWindowsTest> {
protected:
    // Runs once for the whole suite, and SetUp does not reload these rows, so every test sees the
    // same two products.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        db->addFieldCaptions();
        // Products 1 (Lenovo) and 2 (HP) with every phrase their pages need.
        description_golden::loadFixture(*db);
        // Each product gets a serial of 1113 followed by its id and a type of T-0 followed by its
        // id, so product 2 gets type T-02; the expected image names are built from these types.
        db->exec(u"UPDATE laptop_adatbazis SET sorszam=CONCAT('1113', id), tipus=CONCAT('T-0', id), published='1';"_s);
        db->exec(u"INSERT INTO taxes VALUES (NULL, 'hu', '27');"_s);
        db->exec(u"INSERT INTO categories VALUES (10, 'Laptop', '0', '-1');"_s);
        // Both products sit in category 10, which the shop link test needs for its category
        // segment.
        db->exec(u"INSERT INTO product_categories VALUES (NULL, '0', '1', '10'), (NULL, '0', '2', '10');"_s);
    }

    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // Resets the process-wide application state so one test's start-up values do not carry
        // into the next.
        shell::appState() = shell::AppState{};
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
        w = std::make_unique<MainWindow>(io);
        // startUp takes the arguments and the executable path; the path places the program in dir,
        // next to the server.conf just written.
        w->startUp({}, dir.filePath(u"varnoka"_s));
        // Returning true reports the URL as opened while only recording it.
        w->pictureHooks().openUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
        tools::PictureCommandHooks& hooks = w->pictureHooks();
        // A short timeout bounds each availability check so the tests finish quickly, and no proxy
        // lets requests go straight to the local server.
        hooks.checks.timeoutMs = 400;
        hooks.checks.proxy = QNetworkProxy(QNetworkProxy::NoProxy);
        // Each site's base becomes the local server followed by the site, which the server's rules
        // below match by path prefix such as /sk/.
        hooks.siteUrl = [this](const QString& site) -> QString { return server.url() + u'/' + site; };
        hooks.showPreview = [this](QWidget*, const QUrl& page) {
            shown.append(page);
            // The preview file is read as soon as it is handed over, so its contents can be
            // checked later whatever happens to the window.
            QFile file(page.toLocalFile());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            shownPage = file.readAll();
        };
        w->show();
    }

    // The second SK image answers 404 and shows as missing; the third CZ image gets the answer
    // {200, 0, true}, which the result test expects as "could not check"; every other image is
    // found.
    HeadTestServer server{[](const QByteArray& target) -> HeadTestServer::Answer {
        if (target.startsWith("/sk/") && target.endsWith("-02-solvaris.sk.jpg"))
            return {404};
        if (target.startsWith("/cz/") && target.endsWith("-03-tarvenik.cz.jpg"))
            return {200, 0, true};
        return {200};
    }};
    QTemporaryDir dir;
    ScriptedInteraction io;
    std::unique_ptr<MainWindow> w;
    QList<QUrl> opened;
    QList<QUrl> shown;
    QByteArray shownPage;
};

TEST_F(PictureWindowsTest, ResultWindowShowsEachSitesFourPicturesAsTheirAnswersCome)
{
    QStringList names;
    QStringList tabs;
    QList<QStringList> states;
    QString caption;
    {
        // Tab 0 is current on opening. The callback waits up to 10 s for every check to finish,
        // then visits each tab to read its four states before accepting.
        DialogAnswer<PictureAvailabilityWindow> answer([&](PictureAvailabilityWindow& window) {
            caption = window.windowTitle() + u" / "_s + window.objectName();
            EXPECT_EQ(window.siteTabs()->currentIndex(), 0);
            for (int tab = 0; tab < window.siteTabs()->count(); ++tab)
                tabs.append(window.siteTabs()->tabText(tab));
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.checksDone(); }, 10000));
            for (int picture = 0; picture < 4; ++picture)
                names.append(window.nameLabel(picture)->text());
            for (int tab : {0, 1, 2}) {
                window.siteTabs()->setCurrentIndex(tab);
                states.append(shownStates(window));
            }
            window.accept();
        });
        // The row is both selected and made current, since the picture command works on the
        // current row.
        w->grid()->selectRow(0);
        w->grid()->setCurrentIndex(w->model()->index(0, 0));
        w->menus().option(u"PICTURES/Pictures Available on Sites?"_s)->trigger();
    }
    EXPECT_EQ(caption, u"::// Images available on sites \\\\:: / TForm25"_s);
    EXPECT_EQ(tabs, (QStringList{u"(HU) MERIDANT"_s, u"(SK) SOLVARIS"_s, u"(CZ) TARVENIK"_s}));
    const QString id = w->model()->text(0, u"id"_s);
    // Which product is on row 0 is not fixed here, so the expected type follows the id actually
    // found there.
    const QString type = id == u"1"_s ? u"LENOVO-T-01"_s : u"HP-T-02"_s;
    EXPECT_EQ(names, (QStringList{type + u"-01-meridant.hu.jpg"_s, type + u"-02-meridant.hu.jpg"_s,
                                  type + u"-03-meridant.hu.jpg"_s, type + u"-04-meridant.hu.jpg"_s}));
    const QString a = u"available"_s;
    EXPECT_EQ(states, (QList<QStringList>{{a, a, a, a}, {a, u"missing"_s, a, a}, {a, a, u"could not check"_s, a}}));
    // Three sites times four pictures gives 12 requests, one per image.
    EXPECT_EQ(server.requests(), 12);
    EXPECT_EQ(io.transcript(), QStringList());
}

TEST_F(PictureWindowsTest, RecordWindowsButtonChecksTheProductShown)
{
    w->grid()->setCurrentIndex(w->model()->index(0, 0));
    // The record window shares the product list's editing state, and setting its id to 2 makes it
    // show product 2 whichever grid row is current.
    editing::EditingState& editing = w->commands().recordGroup().editingState();
    editing.records.id = u"2"_s;
    editing::RecordWindow record(w->connection(), io, w->background().lists(), editing,
                                 editing::RecordWindow::Mode::Edit);
    // Copies the test hooks, so the record window's check also goes to the local server.
    record.pictureHooks() = w->pictureHooks();
    record.showRecord();
    QPushButton* button = record.controls().button(u"availability"_s);
    ASSERT_TRUE(button->isEnabled());
    QString firstName;
    {
        DialogAnswer<PictureAvailabilityWindow> answer([&](PictureAvailabilityWindow& window) {
            firstName = window.nameLabel(0)->text();
            window.accept();
        });
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(firstName, u"HP-T-02-01-meridant.hu.jpg"_s);
}

TEST_F(PictureWindowsTest, CommandsOnTheCurrentRowSayWhyTheyCannotRun)
{
    struct Case {
        QAction* action;
        QString message;
    };
    const productlist::MainMenus& m = w->menus();
    // Each command has its own wording and casing for the empty-grid message, so every action is
    // paired with its exact text.
    const Case cases[] = {
        {m.option(u"PICTURES/Pictures Available on Sites?"_s), u"No records in DB"_s},
        {m.gridAction(u"Mutasd - Képek elérhetőek?"_s), u"No records in DB"_s},
        {m.option(u"SHOW/Selected Items Detail Page/SK"_s), u"no records in database"_s},
        {m.gridAction(u"Mutasd - Saját weboldalon"_s), u"no records in database"_s},
        {m.option(u"VISIT/Saját weboldalon/CZ"_s), u"No records in database"_s},
        {m.gridAction(u"Mutasd - MERIDANT"_s), u"No records in database"_s},
        {m.option(u"PICTURES/Check Listed Items For Picture Availability"_s), u"no record is listed"_s},
    };
    // A search with no match leaves the grid empty while the actions stay enabled, so triggering
    // them must produce the empty-grid message.
    w->findChild<QLineEdit*>(u"searchBox"_s)->setText(u"nothing like it"_s);
    w->search();
    ASSERT_EQ(w->model()->rowCount(), 0);
    for (const Case& c : cases) {
        io.clear();
        ASSERT_TRUE(c.action->isEnabled()) << c.message.toStdString();
        c.action->trigger();
        EXPECT_EQ(io.transcript(), QStringList{u"message: "_s + c.message});
    }
    // None of the refused commands may send a request or open a URL.
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PictureWindowsTest, PreviewIsWrittenOpenedAndShownAndOutlivesItsWindow)
{
    w->grid()->setCurrentIndex(w->model()->index(0, 0));
    const QString id = w->model()->text(0, u"id"_s);
    // Showing the SK detail page writes the preview file, opens it and passes it to showPreview,
    // so opened and shown must hold the same single URL.
    w->menus().option(u"SHOW/Selected Items Detail Page/SK"_s)->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(opened, shown);
    EXPECT_TRUE(shown.first().toLocalFile().endsWith(u"/browserview.html"_s));
    // The page's exact opening bytes and its carriage-return line breaks are checked as written.
    EXPECT_TRUE(shownPage.startsWith("\xEF\xBB\xBF<HTML>\r  <HEAD>\r")) << shownPage.left(40).toStdString();
    EXPECT_TRUE(shownPage.contains("href=\"http://www.solvaris.sk/templates/gk_boutique/css/vm.css\""));
    // The desktop's browser may still be reading it.
    EXPECT_TRUE(QFile::exists(shown.first().toLocalFile()));
    // The shop link: the main category's segment, the slug and "-elado".
    opened.clear();
    w->menus().gridAction(u"Mutasd - MERIDANT"_s)->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().toString().startsWith(u"http://www.meridant.hu/"_s)) << opened.first().toString().toStdString();
    EXPECT_TRUE(opened.first().toString().endsWith(u"-elado"_s)) << opened.first().toString().toStdString();
    Q_UNUSED(id);
}

} // namespace
