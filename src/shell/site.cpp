/*
 * Backs every Site accessor with one static table of per-site text and number traits. Each
 * accessor goes through traitsOf, which picks the row by Site::index(), so the rows must stay in
 * the enum order hu, sk, cz. fromCode searches the same rows by their code column.
 */
#include "shell/site.h"

#include <string_view>

#include "shell/deployment.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// One row per site; labelDecimals is the only column that is not text.
struct Traits {
    QString code;
    QString upperName;
    QString languageCode;
    QString dictionaryLanguage;
    QString domain;
    QString currency;
    QString currencySymbol;
    QString labelSymbol;
    int labelDecimals;
};

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// In the order of Site::Id.
const std::array<Traits, 3>& table()
{
    // Built on the first call and kept for the life of the program, so the accessors can return
    // references to its strings.
    static const std::array<Traits, 3> traits{{
        {u"hu"_s, u"HU"_s, u"hu"_s, u"HU"_s, fromView(deployment::siteDomainHu), u"HUF"_s, u"Ft"_s, u"Ft"_s, 0},
        {u"sk"_s, u"SK"_s, u"sk"_s, u"SK"_s, fromView(deployment::siteDomainSk), u"EUR"_s, u"€"_s, u"€"_s, 2},
        {u"cz"_s, u"CZ"_s, u"cz"_s, u"CZ"_s, fromView(deployment::siteDomainCz), u"CZK"_s, u"CZK"_s, u"Kè"_s, 0},
    }};
    return traits;
}

const Traits& traitsOf(Site site)
{
    // There is no bounds check here; index() is 0 to 2 for the three defined sites.
    return table()[size_t(site.index())];
}

} // namespace

const std::array<Site, 3>& Site::all()
{
    static constexpr std::array<Site, 3> sites{hu, sk, cz};
    return sites;
}

std::optional<Site> Site::fromCode(QStringView code)
{
    // The comparison is exact, so "HU" or " hu" give nullopt.
    for (const Site site : all()) {
        if (code == traitsOf(site).code)
            return site;
    }
    return std::nullopt;
}

const QString& Site::code() const
{
    return traitsOf(*this).code;
}

const QString& Site::upperName() const
{
    return traitsOf(*this).upperName;
}

const QString& Site::languageCode() const
{
    return traitsOf(*this).languageCode;
}

const QString& Site::dictionaryLanguage() const
{
    return traitsOf(*this).dictionaryLanguage;
}

const QString& Site::domain() const
{
    return traitsOf(*this).domain;
}

const QString& Site::currency() const
{
    return traitsOf(*this).currency;
}

const QString& Site::currencySymbol() const
{
    return traitsOf(*this).currencySymbol;
}

const QString& Site::labelSymbol() const
{
    return traitsOf(*this).labelSymbol;
}

int Site::labelDecimals() const
{
    return traitsOf(*this).labelDecimals;
}

QString Site::suffixed(QStringView base) const
{
    // For example, "fix_ar_" on sk gives "fix_ar_sk".
    return base.toString() + code();
}

} // namespace shell
