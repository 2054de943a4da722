// The main window's picture checks, product preview and shop links.
#include "productlist/ui/main_window.h"

#include "model/caching_catalogue_reader.h"
#include "productlist/grid_commands.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/main_menus.h"
#include "shell/app_state.h"
#include "tools/picture_check.h"

using namespace Qt::StringLiterals;

namespace productlist {

// Returns a copy of m_pictureHooks with openUrl replaced by m_openUrl, so every command opens
// links through this window's opener.
tools::PictureCommandHooks MainWindow::currentPictureHooks() const
{
    tools::PictureCommandHooks hooks = m_pictureHooks;
    hooks.openUrl = m_openUrl;
    return hooks;
}

void MainWindow::wirePictureCommands()
{
    // Runs command on the current product, or says why there is none.
    const auto onCurrent = [this](const RowRefusals& refusals, std::function<void(const QString& id)> command) {
        return [this, refusals, command = std::move(command)] {
            // Ignored while a long command runs, so clicks that get through meanwhile do nothing.
            if (m_longCommandRunning)
                return;
            const GridState grid = gridState();
            // An empty refusal means the current row qualifies. Otherwise its text is shown and
            // the command does not run.
            if (const QString refusal = currentRowRefusal(grid.rowCount, grid.currentRow, refusals);
                !refusal.isEmpty()) {
                m_io.message(refusal);
                return;
            }
            command(grid.currentId);
        };
    };
    // The action itself is the connection's context object, so the connection lasts as long as the
    // action.
    const auto wire = [](QAction* action, const std::function<void()>& slot) {
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, action, slot);
    };

    const auto check = onCurrent(pictureCheckRefusals, [this](const QString& id) {
        tools::CheckImageAvailability(this, *m_connection, m_io, id, currentPictureHooks());
    });
    // The same check is wired to both the PICTURES menu item and the grid's context-menu item.
    wire(m_menus->option(u"PICTURES/Pictures Available on Sites?"_s), check);
    wire(m_menus->gridAction(u"Mutasd - Képek elérhetőek?"_s), check);

    wire(m_menus->option(u"PICTURES/Check Listed Items For Picture Availability"_s), [this] {
        if (m_longCommandRunning)
            return;
        // With nothing listed, the message is shown before any ids are gathered.
        if (m_model->rowCount() == 0) {
            m_io.message(noRecordListedText);
            return;
        }
        tools::ListedPictureRequest request;
        // listedIds waits for all rows, so the request covers the whole listing, not just the rows
        // loaded so far.
        request.ids = listedIds();
        request.settings = m_pictureHooks.checks;
        request.siteUrl = m_pictureHooks.siteUrl;
        runLongCommand([&] {
            const std::unique_ptr<shell::Connection> working = m_connection->openWorkingConnection();
            // If the working connection cannot be opened, the check stops without a message here.
            if (!working->isConnected())
                return;
            // The SKUs and picture names come from one read of the product table.
            model::CachingCatalogueReader reader(*working, m_io);
            reader.loadProducts();
            tools::CheckImageAvailability_ListedItems(m_io, reader, request, shell::appState().applicationpath);
        });
    });

    // Each site code gives a lower-case language for both the detail page and the own-site link;
    // for example, "SK" gives "sk".
    for (const QString& site : {u"HU"_s, u"SK"_s, u"CZ"_s}) {
        const QString language = site.toLower();
        wire(m_menus->option(u"SHOW/Selected Items Detail Page/"_s + site),
             onCurrent(previewRefusals, [this, language](const QString& id) {
                 tools::RunBrowser(this, *m_connection, m_io, id, language, currentPictureHooks());
             }));
        wire(m_menus->option(u"VISIT/Saját weboldalon/"_s + site),
             onCurrent(shopLinkRefusals, [this, language](const QString& id) {
                 tools::RunLink(*m_connection, m_io, id, language, currentPictureHooks());
             }));
    }
    // The grid's context-menu previews and links always use "hu".
    wire(m_menus->gridAction(u"Mutasd - Saját weboldalon"_s),
         onCurrent(previewRefusals, [this](const QString& id) {
             tools::RunBrowser(this, *m_connection, m_io, id, u"hu"_s, currentPictureHooks());
         }));
    wire(m_menus->gridAction(u"Mutasd - MERIDANT"_s), onCurrent(shopLinkRefusals, [this](const QString& id) {
             tools::RunLink(*m_connection, m_io, id, u"hu"_s, currentPictureHooks());
         }));
}

} // namespace productlist
