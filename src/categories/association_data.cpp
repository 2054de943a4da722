/*
 * Answers questions about products' category assignments and implied categories in two ways.
 * LiveAssociationData queries the database for each question, and assignments noted during a run
 * take precedence over stored rows. LoadedAssociationData reads assignments, implications, marked
 * products, product ids and laptop category rows into memory in load(), and noteAssignment() edits
 * that copy in place. Its nested Categories reader serves laptop category rows and a product's
 * categories from the same copy, so main-category checks see the run's changes.
 */
#include "categories/association_data.h"

#include <algorithm>

#include "categories/association_sql.h"
#include "categories/category_sql.h"
#include "categories/main_category.h"
#include "common/numbers.h"
#include "common/text.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace categories {

// The statement goes to shown, when set, before it runs; -1 is passed to firstValue as its
// default.
std::optional<QString> GetCategoryId(shell::Connection& connection, shell::Interaction& io, const QString& name,
                                     const std::function<void(const QString&)>& shown)
{
    const QString sql = association_sql::selectCategoryId(name);
    if (shown)
        shown(sql);
    shell::Query query(connection);
    return shell::firstValue(io, query, sql, u"-1"_s);
}

// isAssigned reads the -1 default as no assignment.
std::optional<QString> GetProductCategoryId(shell::Connection& connection, shell::Interaction& io,
                                            const QString& categoryId, const QString& productId,
                                            const std::function<void(const QString&)>& shown)
{
    const QString sql = association_sql::selectProductCategoryId(categoryId, productId);
    if (shown)
        shown(sql);
    shell::Query query(connection);
    return shell::firstValue(io, query, sql, u"-1"_s);
}

std::optional<bool> Check_MainCategory(CategoryReader& reader, const QString& productId, const QString& name)
{
    // Only level-0 rows are checked; a failed read passes on as no answer.
    const auto roots = reader.productRows(productId, 0);
    if (!roots)
        return std::nullopt;
    QString main;
    // The first row whose name is recognised as a main category decides; when none is, an empty
    // text is compared with name.
    for (const CategoryRow& row : *roots) {
        main = RecognisedMainCategory(row.name);
        if (!main.isEmpty())
            break;
    }
    return common::sameTextCI(main, name);
}

LiveAssociationData::LiveAssociationData(shell::Connection& connection, shell::Interaction& io)
    : m_connection(connection), m_io(io), m_catalogue(connection, io), m_categories(connection, io)
{
}

std::optional<QStringList> LiveAssociationData::productIds()
{
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, association_sql::selectProductIds()))
        return std::nullopt;
    QStringList ids;
    while (query.next())
        ids.append(query.text(0));
    return ids;
}

void LiveAssociationData::noteAssignment(const QString& productId, const QString& categoryId, bool assigned)
{
    // Notes are kept per product and category; a later note for the same pair replaces the earlier
    // one.
    m_noted[productId].insert(categoryId, assigned);
}

std::optional<bool> LiveAssociationData::isAssigned(const QString& productId, const QString& categoryId)
{
    // A noted answer wins and needs no query.
    if (const auto noted = m_noted.constFind(productId); noted != m_noted.constEnd()) {
        if (const auto it = noted->constFind(categoryId); it != noted->constEnd())
            return *it;
    }
    const std::optional<QString> row =
        GetProductCategoryId(m_connection, m_io, categoryId, productId, [this](const QString& sql) { show(sql); });
    if (!row)
        return std::nullopt;
    return *row != u"-1"_s;
}

std::optional<bool> LiveAssociationData::hasImpliedCategory(const QString& implicatedId, const QString& productId)
{
    shell::Query query(m_connection);
    // Collects the categories listed as children for implicatedId; any of them on the product
    // makes the implied category apply.
    if (!shell::RunQuery(m_io, query, association_sql::selectImplicationChildren(implicatedId)))
        return std::nullopt;
    QSet<QString> triggers;
    while (query.next())
        triggers.insert(query.text(0));
    if (!shell::RunQuery(m_io, query, association_sql::selectProductCategoryIds(productId)))
        return std::nullopt;
    const QHash<QString, bool> noted = m_noted.value(productId);
    while (query.next()) {
        const QString category = query.text(0);
        // A stored assignment counts unless the run noted it as removed; an unnoted category
        // defaults to true.
        if (triggers.contains(category) && noted.value(category, true))
            return true;
    }
    // Assignments noted as added during the run count too, even without a stored row.
    for (auto it = noted.constBegin(); it != noted.constEnd(); ++it) {
        if (it.value() && triggers.contains(it.key()))
            return true;
    }
    return false;
}

// The category reader of the loaded data: main categories from the assignments as
// the run leaves them.
class LoadedAssociationData::Categories final : public CategoryReader {
public:
    explicit Categories(LoadedAssociationData& data) : m_data(data), m_live(data.m_connection, data.m_io) {}

    shell::Interaction& interaction() override { return m_data.m_io; }
    std::optional<QList<CategoryRow>> allRows(Table table) override
    {
        // Laptop rows come from the loaded copy; other tables are read live.
        return table == Table::Laptop ? std::optional(m_data.m_rows) : m_live.allRows(table);
    }
    std::optional<CategoryRow> row(qint64 id) override
    {
        const auto it = m_data.m_rowIndex.constFind(id);
        if (it == m_data.m_rowIndex.constEnd())
            return std::nullopt;
        return m_data.m_rows.at(*it);
    }
    std::optional<QList<CategoryRow>> productRows(const QString& productId, int level, bool descending) override
    {
        // A product id that is not a whole number falls back to the live reader.
        const std::optional<qint64> id = common::strictToInt64(productId);
        if (!id)
            return m_live.productRows(productId, level, descending);
        QList<CategoryRow> result;
        // Built from the in-memory assignments, so notes made during the run show here; ids
        // without a loaded row are skipped.
        for (qint64 categoryId : m_data.m_assigned.value(*id)) {
            const std::optional<CategoryRow> found = row(categoryId);
            if (found && found->level == level)
                result.append(*found);
        }
        // A stable sort by id, so equal ids keep their assignment order.
        std::stable_sort(result.begin(), result.end(), [descending](const CategoryRow& a, const CategoryRow& b) {
            return descending ? a.id > b.id : a.id < b.id;
        });
        return result;
    }

private:
    LoadedAssociationData& m_data;
    LiveCategoryReader m_live;
};

LoadedAssociationData::LoadedAssociationData(shell::Connection& connection, shell::Interaction& io)
    : m_connection(connection), m_io(io), m_catalogue(connection, io), m_categories(std::make_unique<Categories>(*this))
{
}

LoadedAssociationData::~LoadedAssociationData() = default;

CategoryReader& LoadedAssociationData::categoryReader()
{
    return *m_categories;
}

bool LoadedAssociationData::load()
{
    // The columns the rules, the price and the SKU read: a run over a big catalogue keeps
    // only these (another column would be read live).
    static const QStringList ruleColumns{u"id"_s, u"sorszam"_s, u"gyarto"_s, u"nagyraktar"_s, u"netto_darabar"_s,
                                         u"uj_netto_darabar"_s, u"kedvezmenyek"_s, u"tobbletnyeresegek"_s,
                                         u"kijelzo"_s, u"billentyuzet"_s, u"operacios_rendszer"_s, u"processzor"_s,
                                         u"grafikus_kartya"_s, u"tipusmegnevezes"_s, u"tipus"_s};
    // A failed step returns false at once and leaves the parts that come after it as they were.
    if (!m_catalogue.loadProducts(20000, ruleColumns) || !m_catalogue.loadPricing())
        return false;
    LiveCategoryReader live(m_connection, m_io);
    const std::optional<QList<CategoryRow>> rows = live.allRows(Table::Laptop);
    if (!rows)
        return false;
    m_rows = *rows;
    m_rowIndex.clear();
    // Maps each category id to its position in m_rows; for a repeated id the last position wins.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rowIndex.insert(m_rows.at(i).id, i);

    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, category_sql::selectAllAssignments()))
        return false;
    m_assigned.clear();
    while (query.next())
        m_assigned[query.value(0).toLongLong()].append(query.value(1).toLongLong());

    if (!shell::RunQuery(m_io, query, association_sql::selectAllImplications()))
        return false;
    m_triggers.clear();
    while (query.next())
        m_triggers[query.value(0).toLongLong()].insert(query.value(1).toLongLong());

    if (!shell::RunQuery(m_io, query, association_sql::selectMarkedProducts()))
        return false;
    m_marked.clear();
    while (query.next())
        m_marked.insert(query.text(0));

    if (!shell::RunQuery(m_io, query, association_sql::selectProductIds()))
        return false;
    m_productIds.clear();
    // The size is used only to reserve, and only when it is positive.
    if (query.size() > 0)
        m_productIds.reserve(query.size());
    while (query.next())
        m_productIds.append(query.text(0));
    return true;
}

std::optional<bool> LoadedAssociationData::isAssigned(const QString& productId, const QString& categoryId)
{
    const std::optional<qint64> product = common::strictToInt64(productId);
    const std::optional<qint64> category = common::strictToInt64(categoryId);
    // Ids that are not whole numbers answer false rather than no answer.
    if (!product || !category)
        return false;
    return m_assigned.value(*product).contains(*category);
}

std::optional<bool> LoadedAssociationData::hasImpliedCategory(const QString& implicatedId, const QString& productId)
{
    const std::optional<qint64> product = common::strictToInt64(productId);
    const std::optional<qint64> implicated = common::strictToInt64(implicatedId);
    if (!product || !implicated)
        return false;
    const QSet<qint64> triggers = m_triggers.value(*implicated);
    const QList<qint64> assigned = m_assigned.value(*product);
    // True when any category assigned to the product is among the implied category's triggers.
    return std::any_of(assigned.begin(), assigned.end(), [&](qint64 id) { return triggers.contains(id); });
}

void LoadedAssociationData::noteAssignment(const QString& productId, const QString& categoryId, bool assigned)
{
    const std::optional<qint64> product = common::strictToInt64(productId);
    const std::optional<qint64> category = common::strictToInt64(categoryId);
    if (!product || !category)
        return;
    // operator[] creates an empty list for an unknown product, also when removing.
    QList<qint64>& list = m_assigned[*product];
    if (assigned) {
        // Adding an assignment that is already present leaves the list unchanged.
        if (!list.contains(*category))
            list.append(*category);
    } else {
        list.removeAll(*category); // the DELETE takes every such row
    }
}

} // namespace categories
