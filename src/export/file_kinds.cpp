/*
 * Holds the single table of export file kinds and looks entries up in it by kind, by command-line
 * name or by site. The table is a function-local static, so it is built once on first use and
 * every later call reads the same entries. Callers get references or pointers into it that stay
 * valid for the rest of the program.
 */
#include "export/file_kinds.h"

#include "export/custom_fields_exporter.h"
#include "export/export_texts.h"
#include "export/feed_exporters.h"
#include "export/filter_exporter.h"
#include "export/product_exporter.h"
#include "export/related_products_exporter.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// Prefixes for the EXPORT menu entries; "Export Options/" + "Export Filters" puts that entry under
// the Export Options submenu.
const QString options = u"Export Options/"_s;
const QString searchSites = u"Export Search Sites/"_s;

// Instantiated once per exporter class, so each table line can hold a plain function pointer that
// makes a new exporter on every call.
template <typename Kind>
std::unique_ptr<Exporter> make()
{
    return std::make_unique<Kind>();
}

} // namespace

const QList<FileKindInfo>& fileKinds()
{
    using enum FileKind;
    const QString& hu = shell::Site::hu.code();
    // Only the first call builds this list. Its order, not the enum's, is the order runs and menus
    // use; Filters comes before RelatedProducts here.
    static const QList<FileKindInfo> kinds{
        {.kind = Products, .exporter = make<ProductFilesExporter>, .cliName = u"products"_s,
         .file = u"products.csv"_s},
        {.kind = Filters, .exporter = make<FilterFilesExporter>, .cliName = u"filters"_s, .file = u"filter files"_s,
         .menuEntry = options + u"Export Filters"_s},
        {.kind = RelatedProducts, .exporter = make<RelatedProductsExporter>, .cliName = u"related"_s,
         .file = u"related_products.csv"_s, .menuEntry = options + u"Export Related Products & Categories"_s},
        {.kind = CustomFields, .exporter = make<CustomFieldsExporter>, .cliName = u"custom-fields"_s,
         .file = u"custom_fields.csv"_s, .menuEntry = options + u"Add Custom Fields"_s},
        {.kind = Arukereso, .exporter = make<ArukeresoExporter>, .cliName = u"arukereso"_s, .file = u"arukereso.csv"_s,
         .menuEntry = searchSites + u"Arukereső"_s, .feed = true, .site = hu, .listedToggleScript = true},
        {.kind = Argep, .exporter = make<ArgepExporter>, .cliName = u"argep"_s, .file = u"argep.xml"_s,
         .menuEntry = searchSites + u"Árgép"_s, .feed = true, .site = hu, .listedToggleScript = true},
        {.kind = ShopMania, .exporter = make<ShopManiaExporter>, .cliName = u"shopmania"_s, .file = u"shopmania.csv"_s,
         .menuEntry = searchSites + u"ShopMania"_s, .menuTicks = false, .feed = true, .site = hu,
         .listedToggleScript = false},
        {.kind = Olcsobbat, .exporter = make<OlcsobbatExporter>, .cliName = u"olcsobbat"_s, .file = u"olcsobbat.xlsx"_s,
         .menuEntry = searchSites + u"Olcsóbbat"_s, .feed = true, .site = hu, .listedToggleScript = false},
        {.kind = Grando, .exporter = make<GrandoExporter>, .cliName = u"grando"_s, .file = u"grando.xml"_s,
         .menuEntry = searchSites + u"Grando"_s, .feed = true, .site = hu, .listedToggleScript = true},
        {.kind = Vatera, .exporter = make<VateraExporter>, .cliName = u"vatera"_s, .file = u"vatera.csv"_s,
         .menuEntry = searchSites + u"Vatera"_s, .feed = true, .site = hu},
        {.kind = Heureka, .exporter = make<HeurekaExporter>, .cliName = u"heureka"_s, .file = u"heureka.xml"_s,
         .menuEntry = searchSites + u"Heureka"_s, .feed = true, .site = shell::Site::sk.code(),
         .listed = ListedFeedList::Listing},
    };
    return kinds;
}

const FileKindInfo& fileKind(FileKind kind)
{
    // A linear search, which is fine for eleven lines; each enum value has exactly one line.
    for (const FileKindInfo& info : fileKinds()) {
        if (info.kind == kind)
            return info;
    }
    // This is reached only if a kind had no line, and it would then quietly return Products.
    return fileKinds().first(); // every kind has its line
}

const FileKindInfo* fileKindNamed(const QString& cliName)
{
    for (const FileKindInfo& info : fileKinds()) {
        // An exact, case-sensitive match; "Arukereso" does not find "arukereso".
        if (info.cliName == cliName)
            return &info;
    }
    return nullptr;
}

QList<FileKind> feedsOf(const QString& site)
{
    QList<FileKind> feeds;
    for (const FileKindInfo& info : fileKinds()) {
        // Keeps table order. For the hu site this gives Arukereso, Argep, ShopMania, Olcsobbat,
        // Grando and Vatera; for sk it gives only Heureka.
        if (info.feed && info.site == site)
            feeds.append(info.kind);
    }
    return feeds;
}

QString feedWithoutSiteNote(FileKind kind)
{
    const FileKindInfo& info = fileKind(kind);
    // The summary's file name followed by the note naming the feed's site.
    return info.file + texts::feedWithoutItsSite(info.site);
}

} // namespace exporting
