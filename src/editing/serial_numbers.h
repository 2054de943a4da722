#pragma once

#include <optional>

#include <QString>

namespace shell {
class Connection;
class Interaction;
class Query;
} // namespace shell

// Allocation of the shop serial number `sorszam` of a new product.
namespace editing {

// The next free serial: one above the newest serial without "AKC" (any case),
// stepping over numbers already taken; "0000" for an empty table. Runs on a working
// connection of its own.
//  - "" without a connection (the window shows an empty serial; the save asks again);
//  - nullopt when no number may be handed out: a statement failed, or the start value
//    is no whole number. The reason has been shown; the asking command ends there.
// When the ten newest serials all contain "AKC", the newest whole-number serial of the
// table is the start value.
std::optional<QString> GetNextSorszam(const shell::Connection& mainConnection, shell::Interaction& io);

// True when no product carries the serial (exact text). A failed check is reported
// and answers false, with *failed set: an unknown serial must not pass as free.
bool SorszamAvailable(const QString& serial, shell::Query& query, shell::Interaction& io,
                      bool* failed = nullptr);

} // namespace editing
