#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The category FIX: makes every product's theme-category assignments (and the
// matching sub-category) agree with its components and price, and puts every
// product it changes on the A marker list.
namespace categories {

class AssociationData;

// The rows of the progress window, in order; the last one counts the products whose
// records could not be read (they are left as they are).
enum AssociationRow {
    TotalRow = 0,
    ProcessedRow,
    OkRow,
    BadRow,
    FixedRow,
    AddedToARow,
    AddedRow,
    DeletedRow,
    CurrentProductRow,
    UnreadableRow,
};
const QStringList& associationRowCaptions();

struct AssociationCounters {
    int total = 0;
    int processed = 0;
    int ok = 0;
    int bad = 0;
    int fixed = 0;
    int addedToA = 0;
    int added = 0;
    int deleted = 0;
    int unreadable = 0;
    QString currentProduct; // the last product's SKU
};

// The value of a row for these counters.
QString associationRowValue(const AssociationCounters& counters, int row);

// Where a theme run shows its progress: the progress window, the command line, tests.
class AssociationObserver {
public:
    virtual ~AssociationObserver() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setStatus(const QString& status) = 0;
    virtual void setGauge(int percent) = 0;
    virtual void setValue(int row, const QString& value) = 0;
    virtual void setQuery(const QString& sql) = 0;
    // An assignment the run adds or removes (theme or sub-category); in a dry run,
    // one it would add or remove.
    virtual void changed(const QString& productId, const QString& categoryId, bool added) = 0;
};

// Shows nothing.
class QuietObserver final : public AssociationObserver {
public:
    void setCaption(const QString&) override {}
    void setStatus(const QString&) override {}
    void setGauge(int) override {}
    void setValue(int, const QString&) override {}
    void setQuery(const QString&) override {}
    void changed(const QString&, const QString&, bool) override {}
};

// The run's observers: the first shows the pass over the products and then tells the
// first theme; each further theme is told to one of its own, in theme order.
using ObserverFactory = std::function<std::unique_ptr<AssociationObserver>()>;

struct AssociationOptions {
    bool dryRun = false; // decide and report, write nothing (no assignment, no A marker)
    // Asked before each product's changes are committed; false stops the run with
    // nothing of that product written (the catalogue lock was lost).
    std::function<bool()> mayCommit;
};

struct ThemeOutcome {
    int theme = 0;
    bool ran = false; // false when the theme's category was not found
    AssociationCounters counters;
};

struct AssociationOutcome {
    bool connected = false;
    QString refused; // another command holds the catalogue: why nothing ran (told already)
    bool stopped = false; // the catalogue lock was lost during the run (reported)
    QList<ThemeOutcome> themes;
    QStringList problems; // "<id>: why its record could not be read"
    // Sub-categories a product gaining its theme should have had but that do not exist,
    // with the number of such products.
    QMap<QString, int> missingCategories;
};

// FIXASSOC_Main: asks first when ask; with single only productId, otherwise every
// product. Runs on a connection of its own.
AssociationOutcome FIXASSOC_Main(int theme, bool ask, bool single, const QString& productId,
                                 shell::Connection& mainConnection, shell::Interaction& io,
                                 const ObserverFactory& observers, const AssociationOptions& options = {});

// Several themes in turn without asking: for the given products, or for every product
// when productIds is empty (everything is then read once and decided from memory).
// A run that writes holds the catalogue lock; while another command holds it nothing
// runs and the user is told which command it is. Each product's changes and its A
// marker are committed together.
AssociationOutcome fixAssociations(const QList<int>& themes, const QStringList& productIds,
                                   shell::Connection& mainConnection, shell::Interaction& io,
                                   const ObserverFactory& observers, const AssociationOptions& options = {});

// The menu commands' "FIX ALL": asks, then every theme for every product, or for one.
AssociationOutcome fixAllForAllProducts(shell::Connection& mainConnection, shell::Interaction& io,
                                        const ObserverFactory& observers);
AssociationOutcome fixAllForProduct(const QString& productId, shell::Connection& mainConnection,
                                    shell::Interaction& io, const ObserverFactory& observers);

// Every theme number, 0 to 14.
QList<int> allAssociationThemes();

} // namespace categories
