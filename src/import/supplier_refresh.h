#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "import/price_list.h"
#include "import/supplier_download.h"

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The supplier refresh: a supplier's price list compared with the catalogue, and the
// changes the user agrees to written in one go.
namespace import {

// What this deployment knows about the suppliers' lists; kept in the settings file
// beside the program (refreshSettingsPath).
struct RefreshSettings {
    QString atcAddress;                   // the price-list archive; empty: not configured
    PriceListColumns atcColumns;
    QString atcWarehouse = QStringLiteral("ATC"); // the products bought there: nagyraktar "ATC|..."
    QStringList problems;                 // entries that could not be used (defaults kept)
};

QString refreshSettingsPath(const QString& applicationPath);
RefreshSettings readRefreshSettings(const QString& path);

// Which of the list's changes a refresh writes (the REFRESH menu's two ticks).
struct ApplyChoice {
    bool prices = false;
    bool stock = false;
    // A price that moves by more than this (in per cent of the stored one) is a jump:
    // marked in the report, and its product is held back unless allowJumps.
    double maxChangePercent = 30.0;
    bool allowJumps = false;
};

struct MatchedProduct {
    QString id;
    QString productNumber;
    QString published;
    QString netPrice;       // uj_netto_darabar now
    QString warehouse;      // nagyraktar
    bool inStock = false;
    bool ofWarehouse = false; // bought from the list's supplier: only then may the list change it
    PriceListEntry entry;

    bool priceChanges() const;
    bool stockChanges() const;
    // The price change beyond the choice's limit (whether or not prices are chosen).
    bool priceJump(const ApplyChoice& choice) const;
    // Left as it is, price and stock, because its price would jump.
    bool heldBack(const ApplyChoice& choice) const;
    bool changes(const ApplyChoice& choice) const;
};

struct RefreshReport {
    QString supplier;
    QString source;
    PriceListColumns columns;
    QString warehouse;
    PriceList list;
    QList<MatchedProduct> matched;         // in list order
    QList<PriceListEntry> unmatched;       // product numbers no product has
    QList<std::pair<QString, QString>> missing; // the warehouse's products (id, product number) the list lacks
    // Maker and model of the products matched or missing, by id: numbers alone say
    // little to whoever reads the report.
    QHash<QString, QString> names;

    int changeCount(const ApplyChoice& choice) const;
};

// Matches the list with the catalogue read once (products and stock), in memory:
// product numbers compare ignoring case and surrounding blanks. nullopt when a read
// failed (reported).
std::optional<RefreshReport> buildRefreshReport(shell::Interaction& io, shell::Connection& connection,
                                                const PriceList& list, const QString& warehouse);

// The report as text: the lines and fields of the list that could not be used first,
// then one line per product, tab-separated, each list after its heading.
QStringList reportLines(const RefreshReport& report, const ApplyChoice& choice);

struct ApplyOutcome {
    bool ok = false;
    int products = 0;   // products changed (and marked A)
    QString refused;    // another long command holds the catalogue
};

// Writes the chosen changes of the warehouse's matched products in one transaction
// under the catalogue lock: net prices, stock through ChangeRaktaron; every changed
// product is marked A. All or nothing; a failure is reported.
ApplyOutcome applyRefresh(shell::Interaction& io, shell::Connection& connection, const RefreshReport& report,
                          const ApplyChoice& choice);

// Reads a price list file (CSV) with these columns; nullopt when it cannot be read (told).
std::optional<PriceList> readPriceListFile(shell::Interaction& io, const QString& path, const PriceListColumns& columns);

// One run of the REFRESH menu.
struct RefreshRun {
    RefreshSettings settings;
    QString settingsPath;  // named when the address is missing
    QString workDirectory; // where the archive is downloaded and unpacked
    ApplyChoice choice;
    DownloadOptions download;
    // Shows the report; true when the user wants the chosen changes written.
    std::function<bool(const RefreshReport&)> review;
};

// The suppliers' procedures. Only ATC has a price list to read; the others do nothing.
void REFRESH_AGEM(shell::Interaction& io, shell::Connection& connection, const RefreshRun& run);
bool REFRESH_ATC(shell::Interaction& io, shell::Connection& connection, const RefreshRun& run);
void REFRESH_eDSystem(shell::Interaction& io, shell::Connection& connection, const RefreshRun& run);
void REFRESH_Asbis(shell::Interaction& io, shell::Connection& connection, const RefreshRun& run);

struct SupplierChoice {
    bool agem = false;
    bool atc = false;
    bool edSystem = false;
    bool asbis = false;
};

// "REFRESH - All": asks, then runs every chosen supplier's procedure in order on a
// connection of the refresh's own.
void refreshAll(shell::Interaction& io, const shell::Connection& mainConnection, const SupplierChoice& suppliers,
                const RefreshRun& run);

// The report's name for a list unpacked from an archive: the archive and the member used
// (the last CSV member), with the others when there were several.
QString unpackedSourceText(const QString& archive, const QString& memberPath, const QStringList& extracted);

// Texts the user sees.
QString cannotDownloadText(const QString& address);
// A list in which no line could be used: nothing is compared.
QString noUsableLineText(const QString& source, const PriceList& list);
QString notConfiguredText(const QString& settingsPath);

} // namespace import
