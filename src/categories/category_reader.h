#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// Where the category operations read the trees and a product's assignments from.
// The live reader runs a statement per question; a run that asks thousands of
// questions (an export, the association rules) loads everything once with the
// cached reader and gets the same answers from memory.
namespace categories {

enum class Table { Laptop, Stuff }; // categories, stuff_categories

QString tableName(Table table);

struct CategoryRow {
    qint64 id = -1;
    QString name;
    int level = 0;
    qint64 parentId = -1;
};

class CategoryReader {
public:
    virtual ~CategoryReader() = default;

    // Where failed statements are reported.
    virtual shell::Interaction& interaction() = 0;
    // Every row of the table by cat_id ascending; nullopt when the statement failed
    // (reported).
    virtual std::optional<QList<CategoryRow>> allRows(Table table) = 0;
    // A row of `categories` by its key; nullopt when there is none or the statement
    // failed (reported).
    virtual std::optional<CategoryRow> row(qint64 id) = 0;
    // The product's laptop categories (type '0') of one level, by cat_id; nullopt
    // when the statement failed (reported).
    virtual std::optional<QList<CategoryRow>> productRows(const QString& productId, int level,
                                                         bool descending = false) = 0;
    // The ids of the product's laptop categories, oldest assignment first, where they
    // are at hand without a statement (loaded); nullopt otherwise.
    virtual std::optional<QList<qint64>> loadedCategoryIds(const QString& productId)
    {
        Q_UNUSED(productId);
        return std::nullopt;
    }
    // As model::CatalogueReader's: the assignments of a window of products at a time.
    virtual qsizetype productWindow() const { return 0; }
    virtual bool loadProductWindow(const QStringList& ids)
    {
        Q_UNUSED(ids);
        return true;
    }
};

class LiveCategoryReader final : public CategoryReader {
public:
    LiveCategoryReader(shell::Connection& connection, shell::Interaction& io);

    shell::Interaction& interaction() override { return m_io; }
    std::optional<QList<CategoryRow>> allRows(Table table) override;
    std::optional<CategoryRow> row(qint64 id) override;
    std::optional<QList<CategoryRow>> productRows(const QString& productId, int level,
                                                 bool descending = false) override;

private:
    std::optional<QList<CategoryRow>> rows(const QString& sql);

    shell::Connection& m_connection;
    shell::Interaction& m_io;
};

// Reads the laptop categories and every laptop assignment once, in two statements.
// Until load() succeeds it answers live, so a failed load costs speed, not answers.
class CachedCategoryReader final : public CategoryReader {
public:
    CachedCategoryReader(shell::Connection& connection, shell::Interaction& io);
    // A copy for a helper thread: it shares what was loaded and answers from it only;
    // anything else raises shell::NeedsOwnThread instead of being read live.
    CachedCategoryReader(const CachedCategoryReader& loaded, shell::Interaction& io);

    // The assignments are read a window of products at a time (see
    // model::CachingCatalogueReader::holdProductsInWindows): asked before load().
    void holdAssignmentsInWindows(qsizetype window) { m_windowSize = window; }
    // False when a statement failed (reported).
    bool load();
    qsizetype productWindow() const override { return m_windowSize; }
    bool loadProductWindow(const QStringList& ids) override;

    shell::Interaction& interaction() override { return m_io; }
    std::optional<QList<CategoryRow>> allRows(Table table) override;
    std::optional<CategoryRow> row(qint64 id) override;
    std::optional<QList<CategoryRow>> productRows(const QString& productId, int level,
                                                 bool descending = false) override;
    std::optional<QList<qint64>> loadedCategoryIds(const QString& productId) override;

private:
    // The live reader; a helper's copy has none (NeedsOwnThread).
    LiveCategoryReader& live();
    bool readAssignments(const QString& idsIn);
    // The product's key when its assignments are held (loaded, and in the window in hand).
    std::optional<qint64> heldId(const QString& productId) const;

    std::unique_ptr<LiveCategoryReader> m_live;
    shell::Connection* m_connection = nullptr;
    shell::Interaction& m_io;
    bool m_loaded = false;
    QList<CategoryRow> m_rows;              // by cat_id ascending
    QHash<qint64, qsizetype> m_rowIndex;    // cat_id -> position in m_rows
    QHash<qint64, QList<qint64>> m_assigned; // product id -> category ids, oldest assignment first
    qsizetype m_windowSize = 0;              // 0: every assignment held
    std::optional<QSet<qint64>> m_window;    // the products whose assignments are held
    std::optional<QList<CategoryRow>> m_stuffRows; // read on the first question, then kept
};

} // namespace categories
