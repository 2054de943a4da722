#pragma once

#include <memory>

#include "managers/blogs.h"
#include "managers/custom_fields.h"

// Which blog posts and custom fields one product carries (product_blogs and
// product_custom_fields): the record window's "Blogs" and "Custom Fields" buttons.
namespace managers {

class ProductAssignments {
public:
    enum class Kind { Blogs, CustomFields };

    ProductAssignments(shell::Connection* connection, shell::Interaction& io, Kind kind, QString productId);

    Kind kind() const { return m_kind; }
    QString caption() const;
    // The sites the definitions are listed for ("ALL" only for blogs).
    QStringList sites() const;
    void setSite(const QString& site);

    // The product's rows, and the definitions of the chosen site to pick from.
    RecordList& assigned() { return m_assigned; }
    RecordList& available() { return *m_available; }
    bool refresh();

    // Gives the product each definition of the rows that it does not carry yet; the
    // number added, nullopt (told) without a row.
    std::optional<int> assign(const QList<int>& rows);
    // Takes the current assigned row away.
    bool removeCurrent();

private:
    bool carries(const QString& definitionId, const QString& name, const QString& site);

    Kind m_kind;
    shell::Connection* m_connection;
    QString m_productId;
    shell::Interaction& m_io;
    RecordList m_assigned;
    std::unique_ptr<RecordList> m_available;
    CustomFieldsManager* m_fields = nullptr;
    BlogsManager* m_blogs = nullptr;
};

} // namespace managers
