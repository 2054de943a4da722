/*
 * Three commands each open a working connection from the given one, return silently if it is not
 * connected, read the product through a LiveCatalogueReader and report problems through io.
 * CheckImageAvailability runs the availability dialog modally. RunBrowser writes the preview page
 * into the preview directory, tries the desktop browser through hooks.openUrl, then shows the page
 * through hooks.showPreview or the built-in window. RunLink builds the shop address and opens it.
 * The hooks supply the browser calls, check settings and site address.
 */
#include "tools/ui/picture_commands.h"

#include <QDir>

#include "categories/category_reader.h"
#include "common/text.h"
#include "model/live_catalogue_reader.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "tools/preview_page.h"
#include "tools/ui/picture_availability_window.h"
#include "tools/ui/preview_window.h"

using namespace Qt::StringLiterals;

namespace tools {

void CheckImageAvailability(QWidget* owner, shell::Connection& connection, shell::Interaction& io,
                            const QString& id, const PictureCommandHooks& hooks)
{
    const std::unique_ptr<shell::Connection> working = connection.openWorkingConnection();
    if (!working->isConnected())
        return;
    model::LiveCatalogueReader reader(*working, io);
    PictureAvailabilityWindow window(productPictures(reader, id, hooks.siteUrl), hooks.checks, owner);
    window.exec();
}

void showPreviewWindow(QWidget* owner, const QUrl& page)
{
#ifdef VARNOKA_WEBENGINE
    PreviewWindow window(page, owner);
    window.exec();
#else
    Q_UNUSED(owner);
    Q_UNUSED(page);
#endif
}

void RunBrowser(QWidget* owner, shell::Connection& connection, shell::Interaction& io, const QString& id,
                const QString& site, const PictureCommandHooks& hooks)
{
    QString page;
    {
        const std::unique_ptr<shell::Connection> working = connection.openWorkingConnection();
        if (!working->isConnected())
            return;
        model::LiveCatalogueReader reader(*working, io);
        page = previewPage(reader, id, site);
    }
    const QString directory = previewDirectory();
    if (directory.isEmpty()) {
        io.message(u"Cannot make a directory for the preview in "_s + QDir::toNativeSeparators(QDir::tempPath()));
        return;
    }
    const QString path = QDir(directory).filePath(previewFileName);
    if (const QString error = writePreviewFile(path, page); !error.isEmpty()) {
        io.message(error);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    // A message appears only when openUrl exists, it failed, and the build has no embedded browser
    // to fall back on; without openUrl nothing is tried and nothing is said.
    if (hooks.openUrl && !hooks.openUrl(url) && !hasEmbeddedBrowser())
        io.message(u"Cannot open the preview in the browser: "_s + QDir::toNativeSeparators(path));
    // The preview is shown whatever the desktop browser did; the default does nothing in builds
    // without VARNOKA_WEBENGINE.
    if (hooks.showPreview)
        hooks.showPreview(owner, url);
    else
        showPreviewWindow(owner, url);
}

void RunLink(shell::Connection& connection, shell::Interaction& io, const QString& id, const QString& site,
             const PictureCommandHooks& hooks)
{
    const std::unique_ptr<shell::Connection> working = connection.openWorkingConnection();
    if (!working->isConnected())
        return;
    model::LiveCatalogueReader reader(*working, io);
    categories::LiveCategoryReader categoryReader(*working, io);
    const QString link = productPageUrl(reader, categoryReader, id, site);
    const std::optional<QUrl> url = common::webAddress(link);
    // One message covers three failures: the link is not a web address, there is no openUrl, or
    // opening failed.
    if (!url || !hooks.openUrl || !hooks.openUrl(*url))
        io.message(u"Cannot open the shop's page: "_s + link);
}

} // namespace tools
