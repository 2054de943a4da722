#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

// The kinds of file an export writes, and what the run, the window's EXPORT menu and
// the command line know of each: one line per kind. What a file holds, which products
// it lists and how it is checked is its exporter's (one class per kind).
namespace exporting {

class Exporter;

enum class FileKind {
    Products, // products.csv and pictures01..04.csv (or the no_adatlap_ set)
    RelatedProducts,
    CustomFields,
    Filters,
    Arukereso,
    Argep,
    ShopMania,
    Olcsobbat,
    Grando,
    Vatera,
    Heureka,
};

// Which list a listing's export hands a feed.
enum class ListedFeedList {
    Published, // every published product of the catalogue
    Listing,   // the listing's own ids, AKC serials included
};

struct FileKindInfo {
    FileKind kind;
    std::unique_ptr<Exporter> (*exporter)(); // makes the kind's exporter
    QString cliName = {};   // its name in `export --files`
    QString file = {};      // what the run's summary calls it
    QString menuEntry = {}; // its option under EXPORT/ in the window; empty: none
    bool menuTicks = true; // the option is ticked on and off (false: a plain entry)
    // A search site's feed: written with its site's list, from the site's run only.
    bool feed = false;
    QString site = {}; // a feed's site (hu, sk)
    ListedFeedList listed = ListedFeedList::Published;
    // The toggle script a listing's feed sets for its descriptions and those of the
    // feeds after it that set none.
    std::optional<bool> listedToggleScript = std::nullopt;
};

// Every kind, in the order the run writes them and the menu shows them.
const QList<FileKindInfo>& fileKinds();
const FileKindInfo& fileKind(FileKind kind);
// The kind of a command-line name; nullptr when there is none.
const FileKindInfo* fileKindNamed(const QString& cliName);
// The feeds of a site, in their order.
QList<FileKind> feedsOf(const QString& site);
// Why a ticked feed was not written when its site was not exported.
QString feedWithoutSiteNote(FileKind kind);

} // namespace exporting
