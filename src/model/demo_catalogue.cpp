/*
 * Fills a database with made-up laptops for demonstration. generateDemoCatalogue runs one
 * Generator, which first makes sure wholesalers, the root Laptop category, a starting serial and
 * the dictionary phrases exist. It then inserts products in transactions of at most 500. Each
 * product is drawn from the constant tables below with a fixed-seed random generator. After each
 * multi-row product insert, the new keys are worked out from the first insert id and used for
 * currency, category, stock, data-sheet and fixed-price rows. All statements share one query
 * object, so a result must be read before the next exec.
 */
#include "model/demo_catalogue.h"

#include <algorithm>
#include <array>

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "shell/sql_text.h"
#include "shell/transaction.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace model {

namespace {

// Each series gives the level 1 (manufacturer) and level 2 (series) categories, and the model
// prefix starts the model name, to which a number and a letter are appended.
struct Series {
    const char* manufacturer;
    const char* series;
    const char* modelPrefix;
};

constexpr Series seriesTable[] = {
    {"Lenovo", "ThinkPad", "ThinkPad E"}, {"Lenovo", "IdeaPad", "IdeaPad 5 "},
    {"Lenovo", "Legion", "Legion 5 "},    {"HP", "ProBook", "ProBook 4"},
    {"HP", "Pavilion", "Pavilion 15-"},   {"HP", "EliteBook", "EliteBook 8"},
    {"Dell", "Latitude", "Latitude 5"},   {"Dell", "Inspiron", "Inspiron 15 3"},
    {"Dell", "XPS", "XPS 13 9"},          {"Asus", "VivoBook", "VivoBook X1"},
    {"Asus", "ZenBook", "ZenBook UX3"},   {"Asus", "ROG", "ROG Strix G5"},
    {"Acer", "Aspire", "Aspire 5 A5"},    {"Acer", "Swift", "Swift 3 SF3"},
    {"Acer", "Nitro", "Nitro 5 AN5"},     {"MSI", "Modern", "Modern 15 B1"},
    {"MSI", "Katana", "Katana GF6"},      {"Fujitsu", "Lifebook", "Lifebook A3"},
};

// Phrases the generated products need in the dictionary beyond the demo's own, with
// their Slovak and Czech texts (Hungarian is the phrase itself): the manufacturers
// stand in the names, the rest come from the free-text and feature columns, and the
// search badges' alternative text, which a database loaded from an older demo lacks.
struct Phrase {
    const char* hu;
    const char* sk;
    const char* cz;
};
// addPhrases picks a text by the site's index, so the hu, sk, cz field order has to line up with
// the indices Site gives.
constexpr Phrase generatedPhrases[] = {
    {"12 hónap garancia", "12 mesiacov záruka", "12 měsíců záruka"},
    {"24 hónap garancia", "24 mesiacov záruka", "24 měsíců záruka"},
    {"36 hónap garancia", "36 mesiacov záruka", "36 měsíců záruka"},
    {"ujjlenyomat-olvasó", "čítačka odtlačkov prstov", "čtečka otisků prstů"},
    {"háttérvilágítású billentyűzet", "podsvietená klávesnica", "podsvícená klávesnice"},
    {"Kattints ha keresni akarsz erre a típusra", "Kliknite, ak chcete hľadať tento typ",
     "Klikněte, pokud chcete hledat tento typ"},
};

// Each entry is one pipe-separated field, stored as it stands in the product row; pick chooses one
// entry per product.
constexpr const char* processors[] = {
    "Intel|Core i3-1215U|1.2GHz|4.4GHz|6|10MB",   "Intel|Core i5-1235U|1.3GHz|4.4GHz|10|12MB",
    "Intel|Core i5-12450H|2.0GHz|4.4GHz|8|12MB",  "Intel|Core i7-1255U|1.7GHz|4.7GHz|10|12MB",
    "Intel|Core i7-12700H|2.3GHz|4.7GHz|14|24MB", "AMD|Ryzen 5 5500U|2.1GHz|4.0GHz|6|8MB",
    "AMD|Ryzen 7 5700U|1.8GHz|4.3GHz|8|8MB",      "AMD|Ryzen 7 6800H|3.2GHz|4.7GHz|8|16MB",
    "Intel|Celeron N4500|1.1GHz|2.8GHz|2|4MB",    "Intel|Pentium Silver N6000|1.1GHz|3.3GHz|4|4MB",
};

constexpr const char* displays[] = {
    "15.6\"|FULL HD|1920x1080|1|1|0|", "14\"|FULL HD|1920x1080|1|1|0|",
    "13.3\"|FULL HD|1920x1080|1|0|1|", "17.3\"|FULL HD|1920x1080|1|1|0|",
    "15.6\"|HD|1366x768|1|0|0|",        "16\"|WUXGA|1920x1200|1|1|0|IPS",
    "15.6\"|QHD|2560x1440|1|1|0|165Hz",
};

constexpr const char* memories[] = {"4GB|DDR4|3200MHz", "8GB|DDR4|3200MHz", "16GB|DDR4|3200MHz",
                                    "8GB|DDR5|4800MHz", "16GB|DDR5|4800MHz", "32GB|DDR5|4800MHz"};

// A caret separates several devices within one field, as in the entry that holds both an HDD and
// an SSD.
constexpr const char* storages[] = {"1|256 GB|SSD||1", "1|512 GB|SSD||1", "1|1 TB|SSD||1",
                                    "1|1 TB|HDD|5400rpm|1^2|256 GB|SSD||1", "1|128 GB|eMMC||1"};

// An integrated card leaves memory and feature empty: the feature field holds what the
// converter puts there ("Cuda", "DirectX 11"), never a free text, which every site would
// show as it is stored.
constexpr const char* graphics[] = {
    "1|Intel|UHD Graphics||||1", "1|Intel|Iris Xe||||1",
    "1|AMD|Radeon Graphics||||1",
    "1|Intel|UHD Graphics||||1^2|NVIDIA|GeForce RTX 3050|4GB|GDDR6||1",
    "1|AMD|Radeon Graphics||||1^2|NVIDIA|GeForce RTX 3060|6GB|GDDR6||1",
    "1|Intel|UHD Graphics||||1^2|NVIDIA|GeForce MX550|2GB|GDDR6||1",
};

constexpr const char* systems[] = {"1|1|Windows 11 Home|1", "1|1|Windows 11 Pro|1",
                                   "1|1|FreeDOS|1", "0|0||0"};

constexpr const char* colours[] = {"BLACK", "SILVER", "GREY", "WHITE", "BLUE"};

struct Wholesaler {
    qint64 id;
    QString name;
};

// Makes a uniform choice from any array of UTF-8 strings: std::size gives the count and bounded
// excludes it, so every index is in range.
QString pick(QRandomGenerator& rng, const auto& table)
{
    return QString::fromUtf8(table[rng.bounded(static_cast<int>(std::size(table)))]);
}

class Generator {
public:
    // The connection must outlive the generator, and every statement runs through the one m_query
    // made on it.
    Generator(shell::Connection& connection, QString* error)
        : m_connection(connection), m_query(connection), m_error(error)
    {
    }

    // On failure the query's error text and the first 120 characters of the statement go into the
    // error string, when one was given.
    bool exec(const QString& sql)
    {
        if (m_query.exec(sql))
            return true;
        if (m_error)
            *m_error = m_query.errorText() + u" ("_s + sql.left(120) + u"...)"_s;
        return false;
    }

    // Keeps the existing wholesalers, highest id first. Only when the table has none are four
    // fixed ones inserted, each with the key the server assigns. Afterwards the list is not empty,
    // which insertBatch relies on when it picks one by index.
    bool loadWholesalers()
    {
        if (!exec(u"SELECT id, megnevezes FROM nagyraktarak ORDER BY id DESC;"_s))
            return false;
        // Every row is read before the next exec, which would replace this result.
        while (m_query.next())
            m_wholesalers.append({m_query.value(0).toLongLong(), m_query.text(1)});
        if (!m_wholesalers.isEmpty())
            return true;
        for (const char* name : {"ALSO Hungary", "Ingram Micro", "notebooksbilliger.de", "TechData"}) {
            if (!exec(u"INSERT INTO nagyraktarak (id, megnevezes) VALUES (NULL, "_s
                      + sqlQuote(QString::fromUtf8(name)) + u");"_s))
                return false;
            m_wholesalers.append({m_connection.lastInsertId(), QString::fromUtf8(name)});
        }
        return true;
    }

    // The category id of name/level/parent, created when missing.
    bool category(const QString& name, int level, qint64 parent, qint64* id)
    {
        // The key joins all three parts, for example Laptop|0|-1 for the root, so the same name
        // under another parent is a different category.
        const QString key = name + u'|' + QString::number(level) + u'|' + QString::number(parent);
        if (auto it = m_categories.constFind(key); it != m_categories.constEnd()) {
            *id = it.value();
            return true;
        }
        // The lowest matching cat_id is taken, so duplicates already in the table resolve to the
        // oldest row.
        if (!exec(u"SELECT cat_id FROM categories WHERE cat_category_name="_s + sqlQuote(name)
                  + u" AND cat_category_level="_s + sqlQuote(level)
                  + u" AND cat_category_parent_id="_s + sqlQuote(parent)
                  + u" ORDER BY cat_id ASC LIMIT 1;"_s))
            return false;
        if (m_query.next()) {
            *id = m_query.value(0).toLongLong();
        } else {
            if (!exec(u"INSERT INTO categories (cat_id, cat_category_name, cat_category_level, "
                      u"cat_category_parent_id) VALUES (NULL, "_s
                      + sqlQuote(name) + u", "_s + sqlQuote(level) + u", "_s + sqlQuote(parent)
                      + u");"_s))
                return false;
            *id = m_connection.lastInsertId();
        }
        // Found and created ids are both cached, so each name, level and parent costs at most one
        // lookup per run.
        m_categories.insert(key, *id);
        return true;
    }

    bool nextSerial(qint64* serial)
    {
        // Hand-numbered serials such as "1015AKC" are not counted from.
        if (!exec(u"SELECT MAX(CAST(sorszam AS UNSIGNED)) FROM laptop_adatbazis "
                  u"WHERE sorszam REGEXP '^[0-9]+$';"_s))
            return false;
        *serial = m_query.next() ? m_query.value(0).toLongLong() + 1 : 1;
        // If the highest all-digit serial is 1499, the first new one is 1500. A highest serial of
        // 12, or an empty table, ends below 1000 and is raised to 1000.
        if (*serial < 1000)
            *serial = 1000;
        return true;
    }

    // Wholesalers, the root category, the starting serial and the phrases are settled before any
    // product, because every batch uses them. For count 1200 the loop runs batches of 500, 500 and
    // 200, each in its own transaction, and serials advance by the batch size so none repeats. A
    // failed batch leaves the earlier ones committed.
    bool run(int count, shell::Progress* progress)
    {
        if (!loadWholesalers())
            return false;
        qint64 laptop = 0;
        if (!category(u"Laptop"_s, 0, -1, &laptop))
            return false;
        qint64 serial = 0;
        if (!nextSerial(&serial))
            return false;

        if (!addPhrases())
            return false;

        // The fixed seed makes the random choices repeat from run to run.
        QRandomGenerator rng(20261212u);
        constexpr int batchSize = 500;
        if (progress)
            progress->setRange(0, count);
        for (int done = 0; done < count;) {
            const int n = std::min(batchSize, count - done);
            shell::Transaction batch(m_connection);
            if (!batch.isActive()) {
                *m_error = batch.errorText();
                return false;
            }
            if (!insertBatch(rng, n, serial, laptop))
                return false; // the guard rolls the batch back
            if (!batch.commit()) {
                *m_error = batch.errorText();
                return false;
            }
            serial += n;
            done += n;
            if (progress)
                progress->setValue(done);
        }
        return true;
    }

private:
    // The dictionary rows the generated products need, each added only where missing.
    bool addPhrases()
    {
        // Each entry holds the hu, sk and cz text; a manufacturer keeps its own name in all three.
        QList<std::array<QString, 3>> phrases;
        for (const Series& s : seriesTable) {
            const QString maker = QString::fromUtf8(s.manufacturer);
            // A manufacturer shared by several series is added only once.
            if (std::none_of(phrases.cbegin(), phrases.cend(), [&](const auto& p) { return p[0] == maker; }))
                phrases.append({maker, maker, maker});
        }
        for (const Phrase& p : generatedPhrases)
            phrases.append({QString::fromUtf8(p.hu), QString::fromUtf8(p.sk), QString::fromUtf8(p.cz)});
        QStringList rows;
        // Makes one SELECT of literal values per phrase and site, joined with UNION ALL into a
        // derived table. With seven manufacturers and six phrases that is 13 phrases times the
        // number of sites.
        for (const auto& phrase : std::as_const(phrases)) {
            for (const shell::Site site : shell::Site::all())
                rows.append(u"SELECT "_s + sqlQuote(phrase[0]) + u" AS szocikk, "_s
                            + sqlQuote(site.dictionaryLanguage()) + u" AS lang, "_s
                            + sqlQuote(phrase[size_t(site.index())]) + u" AS forditas"_s);
        }
        // NOT EXISTS skips any phrase and language pair already stored, so running the generator
        // again adds no duplicate dictionary rows.
        return exec(u"INSERT INTO laptop_adatbazis_forditasok (szocikk, `language`, forditas) "
                    u"SELECT p.szocikk, p.lang, p.forditas FROM ("_s + rows.join(u" UNION ALL "_s)
                    + u") AS p WHERE NOT EXISTS (SELECT 1 FROM laptop_adatbazis_forditasok d "
                      u"WHERE d.szocikk = p.szocikk AND d.`language` = p.lang);"_s);
    }

    // Builds n product rows for one multi-row INSERT, then their side rows. rowSeries and inEuro
    // grow in step with rows, so entry i of each belongs to the i-th product.
    bool insertBatch(QRandomGenerator& rng, int n, qint64 firstSerial, qint64 laptopCategory)
    {
        QStringList rows;
        QList<const Series*> rowSeries;
        QList<bool> inEuro;
        rows.reserve(n);
        for (int i = 0; i < n; ++i) {
            const Series& s = seriesTable[rng.bounded(static_cast<int>(std::size(seriesTable)))];
            // bounded excludes its upper bound, so this is a valid index into the list
            // loadWholesalers filled.
            const Wholesaler& w = m_wholesalers.at(rng.bounded(static_cast<int>(m_wholesalers.size())));
            const QString manufacturer = QString::fromUtf8(s.manufacturer);
            // bounded(10, 99) gives 10 to 98 and the letter runs from A to Z, so a model is the
            // prefix, two digits and a capital letter.
            const QString model = QString::fromUtf8(s.modelPrefix) + QString::number(rng.bounded(10, 99))
                + QChar(u'A' + rng.bounded(26));
            // Gives two upper-case letters of the manufacturer, six digits, a dash and two digits,
            // for example AB123456-42.
            const QString partNumber = u"%1%2-%3"_s.arg(manufacturer.left(2).toUpper())
                                           .arg(rng.bounded(100000, 999999))
                                           .arg(rng.bounded(10, 99));
            // Two products in three are priced in EUR and the rest in HUF.
            const bool euro = rng.bounded(3) != 0;
            // EUR prices run from 300 to 1799.5 in half steps; HUF prices are whole thousands from
            // 120000 to 699000.
            const double base = euro ? rng.bounded(300, 1800) + 0.5 * rng.bounded(2)
                                     : rng.bounded(120, 700) * 1000.0;
            // With format 'g' and 15 digits, prices are written as 1234.5 or 350000, with no
            // trailing zeros or exponent.
            const QString price = QString::number(base, 'g', 15);
            // One product in five gets a lower new price: 1 to 29 less in EUR, or 1000 to 9000
            // less in HUF (350000 minus 3000 gives 347000).
            const QString newPrice = rng.bounded(5) == 0
                ? QString::number(euro ? base - rng.bounded(1, 30) : base - 1000 * rng.bounded(1, 10), 'g', 15)
                : price;
            // The INSERT below names no columns, so this list must match the columns of
            // laptop_adatbazis in both count and order.
            const QStringList values{
                QString(),                                               // id: NULL below
                QString::number(firstSerial + i),
                w.name + u'|' + QString::number(w.id),
                u"https://www.example-supplier.com/p/"_s + partNumber,
                manufacturer,
                partNumber,
                model,
                QString::fromUtf8(s.series),
                pick(rng, colours),
                pick(rng, processors),
                pick(rng, displays),
                pick(rng, memories),
                pick(rng, storages),
                pick(rng, graphics),
                rng.bounded(6) == 0 ? u"1|DVD-RW|1"_s : u"0||0"_s,
                u"1|802.11ax|1"_s,
                u"1|1|USB 3.2|2^2|1|USB-C|1"_s,
                rng.bounded(2) ? u"1|SD|1"_s : u"0||0"_s,
                u"1|HDMI|1"_s,
                u"0||0"_s,
                u"1|1|HD webkamera|1"_s,
                u"0||0"_s,
                u"0||0"_s,
                u"1|5.1|1"_s,
                rng.bounded(2) ? u"1|Gigabit|1"_s : u"0||0"_s,
                u"0||0"_s,
                u"0||0"_s,
                rng.bounded(4) == 0 ? u"1|ujjlenyomat-olvasó|1"_s : u"0||0"_s,
                rng.bounded(3) == 0 ? u"háttérvilágítású billentyűzet"_s : QString(),
                QString(),
                u"%1 cellás|%2 óra"_s.arg(rng.bounded(3, 7)).arg(rng.bounded(4, 12)),
                pick(rng, systems),
                u"%1 hónap garancia"_s.arg(12 * (1 + rng.bounded(3))),
                rng.bounded(4) == 0 ? u"Rendelésre (5-7 munkanap)"_s : u"elérhetõ"_s,
                price,
                newPrice,
                u"0|0|0"_s,
                u"0|0|0"_s,
                rng.bounded(10) == 0 ? u"0"_s : u"1"_s,
                rng.bounded(8) == 0 ? u"1"_s : u"0"_s,
                rng.bounded(2) ? u"1|magyar|1"_s : u"0||0"_s,
                QString(),
            };
            QString row = u"("_s + shell::sqlQuoteList(values) + u")"_s;
            row.replace(0, 3, u"(NULL"_s); // the key comes from the server
            rows.append(row);
            rowSeries.append(&s);
            inEuro.append(euro);
        }
        // If this fails, the method returns before any side row is built, and run's transaction
        // guard discards the batch.
        if (!exec(u"INSERT INTO laptop_adatbazis VALUES "_s + rows.join(u",\n"_s) + u";"_s))
            return false;
        // A multi-row insert gets consecutive keys; LAST_INSERT_ID() is the first.
        const qint64 firstId = m_connection.lastInsertId();

        QStringList valuta, categoriesRows, stock, sheets, fixed;
        for (int i = 0; i < n; ++i) {
            // firstId + i is the key of the i-th row just inserted, which matches rowSeries and
            // inEuro at i.
            const QString id = QString::number(firstId + i);
            valuta.append(u"(NULL, '0', "_s + sqlQuote(id) + u", "_s
                          + sqlQuote(inEuro.at(i) ? u"EUR"_s : u"HUF"_s) + u")"_s);
            qint64 maker = 0, series = 0;
            // Makes the manufacturer a level 1 category under the root and the series a level 2
            // category under it. category may run an exec here, which is fine because the product
            // insert's result is no longer read.
            if (!category(QString::fromUtf8(rowSeries.at(i)->manufacturer), 1, laptopCategory, &maker)
                || !category(QString::fromUtf8(rowSeries.at(i)->series), 2, maker, &series))
                return false;
            // Each product is linked to all three levels: root, manufacturer and series.
            for (qint64 cat : {laptopCategory, maker, series})
                categoriesRows.append(u"(NULL, '0', "_s + sqlQuote(id) + u", "_s + sqlQuote(cat) + u")"_s);
            // bounded(5) < 2 marks about two products in five as in stock.
            if (rng.bounded(5) < 2)
                stock.append(u"(NULL, '0', "_s + sqlQuote(id) + u")"_s);
            // Gives every product one data-sheet row, with flag '0' for about one in ten.
            sheets.append(u"(NULL, "_s + sqlQuote(id) + u", '0', "_s
                          + (rng.bounded(10) == 0 ? u"'0'"_s : u"'1'"_s) + u")"_s);
            // One product in twenty gets a fixed price in fix_ar_hu, whole thousands minus 10
            // (299000 - 10 = 298990), with the sk and cz columns left empty.
            if (rng.bounded(20) == 0)
                fixed.append(u"(NULL, "_s + sqlQuote(id) + u", '0', "_s
                             + sqlQuote(QString::number(rng.bounded(150, 600) * 1000 - 10))
                             + u", '', '')"_s);
        }
        // An empty list is skipped instead of being sent as an INSERT without values; stock and
        // fixed rows can be empty for a small batch.
        const auto insert = [this](const QString& head, const QStringList& list) {
            return list.isEmpty() || exec(head + list.join(u",\n"_s) + u";"_s);
        };
        // The && chain stops at the first failed insert and returns false, leaving the rollback to
        // run's transaction guard.
        return insert(u"INSERT INTO product_valuta (prod_val_id, prod_val_product_type_id, "
                      u"prod_val_product_id, prod_val_valuta) VALUES "_s, valuta)
            && insert(u"INSERT INTO product_categories (prod_cat_id, prod_cat_type_id, "
                      u"prod_cat_product_id, prod_cat_category_id) VALUES "_s, categoriesRows)
            && insert(u"INSERT INTO product_raktaron (prod_rak_id, prod_rak_product_type_id, "
                      u"prod_rak_product_id) VALUES "_s, stock)
            && insert(u"INSERT INTO product_adatlap (pa_id, pa_product_id, pa_product_type_id, "
                      u"pa_adatlap) VALUES "_s, sheets)
            && insert(u"INSERT INTO fix_arak (fix_id, fix_product_id, fix_product_type_id, "
                      u"fix_ar_hu, fix_ar_sk, fix_ar_cz) VALUES "_s, fixed);
    }

    shell::Connection& m_connection;
    // Shared by every exec; a new statement replaces the previous result.
    shell::Query m_query;
    QString* m_error;
    QList<Wholesaler> m_wholesalers;
    // Maps name|level|parent to a category id, so later products need no lookup.
    QHash<QString, qint64> m_categories;
};

} // namespace

// Each call makes a new Generator, so its category cache and wholesaler list start empty and are
// read again from the database.
bool generateDemoCatalogue(shell::Connection& connection, int count, shell::Progress* progress,
                           QString* error)
{
    Generator generator(connection, error);
    return generator.run(count, progress);
}

} // namespace model
