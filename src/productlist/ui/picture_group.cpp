/*
 * Wires the picture checks, product previews, shop links and procurement link to the given menu
 * actions, with all grid data and settings taken through the CommandHost. Per-product commands go
 * through a wrapper. It does nothing while a long command runs, reads the host's grid state, and
 * shows a refusal message instead of running when the current row does not qualify. The
 * listed-items check gathers every listed id first, then reads the catalogue once on a separate
 * working connection inside the host's long command.
 */
#include "productlist/ui/picture_group.h"

#include <QAction>

#include "model/caching_catalogue_reader.h"
#include "productlist/product_table_model.h"
#include "productlist/grid_commands.h"
#include "shell/connection.h"
#include "tools/picture_check.h"

using namespace Qt::StringLiterals;

namespace productlist {

PictureGroup::PictureGroup(CommandHost& host, const MainMenuActions& actions) : CommandGroup(host, actions)
{
    // Runs command on the current product, or says why there is none.
    const auto onCurrent = [this](const RowRefusals& refusals, std::function<void(const QString& id)> command) {
        return [this, refusals, command = std::move(command)] {
            // Ignored while a long command runs, so clicks that get through meanwhile do nothing.
            if (m_host.longCommandRunning())
                return;
            const GridState grid = m_host.gridState();
            // An empty refusal means the current row qualifies. Otherwise the refusal text is
            // shown and the command is skipped.
            if (const QString refusal = currentRowRefusal(grid.rowCount, grid.currentRow, refusals);
                !refusal.isEmpty()) {
                io().message(refusal);
                return;
            }
            command(grid.currentId);
        };
    };

    const auto check = onCurrent(pictureCheckRefusals, [this](const QString& id) {
        tools::CheckImageAvailability(m_host.hostWidget(), db(), io(), id, m_host.currentPictureHooks());
    });
    live(actions.picturesAvailable, check);
    live(actions.gridPicturesAvailable, check);

    live(actions.checkListedPictures, [this] {
        if (m_host.longCommandRunning())
            return;
        // With nothing listed, the message is shown before any ids are gathered.
        if (m_host.model()->rowCount() == 0) {
            io().message(noRecordListedText);
            return;
        }
        const tools::PictureCommandHooks hooks = m_host.currentPictureHooks();
        tools::ListedPictureRequest request;
        // listedIds waits for all rows, so the request covers the whole listing.
        request.ids = m_host.listedIds();
        request.settings = hooks.checks;
        request.siteUrl = hooks.siteUrl;
        m_host.runLongCommand([&] {
            const std::unique_ptr<shell::Connection> working = db().openWorkingConnection();
            // If the working connection cannot be opened, the check stops without a message here.
            if (!working->isConnected())
                return;
            // The SKUs and picture names come from one read of the product table.
            model::CachingCatalogueReader reader(*working, io());
            reader.loadProducts();
            tools::CheckImageAvailability_ListedItems(io(), reader, request, m_host.commandSettings().applicationPath);
        });
    });

    const QString languages[] = {u"hu"_s, u"sk"_s, u"cz"_s};
    // Index 0, 1 and 2 pair detailPage[site] and visitOwnSite[site] with "hu", "sk" and "cz" in
    // that order.
    for (int site = 0; site < 3; ++site) {
        const QString language = languages[site];
        live(actions.detailPage[site], onCurrent(previewRefusals, [this, language](const QString& id) {
                 tools::RunBrowser(m_host.hostWidget(), db(), io(), id, language, m_host.currentPictureHooks());
             }));
        live(actions.visitOwnSite[site], onCurrent(shopLinkRefusals, [this, language](const QString& id) {
                 tools::RunLink(db(), io(), id, language, m_host.currentPictureHooks());
             }));
    }
    // The grid's context-menu preview and link always use "hu".
    live(actions.gridOwnSite, onCurrent(previewRefusals, [this](const QString& id) {
             tools::RunBrowser(m_host.hostWidget(), db(), io(), id, u"hu"_s, m_host.currentPictureHooks());
         }));
    live(actions.gridMeridant, onCurrent(shopLinkRefusals, [this](const QString& id) {
             tools::RunLink(db(), io(), id, u"hu"_s, m_host.currentPictureHooks());
         }));

    // The menu item and the grid item share one handler.
    for (QAction* visit : {actions.visitProcurement, actions.gridVisitProcurement})
        live(visit, [this] { visitProcurementLink(); });
}

void PictureGroup::visitProcurementLink()
{
    // procurementLink either gives a url or a message explaining why there is none. A url that
    // openUrl fails to open produces a cannot-open message naming the link.
    const LinkTarget target = procurementLink(*m_host.model(), m_host.currentRow());
    if (!target.url)
        io().message(target.message);
    else if (!m_host.currentPictureHooks().openUrl(*target.url))
        io().message(cannotOpenLinkMessage(target.link));
}

} // namespace productlist
