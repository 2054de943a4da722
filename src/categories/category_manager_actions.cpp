/*
 * Carries out the category manager's delete, search and info buttons on the trees the window
 * passes in. Each delete checks the selection or the tree first, asks for confirmation, and only
 * then changes the database, with the tree following the rows. DeleteItem removes categories
 * themselves (mode 0) and DeleteAssigned removes one product's assignments (mode 1); both call
 * DeleteChilds before DeleteEntry. DeleteAll issues a single statement, while QuickSearch and
 * CatInfoText only read.
 */
#include "categories/category_manager_actions.h"

#include "categories/category_inference.h"
#include "categories/category_operations.h"
#include "categories/category_sql.h"
#include "categories/category_texts.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace categories {

void DeleteItem(CategoryTree& tree, CategoryTree::NodeId selected, shell::Connection& connection,
                shell::Interaction& io)
{
    if (!tree.contains(selected)) {
        io.message(texts::noSelection);
        return;
    }
    // Children are cleared before the node because DeleteEntry removes only the node's own row;
    // declining leaves everything in place and tells the user why.
    if (tree.hasChildren(selected)) {
        if (!io.confirmDestructive(u"Delete Child Items?"_s)) {
            io.message(u"Ahhoz, hogy ezt az elemet törölhesd az alelemeit is törölnod kell!"_s);
            return;
        }
        DeleteChilds(tree, selected, 0, {}, connection, io);
    }
    DeleteEntry(tree, selected, 0, {}, connection, io);
}

void DeleteAssigned(CategoryTree& assignedTree, CategoryTree::NodeId selected, const QString& productId,
                    shell::Connection& connection, shell::Interaction& io)
{
    if (assignedTree.isEmpty()) {
        io.message(u"Nincs mit törölni!"_s);
        return;
    }
    if (!assignedTree.contains(selected)) {
        io.message(texts::noSelection);
        return;
    }
    // The question comes before anything is touched, so cancelling changes neither the rows nor
    // the tree.
    if (!io.confirmDestructive(u"Are you sure you want to delete the selected item?"_s))
        return;
    if (assignedTree.hasChildren(selected))
        DeleteChilds(assignedTree, selected, 1, productId, connection, io);
    DeleteEntry(assignedTree, selected, 1, productId, connection, io);
}

void DeleteAll(CategoryTree& assignedTree, const QString& productId, shell::Connection& connection,
               shell::Interaction& io)
{
    // An empty tree returns without any message, unlike DeleteAssigned.
    if (assignedTree.isEmpty() || !io.confirmDestructive(u"Empty all entries?"_s))
        return;
    // The tree is emptied only with the rows, so it never hides assignments that remain.
    if (!connection.ensureOpen()) {
        io.message(u"You are not connected to the server!"_s);
        return;
    }
    shell::Query query(connection);
    const QString sql = category_sql::deleteAllAssignments(productId);
    if (!query.exec(sql)) {
        shell::Exception_Found(io, sql,
                               query.errorText() + u"\r\rNem sikerült törölni a kategóriákat az adatbzásiból!"_s);
        return;
    }
    assignedTree.clear();
}

CategoryTree::NodeId QuickSearch(const CategoryTree& tree, const QString& text)
{
    if (text.isEmpty())
        return CategoryTree::noNode;
    // The scan follows display order, so of two matching nodes the one shown higher wins, e.g.
    // "pro" finds "HP ProBook" before a later "ProBook 450".
    for (CategoryTree::NodeId node : tree.displayOrder()) {
        if (tree.text(node).contains(text, Qt::CaseInsensitive))
            return node;
    }
    return CategoryTree::noNode;
}

QString CatInfoText(const CatInfo& info)
{
    // Labels and fields are paired by pointer, so the array order is the line order of the
    // message.
    const std::pair<QString, const QString*> lines[] = {
        {u"Gyártó: "_s, &info.manufacturer},
        {u"Kijelzõ: "_s, &info.display},
        {u"Grafikus kártya: "_s, &info.graphicsCard},
        {u"Operációs rendszer: "_s, &info.operatingSystem},
        {u"Billentyûzet: "_s, &info.keyboard},
        {u"Merevlemez: "_s, &info.hardDisk},
        {u"Processzor: "_s, &info.processor},
        {u"Valuta: "_s, &info.currency},
        {u"Új nettó ár: "_s, &info.newNetPrice},
        {u"Kedvezmény: "_s, &info.discount},
        {u"Többletnyereség: "_s, &info.extraProfit},
        {u"Nagyraktár: "_s, &info.warehouse},
        {u"Terméknév: "_s, &info.productName},
    };
    QStringList text;
    for (const auto& [label, value] : lines)
        text.append(label + *value);
    // Joins the thirteen lines with carriage returns and none after the last, e.g. "Gyártó:
    // HP\rKijelzõ: ...".
    return text.join(u'\r');
}

} // namespace categories
