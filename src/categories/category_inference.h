#pragma once

#include <QString>
#include <QStringList>

#include "categories/category_tree.h"

namespace model {
class CatalogueReader;
}
namespace shell {
class Connection;
class Interaction;
} // namespace shell

// "Kategóriák kikövetkeztetése": the categories a product being edited belongs to,
// inferred from its manufacturer, components and price.
namespace categories {

// What the record window tells the category manager about the product it edits.
// Components in their stored forms ("|" fields, "^" between entries).
struct CatInfo {
    QString manufacturer;
    QString display;
    QString graphicsCard;
    QString operatingSystem;
    QString keyboard;
    QString hardDisk;
    QString processor;
    QString currency;
    QString newNetPrice;
    QString discount;
    QString extraProfit;
    QString warehouse;
    QString productName;
};

// The "AutoAppend categories:" choices, by index.
enum ProductType { SelectType = 0, LaptopType, TabletType, AioType, UltrabookType, WomensLaptopType };
const QStringList& productTypeNames();

// A business laptop: an accepted manufacturer and a product name that names one of
// the business model lines.
bool IsBusinessLaptop(const QString& manufacturer, const QString& productName);

// Assigns the product (through the assigned tree, as "Assign" does) to the series
// manufacturer + " " + series and every category its type, components and price
// qualify it for. categoryTree holds every category (mode 0).
void InferCategories(const CategoryTree& categoryTree, CategoryTree& assignedTree, const QString& productId,
                     const CatInfo& info, int productType, const QString& series, shell::Connection& connection,
                     model::CatalogueReader& prices, shell::Interaction& io);

} // namespace categories
