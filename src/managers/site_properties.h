#pragma once

#include <optional>

#include "managers/record_list.h"

// The site-specific properties of one product (extra_jellemzo): the rules behind the
// "Assign Extra SiteSpecific Property" window and its editor.
namespace managers {

struct SiteProperty {
    QString key;       // ex_id; empty for a new row
    QString site;      // as the editor's box shows it (upper case)
    QString text;
    QString productId;
};

class SitePropertiesManager : public RecordList {
public:
    static inline const QString allSites = QStringLiteral("ALL");
    static inline const QString editorDesign = QStringLiteral("Record Details [item]");

    SitePropertiesManager(shell::Connection* connection, shell::Interaction& io);

    void setProductId(const QString& id) { m_productId = id; }
    const QString& productId() const { return m_productId; }
    // "ALL" or a site as the filter box shows it.
    void setSiteFilter(const QString& site) { m_siteFilter = site; }
    QString listingSql() const;
    // Lists the product's rows; nothing before a product id is set.
    bool refreshGrid() override;

    // The filter box: the stored sites upper-cased and sorted, with "ALL", "HU", "SK"
    // and "CZ" on top when missing.
    QStringList filterSites();
    // The editor's site box: the same without "ALL".
    QStringList editorSites();

    SiteProperty newProperty() const;
    // The current row for EDIT, after the guards.
    std::optional<SiteProperty> editProperty();
    bool deleteCurrent() override;
    // Asks first; deletes the product's rows of product type 0.
    bool deleteAll() override;

private:
    QString m_productId;
    QString m_siteFilter = allSites;
};

// The editor's Save: inserts when the caption says "add", else updates, with the site
// in lower case, on a connection of its own. False when it failed (reported).
bool saveSiteProperty(shell::Connection& main, shell::Interaction& io, const QString& caption,
                      const SiteProperty& property);

// The editor's counter.
QString charactersEntered(const QString& text);

// Runs one statement on a connection of its own made from main; a failure (also of the
// connection: noConnection, when given, is told) is reported and gives false.
bool runOnOwnConnection(shell::Connection& main, shell::Interaction& io, const QString& sql,
                        const QString& noConnection = {});

} // namespace managers
