// Times loading a large category tree and asking it many questions:
//   category_bench SERVER_CONF
// Fills an empty `categories` table with 5,000 categories and 10,000 products' laptop
// assignments first (use a database of its own; a filled table is timed as it is).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "categories/main_category.h"
#include "bench_support.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/sql_text.h"
#include "shell/startup.h"
#include "shell/terminal_interaction.h"

using namespace Qt::StringLiterals;

namespace {

// These are the sizes of the generated data and of each timed question loop; generate keeps adding
// categories until the id counter reaches categoryCount.
constexpr int categoryCount = 5000;
constexpr int productCount = 10000;
constexpr int questionCount = 10000;

// Executes one statement and, on failure, prints its first 200 characters with the server's error
// text, since the batched inserts can be very long.
bool run(shell::Query& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(sql.left(200)), qPrintable(query.errorText()));
    return false;
}

// Sends rows in batches of a few hundred values.
class Inserter {
public:
    Inserter(shell::Query& query, QString head) : m_query(query), m_head(std::move(head)) {}
    bool add(const QString& values)
    {
        m_values.append(values);
        // Buffers a row and sends the batch once it holds 500 rows, returning false only when that
        // send fails. With 1,230 rows, add sends two batches of 500 and flush sends the last 230.
        return m_values.size() < 500 || flush();
    }
    bool flush()
    {
        // With nothing buffered no statement is sent, so calling flush again does nothing.
        if (m_values.isEmpty())
            return true;
        const bool ok = run(m_query, m_head + m_values.join(u", "_s) + u';');
        m_values.clear();
        return ok;
    }

private:
    shell::Query& m_query;
    QString m_head;
    QStringList m_values;
};

// Four product types and sixteen themes at the top, "<maker> <type>" below each type,
// series below those; every product in a type, its maker, a series and two themes.
bool generate(shell::Connection& connection)
{
    shell::Query query(connection);
    const QStringList types{u"Laptop"_s, u"Tablet"_s, u"Minden egyben PC - AIO PC"_s, u"asztali"_s};
    QStringList makers;
    for (int i = 0; i < 30; ++i)
        makers.append(u"Maker%1"_s.arg(i));
    Inserter categories(query, u"INSERT INTO categories VALUES "_s);
    // Ids are assigned here rather than by the server, so parent ids are known before anything is
    // sent; the first row gets id 1.
    qint64 id = 0;
    // Columns in order are id, quoted name, level and parent id; a top-level row has parent -1.
    const auto row = [&](const QString& name, int level, qint64 parent) {
        return categories.add(u"(%1, %2, '%3', '%4')"_s.arg(++id).arg(shell::sqlQuote(name)).arg(level).arg(parent));
    };
    // The types take ids 1–4 in list order, which is why a maker row under type t names parent t +
    // 1.
    for (const QString& type : types)
        row(type, 0, -1);
    // The themes take ids 5–20, the range the assignments below draw from with 5 + bounded(16).
    for (int theme = 0; theme < 16; ++theme)
        row(u"Theme %1"_s.arg(theme), 0, -1);
    QList<qint64> makerIds;
    QList<int> makerType;
    // 30 makers under each of the 4 types give 120 rows with ids 21–140; makerIds and makerType
    // record each row's id and type at the same index.
    for (int t = 0; t < types.size(); ++t) {
        for (const QString& maker : makers) {
            row(maker + u' ' + types.at(t), 1, t + 1);
            makerIds.append(id);
            makerType.append(t);
        }
    }
    QList<std::pair<qint64, qsizetype>> series; // id, maker index
    // The loop continues until the id reaches categoryCount, which gives 5,000 − 140 = 4,860
    // series. Maker index i % 120 cycles over all maker rows, so each gets 40 or 41 series, and
    // maker % 30 picks the name: index 37 is Maker7 under Tablet.
    for (int i = 0; id < categoryCount; ++i) {
        const qsizetype maker = i % makerIds.size();
        row(makers.at(maker % makers.size()) + u" Series %1"_s.arg(i), 2, makerIds.at(maker));
        series.append({id, maker});
    }
    if (!categories.flush())
        return false;

    Inserter assignments(query, u"INSERT INTO product_categories VALUES "_s);
    // A fixed seed makes every generated database the same.
    QRandomGenerator random(42);
    for (int product = 1; product <= productCount; ++product) {
        // Drawing one series also fixes the product's maker row and its type.
        const auto [seriesId, maker] = series.at(random.bounded(int(series.size())));
        // Each product gets five rows: a theme, its type, its maker row, its series and a second
        // theme drawn on its own. That makes 50,000 rows in all.
        for (qint64 category : {qint64(5 + random.bounded(16)), qint64(makerType.at(maker) + 1),
                                makerIds.at(maker), seriesId, qint64(5 + random.bounded(16))})
            assignments.add(u"(NULL, '0', '%1', '%2')"_s.arg(product).arg(category));
    }
    return assignments.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    shell::Connection connection;
    if (const int failed = bench::connectToArgument(argc, argv, "category_bench SERVER_CONF", connection))
        return failed;
    shell::TerminalInteraction io;
    {
        shell::Query query(connection);
        if (!run(query, u"SELECT COUNT(*) FROM categories;"_s) || !query.next())
            return 2;
        // Only an empty table is filled; a filled one is timed as it is.
        if (query.value(0).toLongLong() == 0) {
            QElapsedTimer t;
            t.start();
            if (!generate(connection))
                return 2;
            std::printf("generated %d categories and %d products' assignments in %lld ms\n", categoryCount,
                        productCount, t.elapsed());
        }
    }

    QElapsedTimer total;
    total.start();
    QElapsedTimer t;
    t.start();
    // The reader loads the categories and assignments once, and the questions below are answered
    // from it.
    categories::CachedCategoryReader reader(connection, io);
    if (!reader.load())
        return 2;
    const qint64 readerMs = t.elapsed();
    categories::CategoryTree tree;
    t.restart();
    categories::LoadCategories(tree, categories::AllCategories, {}, reader);
    const qint64 loadMs = t.elapsed();

    QRandomGenerator random(7);
    t.restart();
    qsizetype pathChars = 0;
    for (int i = 0; i < questionCount; ++i)
        pathChars += categories::GetCategoryPath(tree, random.bounded(tree.count()), io).size();
    const qint64 pathMs = t.elapsed();

    t.restart();
    int withMain = 0;
    for (int i = 0; i < questionCount; ++i)
        withMain += !categories::GetMainCategory(reader, QString::number(1 + random.bounded(productCount))).isEmpty();
    const qint64 mainMs = t.elapsed();
    const qint64 totalMs = total.elapsed();

    std::printf("reading categories and assignments: %lld ms\n", readerMs);
    std::printf("LoadCategories (mode 0, %d nodes): %lld ms\n", tree.count(), loadMs);
    std::printf("%d GetCategoryPath: %lld ms (%lld characters)\n", questionCount, pathMs,
                static_cast<long long>(pathChars));
    std::printf("%d GetMainCategory from memory: %lld ms (%d with a main category)\n", questionCount, mainMs,
                withMain);
    std::printf("together: %lld ms\n", totalMs);

    // What the same questions cost live, and a product's tree from memory (exports).
    categories::LiveCategoryReader live(connection, io);
    t.restart();
    categories::CategoryTree liveTree;
    // This is the same full load through the live reader, to set against loadMs.
    categories::LoadCategories(liveTree, categories::AllCategories, {}, live);
    std::printf("LoadCategories live (mode 0): %lld ms\n", t.elapsed());
    t.restart();
    int differ = 0;
    // Counts the products 1–500 whose main category differs between the live reader and the
    // in-memory one.
    for (int i = 1; i <= 500; ++i)
        differ += categories::GetMainCategory(live, QString::number(i)) != categories::GetMainCategory(reader, QString::number(i));
    std::printf("500 GetMainCategory live: %lld ms; %d differ from memory\n", t.elapsed(), differ);
    t.restart();
    int nodes = 0;
    for (int i = 1; i <= productCount; ++i) {
        categories::CategoryTree productTree;
        // ProductCategories mode builds the tree of one product only, and the node counts are
        // summed over all 10,000 products.
        categories::LoadCategories(productTree, categories::ProductCategories, QString::number(i), reader);
        nodes += productTree.count();
    }
    std::printf("%d product trees (mode 1) from memory: %lld ms (%d nodes)\n", productCount, t.elapsed(), nodes);
    return 0;
}
