#pragma once

#include <QString>

namespace model {
class CatalogueReader;
}

// The main-category questions the exports, the feeds and the association rules ask.
namespace categories {

class CategoryReader;

// "Laptop", "Tablet", "Minden egyben PC - AIO PC" or "Asztali PC" for a root category
// name, empty for any other. The desktop root is recognised by the name "asztali"
// or by "Asztali PC", the name it is reported as (either in any case).
QString RecognisedMainCategory(const QString& name);

// The product's recognised root category with the lowest cat_id; empty when none.
QString GetMainCategory(CategoryReader& reader, const QString& productId);

// A second recognised root category of the product, other than the main one.
QString GetSecondMainCategory(CategoryReader& reader, const QString& productId);

// The product's series: its first level-2 category under its "<manufacturer> <main>"
// category, without the manufacturer's name. Empty when any step finds nothing.
QString GetThirdCategory(CategoryReader& reader, model::CatalogueReader& catalogue, const QString& productId);

// The URL segment of a main category, for a manufacturer (prefix) or alone.
QString GetCategoryURL(const QString& prefix, const QString& category);

} // namespace categories
