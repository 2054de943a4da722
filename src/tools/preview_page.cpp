/*
 * Builds a local HTML preview of a product's shop page and writes it to a private temporary
 * directory. previewPage gathers the name, gross and net prices and the description, and places
 * them under the site's template stylesheets and web fonts, all pointed at the shop's address.
 * previewBytes and writePreviewFile then turn the page into UTF-8 with a byte-order mark and write
 * it whole through a QSaveFile. productPageUrl gives the live page's address for the same product.
 */
#include "tools/preview_page.h"

#include <memory>

#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>

#include "categories/main_category.h"
#include "common/numbers.h"
#include "export/product_lines.h"
#include "pricing/price_calculation.h"
#include "pricing/price_rules.h"
#include "shell/site_addresses.h"
#include "textgen/description.h"
#include "textgen/naming.h"

using namespace Qt::StringLiterals;

namespace tools {

namespace {

// Paths relative to the site's address; previewPage puts the site's base address in front of each
// one.
const char16_t* const templateStylesheets[] = {
    u"templates/gk_boutique/css/vm.css",
    u"templates/gk_boutique/css/template.css",
    u"templates/gk_boutique/css/gk.stuff.css",
    u"templates/gk_boutique/css/typography.style2.css",
    u"templates/gk_boutique/css/typography.iconset.1.css",
    u"templates/gk_boutique/css/style2.css",
    u"templates/gk_boutique/css/joomla.css",
    u"templates/gk_boutique/css/layout.css",
    u"templates/gk_boutique/css/reset/meyer.css",
    u"templates/gk_boutique/fonts/BebasNeue/stylesheet.css",
};

// The shop's web fonts, from the public font service the shop's template uses.
const QString fontStylesheets[] = {
    u"https://fonts.googleapis.com/css?family=Federo&subset=latin,latin-ext,cyrillic-ext,cyrillic"_s,
    u"https://fonts.googleapis.com/css?family=Roboto+Condensed:300,300italic,400,400italic,700,700italic"
    u"&subset=latin,latin-ext,cyrillic-ext,cyrillic"_s,
};

QString stylesheetLine(const QString& href)
{
    return u"    <link rel=\"stylesheet\" href=\""_s + href + u"\" type=\"text/css\">"_s;
}

// The details tables' unfolding script, on one line.
const QString toggleScriptLine =
    u"    <script type=\"text/javascript\">function show_item(id) { var e = document.getElementById(id); "
    u"if (e.style.display == 'block') e.style.display = 'none'; else e.style.display = 'block'; }</script>"_s;

QString bold(const QString& caption)
{
    return u"<span style=\"font-weight: bold;\">"_s + caption + u"</span>"_s;
}

} // namespace

// With a tax value of 1.27, gross "1270" gives 1270 / 1.27 * 100 = 100000, which is rounded by
// common::roundHalfEven and divided by 100 to give 1000.
QString previewNetPrice(const QString& gross, const QString& site)
{
    const std::optional<double> value = pricing::amountValue(gross);
    if (!value)
        return {};
    const double net = double(common::roundHalfEven(*value / pricing::Gettaxvalue(site) * 100.0)) / 100.0;
    return common::floatToText(net);
}

QString previewPage(model::CatalogueReader& reader, const QString& id, const QString& site)
{
    const QString base = shell::GetSiteURL(site) + u'/';
    const pricing::PriceResult price = pricing::Generate_price_with_tax(reader, id, site, true, false);
    const QString gross = price.ok() ? price.text : u"NA"_s;
    const QString net = price.ok() ? previewNetPrice(price.text, site) : u"NA"_s;
    const QString symbol = pricing::Getvaluta(site);
    const QString name = textgen::Generate_name(reader, id, site);
    QString description = textgen::Generate_product_desc(reader, id, site, textgen::DescriptionOptions{});
    // Relative image sources in the description would otherwise resolve against the local file, so
    // each src is prefixed with the site's address.
    description.replace(u"src=\""_s, u"src=\""_s + base);

    QStringList lines{u"<HTML>"_s, u"  <HEAD>"_s};
    for (const char16_t* path : templateStylesheets)
        lines.append(stylesheetLine(base + QString::fromUtf16(path)));
    for (const QString& font : fontStylesheets)
        lines.append(stylesheetLine(font));
    lines.append(toggleScriptLine);
    lines.append(u"  </HEAD>"_s);
    lines.append(u"  <BODY style=\"background: white;\">"_s);
    lines.append(u"<p style=\"color: black;\">"_s + bold(u"Termék neve: "_s) + name + u"<br />"_s
                 + bold(u"Termék ára (BRUTTO): "_s) + gross + u' ' + symbol + u"<br />"_s
                 + bold(u"Termék ára (NETTO): "_s) + net + u' ' + symbol + u"</p>"_s);
    lines.append(description);
    lines.append(u"  </BODY>"_s);
    lines.append(u"</HTML>"_s);
    // Single carriage returns separate the lines, as the header says.
    return lines.join(u'\r');
}

QByteArray previewBytes(const QString& page)
{
    return QByteArray("\xEF\xBB\xBF") + page.toUtf8();
}

// An error text names the path with the system's separators; an empty text means the page was
// written.
QString writePreviewFile(const QString& path, const QString& page)
{
    QSaveFile file(path);
    const QByteArray bytes = previewBytes(page);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return u"Cannot write "_s + QDir::toNativeSeparators(path) + u": "_s + file.errorString();
    return {};
}

// The static is made once, on first call; QTemporaryDir fills in the XXXXXX and removes the
// directory with its contents when it is destroyed at exit. Every later call returns the same
// path.
QString previewDirectory()
{
    // Removed by its destructor when the program ends.
    static const std::unique_ptr<QTemporaryDir> directory = [] {
        auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/varnoka-preview-XXXXXX"_s);
        return made;
    }();
    return directory->isValid() ? directory->path() : QString();
}

QString productPageUrl(model::CatalogueReader& reader, categories::CategoryReader& categories, const QString& id,
                       const QString& site)
{
    return shell::GetSiteURL(site) + u'/'
        + categories::GetCategoryURL(QString(), categories::GetMainCategory(categories, id)) + u'/'
        + exporting::Generate_slug(reader, id, site) + u"-elado"_s;
}

} // namespace tools
