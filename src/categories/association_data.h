#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "categories/category_reader.h"
#include "model/caching_catalogue_reader.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// What the theme-category rules read: product rows, prices, main categories, a
// product's assignments and the implications. The live source asks the server each
// time; the loaded one reads everything a run over all products needs in a few
// statements, keeps its picture of the assignments up to date with what the run
// writes, and answers from memory.
namespace categories {

class AssociationData {
public:
    virtual ~AssociationData() = default;

    virtual shell::Interaction& interaction() = 0;
    virtual model::CatalogueReader& catalogue() = 0;
    virtual CategoryReader& categoryReader() = 0;

    // Every laptop id, newest first; nullopt when the statement failed (reported).
    virtual std::optional<QStringList> productIds() = 0;
    // The product has a laptop (type '0') assignment to the category; nullopt on failure.
    virtual std::optional<bool> isAssigned(const QString& productId, const QString& categoryId) = 0;
    // One of the product's laptop categories is a trigger of the implicated category.
    virtual std::optional<bool> hasImpliedCategory(const QString& implicatedId, const QString& productId) = 0;
    // The run wrote (or, in a dry run, would have written) this assignment change.
    virtual void noteAssignment(const QString& productId, const QString& categoryId, bool assigned) = 0;
    // The product is known to carry an A marker already (so marking it needs no statement).
    virtual bool knownMarked(const QString& productId) const = 0;
    virtual void noteMarked(const QString& productId) = 0;

    // Told every statement that is about to run, for the "Running Query:" label.
    void setStatementShown(std::function<void(const QString&)> shown) { m_shown = std::move(shown); }

protected:
    void show(const QString& sql)
    {
        if (m_shown)
            m_shown(sql);
    }

private:
    std::function<void(const QString&)> m_shown;
};

// GetCategoryId: the category's id as text, "-1" when there is none; nullopt when the
// statement failed (reported). Always asked of the server, which compares names by
// its own collation.
std::optional<QString> GetCategoryId(shell::Connection& connection, shell::Interaction& io, const QString& name,
                                     const std::function<void(const QString&)>& shown = {});

// GetProductCategoryId: the product's laptop (type '0') row for the category, "-1" when
// there is none; nullopt when the statement failed (reported).
std::optional<QString> GetProductCategoryId(shell::Connection& connection, shell::Interaction& io,
                                            const QString& categoryId, const QString& productId,
                                            const std::function<void(const QString&)>& shown = {});
// The product's main category is name (ignoring case); nullopt when its categories
// could not be read (reported).
std::optional<bool> Check_MainCategory(CategoryReader& reader, const QString& productId, const QString& name);

class LiveAssociationData final : public AssociationData {
public:
    LiveAssociationData(shell::Connection& connection, shell::Interaction& io);

    shell::Interaction& interaction() override { return m_io; }
    model::CatalogueReader& catalogue() override { return m_catalogue; }
    CategoryReader& categoryReader() override { return m_categories; }
    std::optional<QStringList> productIds() override;
    std::optional<bool> isAssigned(const QString& productId, const QString& categoryId) override;
    std::optional<bool> hasImpliedCategory(const QString& implicatedId, const QString& productId) override;
    // Noted changes answer before the server does: a run decides a product's later
    // themes on what it has decided for its earlier ones, before writing them.
    void noteAssignment(const QString& productId, const QString& categoryId, bool assigned) override;
    bool knownMarked(const QString&) const override { return false; }
    void noteMarked(const QString&) override {}

private:
    shell::Connection& m_connection;
    shell::Interaction& m_io;
    model::LiveCatalogueReader m_catalogue;
    LiveCategoryReader m_categories;
    QHash<QString, QHash<QString, bool>> m_noted; // product -> category -> assigned
};

class LoadedAssociationData final : public AssociationData {
public:
    LoadedAssociationData(shell::Connection& connection, shell::Interaction& io);
    ~LoadedAssociationData() override;

    // Products, prices, categories, laptop assignments, implications, A markers and the
    // product list, one statement each. False when one failed (reported): do not use it then.
    bool load();

    shell::Interaction& interaction() override { return m_io; }
    model::CatalogueReader& catalogue() override { return m_catalogue; }
    CategoryReader& categoryReader() override;
    std::optional<QStringList> productIds() override { return m_productIds; }
    std::optional<bool> isAssigned(const QString& productId, const QString& categoryId) override;
    std::optional<bool> hasImpliedCategory(const QString& implicatedId, const QString& productId) override;
    void noteAssignment(const QString& productId, const QString& categoryId, bool assigned) override;
    bool knownMarked(const QString& productId) const override { return m_marked.contains(productId); }
    void noteMarked(const QString& productId) override { m_marked.insert(productId); }

    // Answers the category questions (main category) from the loaded rows.
    class Categories;

private:
    shell::Connection& m_connection;
    shell::Interaction& m_io;
    model::CachingCatalogueReader m_catalogue;
    std::unique_ptr<Categories> m_categories;
    QStringList m_productIds;
    QList<CategoryRow> m_rows;                  // by cat_id ascending
    QHash<qint64, qsizetype> m_rowIndex;        // cat_id -> position in m_rows
    QHash<qint64, QList<qint64>> m_assigned;    // product -> laptop categories, as assigned
    QHash<qint64, QSet<qint64>> m_triggers;     // implicated category -> trigger categories
    QSet<QString> m_marked;                     // products with an A marker
};

} // namespace categories
