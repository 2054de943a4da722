#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QStringView>

// The three web shops and what differs between them.
namespace shell {

// One of the shops: HU, SK or CZ. Every per-site trait is read from one table in
// site.cpp; a new trait is a new column there and an accessor here.
//
// A site is not a language. The dictionary and the generators take a language code
// ("hu", "sk", "cz", and the dictionary may hold others); each site is written in one
// of those languages (languageCode()), and where code asks for a phrase "in Hungarian"
// it means the language, whichever site it serves.
class Site {
public:
    enum class Id : unsigned char { Hu, Sk, Cz };

    static const Site hu;
    static const Site sk;
    static const Site cz;

    // Every site in the shops' order: hu, sk, cz (the order of "HU|SK|CZ" texts and of
    // the per-site columns).
    static const std::array<Site, 3>& all();

    // The site of a lower-case code: exactly "hu", "sk" or "cz"; nullopt for anything
    // else ("HU", " hu", "de"). Callers that accept any case fold it first.
    static std::optional<Site> fromCode(QStringView code);

    constexpr Id id() const { return m_id; }
    // The position in all(): 0, 1, 2.
    constexpr int index() const { return int(m_id); }

    // "hu": folder names, per-site table suffixes, the *_site columns that store it.
    const QString& code() const;
    // "HU": captions, site boxes, the columns that store it upper-cased, the site's
    // country in the price rules.
    const QString& upperName() const;
    // The language the site is written in, as the dictionary and the generators take it.
    const QString& languageCode() const;
    // The same language as the dictionary's language column stores it ("HU").
    const QString& dictionaryLanguage() const;
    // The web domain without the "www." host label ("meridant.hu").
    const QString& domain() const;
    // The currency of the site's prices ("HUF", "EUR", "CZK").
    const QString& currency() const;
    // The currency symbol of the preview page ("Ft", "€", "CZK").
    const QString& currencySymbol() const;
    // The price label's currency symbol and number of decimals ("Kè" for CZ).
    const QString& labelSymbol() const;
    int labelDecimals() const;

    // A per-site table or column name: base + code() ("fix_ar_" -> "fix_ar_hu").
    QString suffixed(QStringView base) const;

    friend constexpr bool operator==(Site a, Site b) { return a.m_id == b.m_id; }

private:
    constexpr explicit Site(Id id) : m_id(id) {}

    Id m_id;
};

inline constexpr Site Site::hu{Site::Id::Hu};
inline constexpr Site Site::sk{Site::Id::Sk};
inline constexpr Site Site::cz{Site::Id::Cz};

} // namespace shell
