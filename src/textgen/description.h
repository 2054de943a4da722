#pragma once

#include <QString>

namespace model {
class CatalogueReader;
}

// The HTML product description of a laptop for one site: a block per component, each
// with its translated title, search badges, readable text, HU article links and
// (optionally) an unfoldable details table; site modules around it and blogs after it.
namespace textgen {

// The export options that change a description. Callers pass their own; the defaults
// are the export menu's initial check marks.
struct DescriptionOptions {
    bool toggleScript = true; // details tables and their unfolding script
    bool modules = true;      // the site's modules around the page and in the processor block
    bool blogs = false;       // the product's blogs after the page
    // Set by Generate_product_desc only: the blocks come with the storefront's ids and
    // class in place of the inline styles (see storefrontStyles).
    bool storefrontStyled = false;
};

// The whole description.
QString GenerateLeiras(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                       const DescriptionOptions& options);
// The description as the storefront's product file carries it: with the toggle script
// option on, the inline styles become the storefront's ids and class and the script goes.
QString Generate_product_desc(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                              const DescriptionOptions& options);

// html with each inline style of the page (and the toggle script) as the storefront
// has it; each inline text begins with "<" and ends with its tag's ">".
QString storefrontStyles(const QString& html);

// The blocks, in the order of the page. Those with a details table take the options;
// the processor block also holds the "processzor_top" and "processzor_bottom" modules.
QString GenerateLeiras_Processzor(model::CatalogueReader& reader, const QString& productId,
                                  const QString& languageCode, const DescriptionOptions& options);
QString GenerateLeiras_Kijelzo(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                               const DescriptionOptions& options);
QString GenerateLeiras_Memory(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                              const DescriptionOptions& options);
QString GenerateLeiras_Merevlemez(model::CatalogueReader& reader, const QString& productId,
                                  const QString& languageCode, const DescriptionOptions& options);
QString GenerateLeiras_GCard(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                             const DescriptionOptions& options);
QString GenerateLeiras_OptikaiMeghajto(model::CatalogueReader& reader, const QString& productId,
                                       const QString& languageCode);
QString GenerateLeiras_EgyebJellemzok(model::CatalogueReader& reader, const QString& productId,
                                      const QString& languageCode);
QString GenerateLeiras_OperaciosRendszer(model::CatalogueReader& reader, const QString& productId,
                                         const QString& languageCode);
QString GenerateLeiras_Billentyuzet(model::CatalogueReader& reader, const QString& productId,
                                    const QString& languageCode);
QString GenerateLeiras_Keszlet(model::CatalogueReader& reader, const QString& productId, const QString& languageCode);
QString GenerateLeiras_Garancia(model::CatalogueReader& reader, const QString& productId, const QString& languageCode);

// The site's modules of a position ("top", "bottom", "processzor_top",
// "processzor_bottom"), wrapped in one div; empty when there are none.
QString GenerateLeiras_Modules(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                               const QString& position);
// The product's blogs of the site in a table; empty when no blog is linked.
QString GenerateLeiras_Blogs(model::CatalogueReader& reader, const QString& productId, const QString& languageCode);

// A product column's stored text: empty when there is no row or the read failed
// (reported by the reader).
QString productColumn(model::CatalogueReader& reader, const QString& productId, const QString& column);

} // namespace textgen
