#include "productlist/status_counts.h"

#include <QHash>

#include "model/value_lists.h"
#include "shell/connection.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {

// The first failed statement of the turn, for a caller that must not pass the
// placeholders off as counts.
void noteFailure(shell::Query& q, QString* failure)
{
    if (failure && failure->isEmpty())
        *failure = q.errorText() + u" ("_s + q.lastSql() + u")"_s;
}

// "<label> n db" from a COUNT statement, the placeholder when it fails.
std::optional<QString> countText(shell::Query& q, const QString& sql, const QString& label, QString* failure)
{
    if (!q.connection().isConnected())
        return std::nullopt; // lost and not reopened: not tried again in this turn
    if (!q.exec(sql)) {
        noteFailure(q, failure);
        return label + u"XXdb"_s;
    }
    if (!q.next())
        return std::nullopt;
    return label + q.text(0) + u"db"_s;
}

// A top category's product count; kept when the category does not exist.
std::optional<QString> categoryText(shell::Query& q, const QString& lookup, const QString& label,
                                    const QString& lookupFailed, QString* failure)
{
    if (!q.connection().isConnected())
        return std::nullopt;
    if (!q.exec(lookup)) {
        noteFailure(q, failure);
        return lookupFailed;
    }
    if (!q.next())
        return std::nullopt;
    const QString id = q.text(0);
    return countText(q,
                     u"SELECT COUNT(*) FROM product_categories WHERE prod_cat_category_id="_s
                         + shell::sqlQuote(id) + u" "_s + u"AND prod_cat_type_id='0';"_s,
                     label, failure);
}

// "<label> n db" from a COUNT statement, written even when the count is zero (a
// table emptied since the last turn must not keep its old count).
QString rowCountText(shell::Query& q, const QString& sql, const QString& label, QString* failure)
{
    if (!q.exec(sql)) {
        noteFailure(q, failure);
        return label + u"0db"_s;
    }
    if (!q.next())
        return label + u"0db"_s;
    return label + q.text(0) + u"db"_s;
}

// The products counted by both flags' values (published * 2 + special), in one pass
// over the index that holds the two; nullopt when the session is lost, an empty map
// when the statement failed.
std::optional<QHash<int, qint64>> flagCounts(shell::Query& q, QString* failure)
{
    if (!q.connection().isConnected())
        return std::nullopt;
    QHash<int, qint64> counts;
    if (!q.exec(u"SELECT published, special, COUNT(*) FROM laptop_adatbazis GROUP BY published, special;"_s)) {
        noteFailure(q, failure);
        return counts;
    }
    counts.insert(-1, 0); // -1 the sum of them all (an empty map means a failure)
    while (q.next()) {
        const int published = q.value(0).toInt() != 0 ? 1 : 0;
        const int special = q.value(1).toInt() != 0 ? 1 : 0;
        counts[published * 2 + special] += q.value(2).toLongLong();
        counts[-1] += q.value(2).toLongLong();
    }
    return counts;
}

// "<label> n db" for the products whose flag (0 published, 1 special) has value, the
// placeholder when the counts could not be read; value -1 counts every product.
std::optional<QString> flagText(const std::optional<QHash<int, qint64>>& counts, int flag, int value,
                                const QString& label)
{
    if (!counts)
        return std::nullopt;
    if (counts->isEmpty())
        return label + u"XXdb"_s;
    if (value < 0)
        return label + QString::number(counts->value(-1)) + u"db"_s;
    qint64 sum = 0;
    for (int published : {0, 1}) {
        for (int special : {0, 1}) {
            if ((flag == 0 ? published : special) == value)
                sum += counts->value(published * 2 + special);
        }
    }
    return label + QString::number(sum) + u"db"_s;
}

} // namespace

std::array<std::optional<QString>, 10> productCountTexts(shell::Connection& working, QString* failure)
{
    shell::Query q(working);
    // One pass over the two flags' index gives the five product counts: each scan of a
    // large catalogue costs the server, and the counts run every two seconds.
    const auto flags = flagCounts(q, failure);
    return {
        flagText(flags, 0, -1, u"Termékek: "_s),
        flagText(flags, 0, 1, u"Publ: "_s),
        flagText(flags, 0, 0, u"Not publ: "_s),
        flagText(flags, 1, 1, u"Spec: "_s),
        flagText(flags, 1, 0, u"Not Spec: "_s),
    };
}

std::array<std::optional<QString>, 10> sideCountTexts(shell::Connection& working, QString* failure)
{
    shell::Query q(working);
    const QString topCategory =
        u"SELECT cat_id FROM categories WHERE cat_category_level='0' AND cat_category_parent_id='-1' AND "_s;
    return {
        std::nullopt,
        std::nullopt,
        std::nullopt,
        std::nullopt,
        std::nullopt,
        categoryText(q, topCategory + u"cat_category_name='Laptop';"_s, u"Laptop: "_s,
                     u"Nem találom a \"Laptop\" kategóriát"_s, failure),
        categoryText(q, topCategory + u"cat_category_name LIKE 'Minden %';"_s, u"AiO: "_s,
                     u"Nem találom a \"Minden egyben PC\" kategóriát"_s, failure),
        categoryText(q, topCategory + u"cat_category_name='Tablet';"_s, u"Tablet: "_s,
                     u"Nem találom a \"Tablet\" kategóriát"_s, failure),
        rowCountText(q, u"SELECT COUNT(*) FROM product_raktaron WHERE prod_rak_product_type_id='0';"_s,
                     u"Raktáron: "_s, failure),
        rowCountText(q, u"SELECT COUNT(*) FROM a_betu;"_s, u"A betû: "_s, failure),
    };
}

std::array<std::optional<QString>, 10> statusPanelTexts(shell::Connection& working, QString* failure)
{
    auto texts = productCountTexts(working, failure);
    const auto side = sideCountTexts(working, failure);
    for (std::size_t i = 5; i < texts.size(); ++i)
        texts[i] = side[i];
    return texts;
}

bool refreshStockList(shell::Connection& working, model::ValueList& stock)
{
    // The whole set each time, so that a product taken out of stock loses its colour.
    model::ValueList fresh;
    shell::Query q(working);
    model::GetFieldList(q, u"raktaron"_s, fresh);
    if (fresh.values() == stock.values())
        return false;
    stock = fresh;
    return true;
}

} // namespace productlist
