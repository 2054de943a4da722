/*
 * Builds two menus, the Options menu and the grid's context menu, and records every action and
 * submenu in one hash keyed by its caption path. add and submenu are the only calls that fill the
 * hash; buildOptions and buildGrid call them, and resolveActions must run after both, because it
 * copies named paths into the typed MainMenuActions and stops the program on any path it cannot
 * find. option, gridAction and commands read the same hash later. describe walks a menu's own
 * actions instead of the hash.
 */
#include "productlist/ui/main_menus.h"

#include "export/file_kinds.h"

using namespace Qt::StringLiterals;

namespace productlist {

// Both menus are created with the parent widget as their Qt parent, so they are deleted with it.
// The Options menu has a title; the grid's context menu has none.
MainMenus::MainMenus(QWidget* parent)
    : m_options(new QMenu(u"Options"_s, parent)), m_grid(new QMenu(parent))
{
    m_options->setObjectName(u"optionsMenu"_s);
    m_grid->setObjectName(u"gridMenu"_s);
    buildOptions();
    buildGrid();
    // Must come last: every path it looks up has to exist by now.
    resolveActions();
}

// Builds a list of pairs, each a path and the address of a MainMenuActions field. The fixed paths
// come first, then the theme, site and file-kind paths, and one loop at the end fills every field.
void MainMenus::resolveActions()
{
    MainMenuActions& a = m_typed;
    // Some built entries are left out of this list, such as "REFRESH - Only Listed", "What is the
    // Pictures Filename?" or "Mutasd - Kép nevei". They are reachable only through option,
    // gridAction or commands.
    QList<std::pair<QString, QAction**>> paths{
        {u"Options/IMPORT/Clean Import"_s, &a.cleanImport},
        {u"Options/EXPORT/Export All Items"_s, &a.exportAll},
        {u"Options/EXPORT/Export Only Listed Items"_s, &a.exportListed},
        {u"Options/EXPORT/Export only products selected With \"A\""_s, &a.exportMarked},
        {u"Options/EXPORT/Copy \"A\" betu TO \"B\" Betu"_s, &a.copyAToB},
        {u"Options/EXPORT/Delete \"A\" Markers"_s, &a.deleteAMarkers},
        {u"Options/EXPORT/Export To Sites/MERIDANT"_s, &a.exportSites[0]},
        {u"Options/EXPORT/Export To Sites/SOLVARIS"_s, &a.exportSites[1]},
        {u"Options/EXPORT/Export To Sites/TARVENIK"_s, &a.exportSites[2]},
        {u"Options/EXPORT/Export Options/After Succesfully Export Delete \"A\" Marker"_s,
         &a.deleteMarkersAfterExport},
        {u"Options/EXPORT/Export Options/Append Toggle Script"_s, &a.toggleScript},
        {u"Options/EXPORT/Export Options/Add Modules"_s, &a.addModules},
        {u"Options/EXPORT/Export Options/Add Blogs"_s, &a.addBlogs},
        {u"Options/EXPORT/Export View To Excel (SQL -> XLS)"_s, &a.exportWorkbook},
        {u"Options/REFRESH/REFRESH - All"_s, &a.refreshAll},
        {u"Options/REFRESH/AGEM"_s, &a.refreshSuppliers[0]},
        {u"Options/REFRESH/ATC"_s, &a.refreshSuppliers[1]},
        {u"Options/REFRESH/eD'System"_s, &a.refreshSuppliers[2]},
        {u"Options/REFRESH/Asbis"_s, &a.refreshSuppliers[3]},
        {u"Options/REFRESH/REFRESH - Prices"_s, &a.refreshPrices},
        {u"Options/REFRESH/REFRESH - Availability"_s, &a.refreshAvailability},
        {u"Options/RUN/Filter Update - Get Strings for Product Filters"_s, &a.filterUpdate},
        {u"Options/SET/Exchange Rates"_s, &a.rateTables[0]},
        {u"Options/SET/Taxes"_s, &a.rateTables[1]},
        {u"Options/SET/Profit Margins"_s, &a.rateTables[2]},
        {u"Options/FIX/Category Associations/FIX ALL"_s, &a.fixAll},
        {u"Options/FIX/Implication Manager"_s, &a.implicationManager},
        {u"Options/FIX/Restore A Betu if Deleted"_s, &a.restoreA},
        {u"Options/MODIFY/Translations"_s, &a.translations},
        {u"Options/MODIFY/Categories"_s, &a.categories},
        {u"Options/MODIFY/Modules"_s, &a.modules},
        {u"Options/MODIFY/Custom Fields/CREATE Custom Fields"_s, &a.customFields},
        {u"Options/MODIFY/Custom Fields For Categories"_s, &a.categoryCustomFields},
        {u"Options/MODIFY/Blogs/CREATE Blogs"_s, &a.blogs},
        {u"Options/MODIFY/Exclusions/By Warehouse"_s, &a.excludeByWarehouse},
        {u"Options/VISIT/Beszerzési link"_s, &a.visitProcurement},
        {u"Options/PICTURES/Pictures Available on Sites?"_s, &a.picturesAvailable},
        {u"Options/PICTURES/Check Listed Items For Picture Availability"_s, &a.checkListedPictures},
        {u"Options/OPTIONS/MultiSelect"_s, &a.multiSelect},
        {u"Options/OPTIONS/Do Parameter Convert On Product Detail Windows"_s, &a.parameterConvert},
        {u"Options/MAINTENANCE/Archive Categories That are not used"_s, &a.archiveUnusedCategories},
        {u"Options/MAINTENANCE/Unarchive Products..."_s, &a.unarchiveProducts},
        {u"Options/INITIATE/product_adatlap/All"_s, &a.adatlapAll},
        {u"Options/INITIATE/product_adatlap/Only Missing"_s, &a.adatlapMissing},
        {u"Grid/Mutasd - Beszerzesi link"_s, &a.gridVisitProcurement},
        {u"Grid/Mutasd - Saját weboldalon"_s, &a.gridOwnSite},
        {u"Grid/Mutasd - Képek elérhetőek?"_s, &a.gridPicturesAvailable},
        {u"Grid/Mutasd - MERIDANT"_s, &a.gridMeridant},
        {u"Grid/FIX Category Associations/FIX ALL"_s, &a.gridFixAll},
        {u"Grid/Csináld/Publikál/Igen"_s, &a.published.yes},
        {u"Grid/Csináld/Publikál/Nem"_s, &a.published.no},
        {u"Grid/Csináld/Special/Igen"_s, &a.special.yes},
        {u"Grid/Csináld/Special/Nem"_s, &a.special.no},
        {u"Grid/Csináld/Raktárkészlet/Igen"_s, &a.inStock.yes},
        {u"Grid/Csináld/Raktárkészlet/Nem"_s, &a.inStock.no},
        {u"Grid/Csináld/Add To A Betu/Selected Item"_s, &a.addSelectedToA},
        {u"Grid/Csináld/Add To A Betu/All Items Listed"_s, &a.addListedToA},
        {u"Grid/ARCHIVE THIS RECORD(S)"_s, &a.archiveRecords},
    };
    // The caption count is checked before the loop because both theme arrays hold exactly
    // themeCount slots. With 14 captions the program stops with "14 theme captions for 15 themes"
    // rather than leaving a slot empty.
    const QStringList themes = themeCaptions();
    if (themes.size() != MainMenuActions::themeCount)
        qFatal("MainMenus: %d theme captions for %d themes", int(themes.size()), MainMenuActions::themeCount);
    for (int theme = 0; theme < MainMenuActions::themeCount; ++theme) {
        // Theme index i names the i-th caption in both menus, because buildOptions and buildGrid
        // add them from the same themeCaptions list.
        paths.append({u"Options/FIX/Category Associations/"_s + themes.value(theme), &a.fixThemes[theme]});
        paths.append({u"Grid/FIX Category Associations/"_s + themes.value(theme), &a.gridFixThemes[theme]});
    }
    // The order HU, SK, CZ matches the Sites arrays' index 0..2 and the order buildOptions adds
    // the site entries in. The 3 in the loop is the Sites array size.
    const QString sites[] = {u"HU"_s, u"SK"_s, u"CZ"_s};
    for (int site = 0; site < 3; ++site) {
        paths.append({u"Options/FIX/Filters/"_s + sites[site], &a.fixFilters[site]});
        paths.append({u"Options/VISIT/Saját weboldalon/"_s + sites[site], &a.visitOwnSite[site]});
        paths.append({u"Options/SHOW/Selected Items Detail Page/"_s + sites[site], &a.detailPage[site]});
    }
    for (const exporting::FileKindInfo& info : exporting::fileKinds()) {
        // Only kinds that have a menu entry and a tick mark get a field; operator[] creates the
        // map slot. menuEntry must give the entry's full place below EXPORT, because buildOptions
        // adds a feed under its last segment only.
        if (!info.menuEntry.isEmpty() && info.menuTicks)
            paths.append({u"Options/EXPORT/"_s + info.menuEntry, &a.fileKinds[info.kind]});
    }
    for (const auto& [path, action] : paths) {
        *action = m_actions.value(path);
        if (!*action)
            qFatal("MainMenus: no menu entry %s", qUtf8Printable(path));
    }
}

// The order is part of the contract: the position in this list is the index into fixThemes and
// gridFixThemes, and its length must equal MainMenuActions::themeCount.
QStringList MainMenus::themeCaptions()
{
    return {u"Laptop olcsón"_s,
            u"Laptop Windows 7 rendszerrel"_s,
            u"Laptop Windows 8 rendszerrel"_s,
            u"Gamer laptop"_s,
            u"Női laptopok"_s,
            u"Laptop i3 processzorral"_s,
            u"Laptop i5 processzorral"_s,
            u"Laptop i7 processzorral"_s,
            u"Ultrabook"_s,
            u"Üzleti laptop"_s,
            u"Laptop kijelző méret szerint"_s,
            u"Érintőképernyős laptop"_s,
            u"Érintőképernyős ultrabook"_s,
            u"Érintőképernyős PC"_s,
            u"Tablet billentyűzettel"_s};
}

// Iterates the hash, so the result follows QHash order, not menu order. Toggles are left out by
// isCheckable and submenu actions by menu(). Site headings and other plain entries are included.
QList<QAction*> MainMenus::commands() const
{
    QList<QAction*> result;
    for (QAction* action : m_actions) {
        if (!action->isCheckable() && !action->menu())
            result.append(action);
    }
    return result;
}

// The key is the parent's path plus the shown caption, or the caption alone when path is empty.
// For example, "Export Related Products && Categories" added at "Options/EXPORT/Export Options" is
// stored as "Options/EXPORT/Export Options/Export Related Products & Categories".
QAction* MainMenus::add(QMenu* menu, const QString& path, const QString& caption, bool checkable,
                        bool checked)
{
    QAction* action = menu->addAction(caption);
    action->setCheckable(checkable);
    action->setChecked(checked);
    action->setEnabled(false); // enabled by the window once the command is wired
    // Menu captions use "&&" for a literal "&"; the path uses the shown text.
    QString shown = caption;
    shown.replace(u"&&"_s, u"&"_s);
    // QHash::insert replaces the action stored at a repeated path, so only the last action added
    // under a given path can be reached by it.
    m_actions.insert(path.isEmpty() ? shown : path + u'/' + shown, action);
    return action;
}

QMenu* MainMenus::submenu(QMenu* menu, const QString& path, const QString& caption)
{
    QMenu* sub = menu->addMenu(caption);
    // The submenu's own action is stored under its path, so option("EXPORT") returns it, and
    // commands() skips it because menu() is set. Unlike add, the caption is not unescaped and the
    // action stays enabled.
    m_actions.insert(path.isEmpty() ? caption : path + u'/' + caption, sub->menuAction());
    return sub;
}

// p prefixes "Options/". Each call passes the path of the menu it adds into; that string and the
// QMenu argument must agree, because lookups match on the string alone.
void MainMenus::buildOptions()
{
    QMenu* o = m_options;
    const QString r = u"Options"_s;
    auto p = [&r](const QString& rest) -> QString { return r + u'/' + rest; };

    QMenu* import = submenu(o, r, u"IMPORT"_s);
    add(import, p(u"IMPORT"_s), u"Clean Import"_s);

    QMenu* exp = submenu(o, r, u"EXPORT"_s);
    const QString e = p(u"EXPORT"_s);
    add(exp, e, u"Export All Items"_s);
    add(exp, e, u"Export Only Listed Items"_s);
    add(exp, e, u"Export only products selected With \"A\""_s);
    exp->addSeparator();
    add(exp, e, u"Copy \"A\" betu TO \"B\" Betu"_s);
    add(exp, e, u"Delete \"A\" Markers"_s);
    exp->addSeparator();
    QMenu* searchSites = submenu(exp, e, u"Export Search Sites"_s);
    const QString ss = e + u"/Export Search Sites"_s;
    // The feeds under their site's heading, in the export's order.
    for (const QString& site : {u"hu"_s, u"sk"_s}) {
        // The site headings "- HU -" and "- SK -" are ordinary non-checkable entries, so they
        // start disabled and appear in commands().
        add(searchSites, ss, u"- "_s + site.toUpper() + u" -"_s);
        for (const exporting::FileKind kind : exporting::feedsOf(site)) {
            const exporting::FileKindInfo& info = exporting::fileKind(kind);
            // Feeds take the last '/'-segment of their menuEntry as the caption, a tick box only
            // when menuTicks is set, and start unchecked.
            add(searchSites, ss, info.menuEntry.section(u'/', -1), info.menuTicks);
        }
    }
    QMenu* toSites = submenu(exp, e, u"Export To Sites"_s);
    const QString ts = e + u"/Export To Sites"_s;
    // Initial marks: MERIDANT and SOLVARIS ticked, TARVENIK not. The order gives exportSites
    // indexes 0, 1 and 2.
    add(toSites, ts, u"MERIDANT"_s, true, true);
    add(toSites, ts, u"SOLVARIS"_s, true, true);
    add(toSites, ts, u"TARVENIK"_s, true, false);
    QMenu* exportOptions = submenu(exp, e, u"Export Options"_s);
    const QString eo = e + u"/Export Options"_s;
    add(exportOptions, eo, u"After Succesfully Export Delete \"A\" Marker"_s, true, false);
    add(exportOptions, eo, u"Export Filters"_s, true, true);
    add(exportOptions, eo, u"Append Toggle Script"_s, true, true);
    add(exportOptions, eo, u"Export Related Products && Categories"_s, true, true);
    add(exportOptions, eo, u"Add Modules"_s, true, true);
    add(exportOptions, eo, u"Add Custom Fields"_s, true, false);
    add(exportOptions, eo, u"Add Blogs"_s); // not a self-toggling option
    exp->addSeparator();
    add(exp, e, u"Export View To Excel (SQL -> XLS)"_s);

    QMenu* refresh = submenu(o, r, u"REFRESH"_s);
    const QString rf = p(u"REFRESH"_s);
    add(refresh, rf, u"REFRESH - All"_s);
    add(refresh, rf, u"REFRESH - Only Listed"_s);
    refresh->addSeparator();
    // The suppliers start unticked, in the refreshSuppliers index order AGEM, ATC, eD'System,
    // Asbis.
    for (const QString& supplier : {u"AGEM"_s, u"ATC"_s, u"eD'System"_s, u"Asbis"_s})
        add(refresh, rf, supplier, true, false);
    refresh->addSeparator();
    add(refresh, rf, u"REFRESH - Prices"_s, true, true);
    add(refresh, rf, u"REFRESH - Availability"_s, true, true);

    // ADMIN is registered as "Options/ADMIN" but gets no entries.
    submenu(o, r, u"ADMIN"_s);

    QMenu* run = submenu(o, r, u"RUN"_s);
    add(run, p(u"RUN"_s), u"Filter Update - Get Strings for Product Filters"_s);

    QMenu* set = submenu(o, r, u"SET"_s);
    // The order gives rateTables indexes 0, 1 and 2.
    for (const QString& table : {u"Exchange Rates"_s, u"Taxes"_s, u"Profit Margins"_s})
        add(set, p(u"SET"_s), table);

    QMenu* fix = submenu(o, r, u"FIX"_s);
    const QString f = p(u"FIX"_s);
    QMenu* assoc = submenu(fix, f, u"Category Associations"_s);
    add(assoc, f + u"/Category Associations"_s, u"FIX ALL"_s);
    assoc->addSeparator();
    // The same caption list as buildGrid and resolveActions, so the indexes line up across all
    // three.
    for (const QString& theme : themeCaptions())
        add(assoc, f + u"/Category Associations"_s, theme);
    add(fix, f, u"Implication Manager"_s);
    QMenu* filters = submenu(fix, f, u"Filters"_s);
    for (const QString& site : {u"HU"_s, u"SK"_s, u"CZ"_s})
        add(filters, f + u"/Filters"_s, site);
    add(fix, f, u"Restore A Betu if Deleted"_s);

    QMenu* modify = submenu(o, r, u"MODIFY"_s);
    const QString m = p(u"MODIFY"_s);
    add(modify, m, u"Translations"_s);
    add(modify, m, u"Categories"_s);
    add(modify, m, u"Modules"_s);
    QMenu* customFields = submenu(modify, m, u"Custom Fields"_s);
    add(customFields, m + u"/Custom Fields"_s, u"CREATE Custom Fields"_s);
    add(modify, m, u"Custom Fields For Categories"_s);
    QMenu* blogs = submenu(modify, m, u"Blogs"_s);
    add(blogs, m + u"/Blogs"_s, u"CREATE Blogs"_s);
    QMenu* exclusions = submenu(modify, m, u"Exclusions"_s);
    for (const QString& by : {u"By Warehouse"_s, u"By Product"_s, u"By Category"_s})
        add(exclusions, m + u"/Exclusions"_s, by);

    QMenu* visit = submenu(o, r, u"VISIT"_s);
    add(visit, p(u"VISIT"_s), u"Beszerzési link"_s);
    QMenu* ownSite = submenu(visit, p(u"VISIT"_s), u"Saját weboldalon"_s);
    for (const QString& site : {u"HU"_s, u"SK"_s, u"CZ"_s})
        add(ownSite, p(u"VISIT/Saját weboldalon"_s), site);

    QMenu* show = submenu(o, r, u"SHOW"_s);
    QMenu* detail = submenu(show, p(u"SHOW"_s), u"Selected Items Detail Page"_s);
    for (const QString& site : {u"HU"_s, u"SK"_s, u"CZ"_s})
        add(detail, p(u"SHOW/Selected Items Detail Page"_s), site);

    QMenu* pictures = submenu(o, r, u"PICTURES"_s);
    add(pictures, p(u"PICTURES"_s), u"What is the Pictures Filename?"_s);
    add(pictures, p(u"PICTURES"_s), u"Pictures Available on Sites?"_s);
    add(pictures, p(u"PICTURES"_s), u"Check Listed Items For Picture Availability"_s);

    QMenu* options = submenu(o, r, u"OPTIONS"_s);
    // MultiSelect starts unticked; the parameter convert option starts ticked.
    add(options, p(u"OPTIONS"_s), u"MultiSelect"_s, true, false);
    add(options, p(u"OPTIONS"_s), u"Do Parameter Convert On Product Detail Windows"_s, true, true);

    QMenu* maintenance = submenu(o, r, u"MAINTENANCE"_s);
    add(maintenance, p(u"MAINTENANCE"_s), u"Archive Categories That are not used"_s);
    add(maintenance, p(u"MAINTENANCE"_s), u"Unarchive Products..."_s);

    QMenu* initiate = submenu(o, r, u"INITIATE"_s);
    QMenu* adatlap = submenu(initiate, p(u"INITIATE"_s), u"product_adatlap"_s);
    add(adatlap, p(u"INITIATE/product_adatlap"_s), u"All"_s);
    add(adatlap, p(u"INITIATE/product_adatlap"_s), u"Only Missing"_s);
}

// Paths here are rooted at "Grid" rather than "Options", which is the prefix gridAction adds.
void MainMenus::buildGrid()
{
    QMenu* g = m_grid;
    const QString r = u"Grid"_s;
    add(g, r, u"Mutasd - Beszerzesi link"_s);
    add(g, r, u"Mutasd - Saját weboldalon"_s);
    add(g, r, u"Mutasd - Kép nevei"_s);
    add(g, r, u"Mutasd - Képek elérhetőek?"_s);
    add(g, r, u"Mutasd - MERIDANT"_s);
    g->addSeparator();
    QMenu* assoc = submenu(g, r, u"FIX Category Associations"_s);
    add(assoc, r + u"/FIX Category Associations"_s, u"FIX ALL"_s);
    assoc->addSeparator();
    for (const QString& theme : themeCaptions())
        add(assoc, r + u"/FIX Category Associations"_s, theme);
    QMenu* doIt = submenu(g, r, u"Csináld"_s);
    const QString c = r + u"/Csináld"_s;
    for (const QString& flag : {u"Publikál"_s, u"Special"_s, u"Raktárkészlet"_s}) {
        QMenu* sub = submenu(doIt, c, flag);
        // Each flag gets an Igen/Nem pair, for example "Grid/Csináld/Publikál/Igen", which
        // resolveActions maps to published.yes.
        add(sub, c + u'/' + flag, u"Igen"_s);
        add(sub, c + u'/' + flag, u"Nem"_s);
    }
    QMenu* addA = submenu(doIt, c, u"Add To A Betu"_s);
    add(addA, c + u"/Add To A Betu"_s, u"Selected Item"_s);
    add(addA, c + u"/Add To A Betu"_s, u"All Items Listed"_s);
    g->addSeparator();
    add(g, r, u"ARCHIVE THIS RECORD(S)"_s);
}

QAction* MainMenus::option(const QString& path) const
{
    // An unknown path gives nullptr, the QHash::value default, rather than stopping the program as
    // resolveActions does.
    return m_actions.value(u"Options/"_s + path);
}

QAction* MainMenus::gridAction(const QString& path) const
{
    return m_actions.value(u"Grid/"_s + path);
}

// Depth-first over the menu's own actions in menu order, skipping separators. A submenu gives a
// line ending in "/" followed by its children; a checkable entry gets " [x]" or " [ ]". The top
// level has no root prefix.
QStringList MainMenus::describe(QMenu* menu)
{
    QStringList lines;
    // Held in a std::function so the lambda can call itself for nested submenus.
    const std::function<void(QMenu*, const QString&)> walk = [&](QMenu* m, const QString& prefix) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                continue;
            const QString path = prefix.isEmpty() ? a->text() : prefix + u'/' + a->text();
            if (a->menu()) {
                lines.append(path + u"/"_s);
                walk(a->menu(), path);
            } else {
                lines.append(path + (a->isCheckable() ? (a->isChecked() ? u" [x]"_s : u" [ ]"_s) : QString()));
            }
        }
    };
    walk(menu, QString());
    return lines;
}

} // namespace productlist
