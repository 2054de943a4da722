/*
 * Lists 3,000 products in a grid whose model holds only a window of them, and checks both the far
 * end of the listing and a delete deep inside it. SetUp fills the table with one INSERT … SELECT,
 * starts a MainWindow from server.conf, puts the model in windowed mode, stubs the price label and
 * picks the "All" limit, which must give 3,000 rows. io is cleared afterwards, so each test sees
 * only its own messages. name(row) reads nev through the model's display role, so every check goes
 * through the model's windowing.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "productlist/product_table_model.h"
#include "productlist/ui/main_window.h"
#include "shell/app_state.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;
using testing_support::ScriptedInteraction;

namespace {

// 3,000 products listed whole in a grid that keeps at most 300 rows of them.
class MainWindowLongListingTest : public testing_support::DatabaseSuite<MainWindowLongListingTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // Resets the app-wide state, so flags such as multiselect set by an earlier test do not
        // carry over.
        shell::appState() = shell::AppState{};
        db->truncate({u"laptop_adatbazis"_s, u"fieldnames"_s, u"a_betu"_s, u"product_raktaron"_s,
                      u"archive_laptop_adatbazis"_s, u"categories"_s, u"archive_categories"_s});
        db->addFieldCaptions();
        // seq_1_to_3000 is a MariaDB sequence-engine table, so the rows get ids 1 to 3000, names
        // N1 to N3000, and are all unpublished.
        db->exec(u"INSERT INTO laptop_adatbazis (id, nev, published) SELECT seq, CONCAT('N', seq), '0' "
                 u"FROM seq_1_to_3000;"_s);
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
        window = std::make_unique<MainWindow>(io);
        window->startUp({}, dir.filePath(u"varnoka"_s));
        // Switched to windowed mode before the limit changes, so the "All" listing below is
        // already loaded through the window.
        window->model()->setWindowed(u"id"_s, 100, 300);
        window->setPriceLabelSource([](const QString& id, const QString& site) -> QString { return id + u'@' + site; });
        window->findChild<QComboBox*>(u"limitBox"_s)->setCurrentIndex(0); // All
        ASSERT_EQ(window->model()->rowCount(), 3000);
        io.clear();
    }

    QString name(int row)
    {
        const auto* model = window->model();
        return model->data(model->index(row, model->fieldIndex(u"nev"_s)), Qt::DisplayRole).toString();
    }

    QTemporaryDir dir;
    ScriptedInteraction io;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowLongListingTest, TheEndOfTheListingShowsItsLastRows)
{
    // Newest first: row r is product 3000 - r.
    window->grid()->scrollToBottom();
    (void)window->grid()->viewport()->grab();
    EXPECT_EQ(name(2999), u"N1"_s);
    EXPECT_EQ(name(2950), u"N50"_s);
    EXPECT_EQ(name(0), u"N3000"_s);
}

TEST_F(MainWindowLongListingTest, TheCursorDeepInTheListingStaysOnItsRowAfterADelete)
{
    // Row 2500 holds product 500. After it is deleted, the same row shows N499, the next older
    // product; row 2499 still shows N501; the price label follows to 499.
    window->grid()->selectRow(2500);
    EXPECT_EQ(name(2500), u"N500"_s);
    // The confirm answer is queued before the trigger, because the delete asks first.
    io.answerConfirm(true);
    window->findChild<QAction*>(u"deleteButton"_s)->trigger();
    ASSERT_EQ(window->model()->rowCount(), 2999);
    EXPECT_EQ(window->grid()->currentIndex().row(), 2500);
    EXPECT_EQ(window->findChild<QLabel*>(u"priceLabel"_s)->text(), u"499@hu"_s);
    EXPECT_EQ(name(2500), u"N499"_s);
    EXPECT_EQ(name(2499), u"N501"_s);
}

} // namespace
