#pragma once

#include <array>
#include <string_view>

#include "build_config.h"

// Values of this deployment that are not kept in server.conf.
namespace shell::deployment {

// The shop's own database servers; any other server is reached as a remote one.
inline constexpr std::array<std::string_view, 2> inHouseServers{
    VARNOKA_INHOUSE_SERVER_1, VARNOKA_INHOUSE_SERVER_2};

// A server on this machine is never remote either.
inline constexpr std::array<std::string_view, 3> localServers{"127.0.0.1", "localhost", "::1"};

// The three shops' web domains (without the "www." host label), by language code.
inline constexpr std::string_view siteDomainHu = "meridant.hu";
inline constexpr std::string_view siteDomainSk = "solvaris.sk";
inline constexpr std::string_view siteDomainCz = "tarvenik.cz";

// Supplier names of the German online retailers we buy from (their .de domains):
// a supplier whose name contains one of them is a German supplier.
inline constexpr std::array<std::string_view, 4> germanSupplierKeys{
    "notebooksbilliger.de", "cyberport.de", "alternate.de", "mindfactory.de"};

// The local server that receives the offline copy of a remote database before a
// long export.
inline constexpr std::string_view offlineCopyServer = "127.0.0.1";
inline constexpr int offlineCopyPort = 3306;
inline constexpr std::string_view offlineCopyUser = "QUASTE";
inline constexpr std::string_view offlineCopyPassword = "velkoro";
inline constexpr std::string_view offlineCopyDatabase = "restored_db";

// The word that unlocks the bottom panel's stock clean-up.
inline constexpr std::string_view stockCleanupAccessWord = "tulip_stem";

} // namespace shell::deployment
