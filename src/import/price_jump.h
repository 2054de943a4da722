#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "import/supplier_refresh.h"

// The guard on a supplier list's price jumps: a change beyond a limit is shown, and its
// product is not written unless the user says so.
namespace import {

// The change from the stored net price to the listed one, in per cent of the stored
// one; nullopt when the stored price is no positive number (nothing to compare with).
std::optional<double> priceChangePercent(const QString& stored, const QString& listed);
// The change is beyond ±maxPercent. A product without a usable stored price is never a
// jump: its first price is set as usual.
bool isPriceJump(const QString& stored, const QString& listed, double maxPercent);
// "+334.4 % > ±30 %"
QString priceJumpText(const QString& stored, const QString& listed, double maxPercent);
// The limit as the user writes it: "30", "12.5", "30%"; nullopt when it is not a
// positive number.
std::optional<double> parseMaxChange(const QString& text);

// The report's closing lines about the products held back (none: no lines).
QStringList heldBackLines(const RefreshReport& report, const ApplyChoice& choice);

} // namespace import
