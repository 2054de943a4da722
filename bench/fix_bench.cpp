// Times the category FIX ALL over a large catalogue:
//   fix_bench SERVER_CONF [PRODUCTS]
// Loads the demo catalogue into an empty database first (its theme categories and
// implications), tops it up with generated laptops to PRODUCTS (10,000), removes every
// theme assignment, then runs FIX ALL twice: the first run puts the themes back, the
// second finds nothing to change. Prints the time and the statements of each run.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "categories/association_rules.h"
#include "categories/theme_association.h"
#include "model/demo_catalogue.h"
#include "model/sql_script.h"
#include "bench_support.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/sql_text.h"
#include "shell/startup.h"
#include "shell/terminal_interaction.h"

using namespace Qt::StringLiterals;

namespace {

// Runs one statement and prints its first 200 characters with the server's error when it fails.
bool run(shell::Query& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(sql.left(200)), qPrintable(query.errorText()));
    return false;
}

qint64 number(shell::Connection& connection, const QString& sql)
{
    shell::Query query(connection);
    // Returns the first column of the first row as a number, or -1 when the statement fails or
    // returns no row; callers can tell -1 apart from a count of 0.
    return run(query, sql) && query.next() ? query.value(0).toLongLong() : -1;
}

// Statements the server has been sent, by kind (all sessions: use a server of its own).
struct Statements {
    qint64 all = 0, selects = 0, inserts = 0, deletes = 0;
};

// Every field stays 0 when the SHOW fails, and a variable missing from the result leaves its own
// field at 0.
Statements statements(shell::Connection& connection)
{
    Statements s;
    shell::Query query(connection);
    if (!run(query, u"SHOW GLOBAL STATUS WHERE Variable_name IN ('Questions', 'Com_select', 'Com_insert', "
                     u"'Com_delete');"_s))
        return s;
    // Each result row is a name and a value. Rows are matched by name, so their order does not
    // matter.
    while (query.next()) {
        const QString name = query.text(0);
        const qint64 value = query.value(1).toLongLong();
        if (name == u"Questions"_s)
            s.all = value;
        else if (name == u"Com_select"_s)
            s.selects = value;
        else if (name == u"Com_insert"_s)
            s.inserts = value;
        else if (name == u"Com_delete"_s)
            s.deletes = value;
    }
    return s;
}

// Shows nothing and only counts changed calls into a counter owned by the caller, which must
// outlive every observer.
class QuietObserver : public categories::AssociationObserver {
public:
    explicit QuietObserver(int& changes) : m_changes(changes) {}
    void setCaption(const QString&) override {}
    void setStatus(const QString&) override {}
    void setGauge(int) override {}
    void setValue(int, const QString&) override {}
    void setQuery(const QString&) override {}
    void changed(const QString&, const QString&, bool) override { ++m_changes; }

private:
    int& m_changes;
};

// Times one fixAssociations pass over every association theme and prints the time, the statement
// counts taken from the global counters around it, and the totals of fixed products and changed
// assignments.
void timedRun(const char* what, shell::Connection& connection, shell::Interaction& io, const QStringList& ids)
{
    int changes = 0;
    const Statements before = statements(connection);
    QElapsedTimer t;
    t.start();
    const categories::AssociationOutcome outcome = categories::fixAssociations(
        categories::allAssociationThemes(), ids, connection, io,
        [&changes] { return std::make_unique<QuietObserver>(changes); });
    const qint64 ms = t.elapsed();
    const Statements after = statements(connection);
    int fixed = 0;
    // The fixed counts of all themes are summed, so a product fixed under two themes counts twice.
    for (const categories::ThemeOutcome& theme : outcome.themes)
        fixed += theme.counters.fixed;
    // The SHOW of `before` is counted in `after`.
    std::printf("%s: %lld ms, %lld statements (%lld SELECT, %lld INSERT, %lld DELETE); "
                "%d products fixed, %d assignments changed\n",
                what, ms, after.all - before.all - 1, after.selects - before.selects,
                after.inserts - before.inserts, after.deletes - before.deletes, fixed, changes);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    shell::Connection connection;
    if (const int failed = bench::connectToArgument(argc, argv, "fix_bench SERVER_CONF [PRODUCTS]", connection))
        return failed;
    // toInt gives 0 for text that is not a number, and then no products are generated.
    const int products = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    shell::TerminalInteraction io;

    // The demo catalogue is loaded only into a database with no categories; otherwise the database
    // is used as it is.
    if (number(connection, u"SELECT COUNT(*) FROM categories;"_s) == 0) {
        QString error;
        if (!model::runSqlFile(connection, QStringLiteral(VARNOKA_SOURCE_DIR "/db/demo/demo.sql"), &error)) {
            std::fprintf(stderr, "loading the demo catalogue failed: %s\n", qPrintable(error));
            return 2;
        }
    }
    // Only the shortfall is generated: with 2,000 products present and PRODUCTS at 10,000, 8,000
    // are added. With more present, none are added.
    const qint64 present = number(connection, u"SELECT COUNT(*) FROM laptop_adatbazis;"_s);
    if (present < products) {
        QElapsedTimer t;
        t.start();
        QString error;
        if (!model::generateDemoCatalogue(connection, int(products - present), nullptr, &error)) {
            std::fprintf(stderr, "generating products failed: %s\n", qPrintable(error));
            return 2;
        }
        std::printf("generated %lld products in %lld ms\n", products - present, t.elapsed());
    }

    QStringList themes;
    // These are the names of the themes whose assignments are removed; only level-0 categories
    // with these names match below.
    for (const categories::AssociationTheme& theme : categories::associationThemes())
        themes.append(theme.categoryName);
    shell::Query query(connection);
    // The themes and the per-maker and per-size categories below them.
    const QString themeIds = u"SELECT cat_id FROM categories WHERE cat_category_level='0' AND cat_category_name IN ("_s
        + shell::sqlQuoteList(themes) + u")"_s;
    // Removes assignments to the theme categories and to their direct children; assignments to
    // deeper descendants are kept.
    if (!run(query, u"DELETE FROM product_categories WHERE prod_cat_category_id IN ("_s + themeIds
                        + u") OR prod_cat_category_id IN (SELECT cat_id FROM categories WHERE cat_category_parent_id IN ("_s
                        + themeIds + u"));"_s)
        || !run(query, u"DELETE FROM a_betu;"_s))
        return 2;
    std::printf("%lld products, %lld assignments, theme and theme sub-category assignments removed\n",
                number(connection, u"SELECT COUNT(*) FROM laptop_adatbazis;"_s),
                number(connection, u"SELECT COUNT(*) FROM product_categories;"_s));

    // The order matters: the second run works on the state the first run left.
    timedRun("FIX ALL, themes missing", connection, io, {});
    timedRun("FIX ALL, nothing to change", connection, io, {});
    std::printf("A markers: %lld\n", number(connection, u"SELECT COUNT(*) FROM a_betu;"_s));

    // The same rules on live statements, product by product, for a sample.
    QStringList sample;
    shell::Query ids(connection);
    // The sample is the 200 highest ids. If the query fails, the sample stays empty.
    if (run(ids, u"SELECT id FROM laptop_adatbazis ORDER BY id DESC LIMIT 200;"_s)) {
        while (ids.next())
            sample.append(ids.text(0));
    }
    // This run passes the sample ids instead of the empty list given to the two runs above.
    timedRun("FIX ALL live, 200 products, nothing to change", connection, io, sample);
    return 0;
}
