#pragma once

#include <functional>

#include <QString>
#include <QUrl>

#include "tools/picture_check.h"

class QWidget;

namespace shell {
class Connection;
class Interaction;
}

// The picture checks, the preview and the shop link as the main window and the record
// window offer them.
namespace tools {

struct PictureCommandHooks {
    // Opens an address in the desktop's browser; false when it could not.
    std::function<bool(const QUrl&)> openUrl;
    // Shows the preview page in the program's own browser, modally (default: the
    // preview window where the build has one, nothing otherwise).
    std::function<void(QWidget* owner, const QUrl& page)> showPreview;
    HeadCheckSettings checks;
    SiteUrl siteUrl = shopSiteUrl;
};

// Checks the product's twelve pictures and shows them in the result window.
void CheckImageAvailability(QWidget* owner, shell::Connection& connection, shell::Interaction& io,
                            const QString& id, const PictureCommandHooks& hooks);

// Writes the preview page into the program's preview directory, opens it in the
// desktop's browser and shows it in the preview window.
void RunBrowser(QWidget* owner, shell::Connection& connection, shell::Interaction& io, const QString& id,
                const QString& site, const PictureCommandHooks& hooks);

// Opens the product's page on the shop in the desktop's browser.
void RunLink(shell::Connection& connection, shell::Interaction& io, const QString& id, const QString& site,
             const PictureCommandHooks& hooks);

// The default of PictureCommandHooks::showPreview.
void showPreviewWindow(QWidget* owner, const QUrl& page);

} // namespace tools
