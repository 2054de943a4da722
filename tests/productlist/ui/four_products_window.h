#pragma once

#include <memory>

#include <QStringList>
#include <QTemporaryDir>

#include "productlist/product_table_model.h"
#include "productlist/ui/main_window.h"
#include "shell/app_state.h"
#include "shell/sql_text.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

namespace testing_support {

// Four products (1 published in stock, 2 unpublished in stock, 3 unpublished, 4
// published with a procurement link) and the main window started on them: the start of
// the grid's, its columns', the bottom panel's and the status bar's tests.
template <class Suite>
class FourProductsWindow : public DatabaseSuite<Suite> {
protected:
    using DatabaseSuite<Suite>::db;

    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        ASSERT_TRUE(db->ok());
        shell::appState() = shell::AppState{};
        db->truncate({u"laptop_adatbazis"_s, u"fieldnames"_s, u"product_raktaron"_s, u"taxes"_s,
                      u"product_valuta"_s});
        db->exec(u"INSERT INTO taxes VALUES (NULL, 'hu', '27'), (NULL, 'sk', '20');"_s);
        db->addFieldCaptions();
        for (int i = 1; i <= 4; ++i)
            addProduct(i, i == 1 || i == 4, i == 4 ? u"https://supplier.example/p/4"_s : QString());
        // An accessory's stock row never colours the laptop with the same id.
        db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '1', '3'), (NULL, '0', '1'), (NULL, '0', '2');"_s);

        writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
    }

    void addProduct(int id, bool published, const QString& link)
    {
        using namespace Qt::StringLiterals;
        db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, beszerzesi_link, published) VALUES ("_s
                 + shell::sqlQuote(id) + u", "_s + shell::sqlQuote(QString::number(1000 + id)) + u", "_s
                 + shell::sqlQuote(id % 2 ? u"Asus"_s : u"Lenovo"_s) + u", 'Name', "_s + shell::sqlQuote(link)
                 + u", "_s + (published ? u"'1'"_s : u"'0'"_s) + u");"_s);
    }

    std::unique_ptr<productlist::MainWindow> start(const QStringList& arguments = {})
    {
        using namespace Qt::StringLiterals;
        auto window = std::make_unique<productlist::MainWindow>(io);
        window->startUp(arguments, dir.filePath(u"varnoka"_s));
        window->background().waitForValueLists(20000); // the in-stock colours come with them
        return window;
    }

    QStringList ids(productlist::MainWindow& w)
    {
        using namespace Qt::StringLiterals;
        QStringList list;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            list.append(w.model()->text(r, u"id"_s));
        return list;
    }

    QTemporaryDir dir;
    ScriptedInteraction io;
};

} // namespace testing_support
