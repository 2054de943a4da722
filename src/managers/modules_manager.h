#pragma once

#include <optional>

#include "managers/record_list.h"
#include "shell/site.h"

// The content modules of the sites (modules_hu, modules_sk, modules_cz): the rules behind
// the "Modules Manager" window and its editor.
namespace managers {

struct Module {
    QString key; // mod_id; empty for a new module
    QString position;
    QString title;
    bool titleVisible = true;
    QString content;
    QString productType = QStringLiteral("0");
    QString productId;
};

class ModulesManager : public RecordList {
public:
    static inline const QString all = QStringLiteral("ALL");
    static inline const QString editorDesign = QStringLiteral("Item Details [item] (site)");

    ModulesManager(shell::Connection* connection, shell::Interaction& io);

    // The site in lower case ("hu" at creation); an unknown code gives "hu".
    const QString& site() const { return m_site; }
    void setSite(const QString& code);
    // "ALL" or a product id; "ALL" or a position; the search text.
    void setFilter(const QString& product, const QString& position, const QString& search);
    const QString& product() const { return m_product; }
    // Opened for one product (the record window): DELETE ALL keeps to it.
    void lockToProduct(const QString& id);
    bool isLocked() const { return m_locked; }

    QString listingSql() const;
    bool refreshGrid() override;

    // The product box: "ALL", then the product ids newest first.
    QStringList productChoices();
    // The position box: "ALL", "bottom", "top", then the site's positions, last used first.
    QStringList positionChoices();
    // The editor's position box: the site's positions sorted, with the standard positions
    // on top when missing.
    QStringList editorPositions();
    static const QStringList& standardPositions();

    // The module NEW starts from; nullopt (told) when no product is chosen.
    std::optional<Module> newModule();
    std::optional<Module> editModule();
    QString editorCaptionFor(bool add) const;

    bool deleteCurrent() override;
    // Opened for a product (or with one chosen): that product's modules on this site;
    // otherwise every product's modules on this site, as the question says.
    bool deleteAll() override;

private:
    QString m_site = shell::Site::hu.code();
    QString m_product = all;
    QString m_position = all;
    QString m_search;
    bool m_locked = false;
};

// "Clean Code": no two blanks in a row.
QString cleanCode(const QString& content);
// The content as stored: the non-empty lines joined with nothing in between.
QString joinContentLines(const QString& content);

// The editor's Save: the site from the caption's "(…)", insert or update as the caption
// says, on a connection of its own. False when it failed (reported).
bool saveModule(shell::Connection& main, shell::Interaction& io, const QString& caption, const Module& module);

} // namespace managers
