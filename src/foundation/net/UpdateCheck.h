// The update check: compares the program's own version with the version the download server publishes in its
// update information ([Software] Ver), part by part as numbers.
#pragma once

#include "foundation/net/HttpFetch.h"
#include "foundation/settings/AppPaths.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace almanest {

// Result codes of CheckForUpdate.
inline constexpr char kUpdateOffline[] = "1";        // the machine is not online
inline constexpr char kUpdateProgramMissing[] = "2"; // the update program g_CheckUpdateFile does not exist
inline constexpr char kUpdateUpToDate[] = "3";       // also when the update information could not be had
inline constexpr char kUpdateAvailable[] = "4";      // a newer version is published

// The program-wide setting that holds the download server's address ("http://host"); empty: no server.
inline constexpr char kUpdateServerSection[] = "System";
inline constexpr char kUpdateServerKey[] = "UpdateServer";

struct UpdateCheckOptions {
    std::function<bool()> isOnline = IsInternetOnline;
    std::chrono::milliseconds timeLimit = kHttpTimeLimit;
};

// Compares dotted versions part by part, numbers as numbers ("3.0.10" is newer than "3.0.9"), a missing part
// counting as 0 and what follows the digits of a part ("9a") compared as text. Negative, 0 or positive.
int CompareVersions(std::string_view left, std::string_view right);

// The address of a product's update information on the download server.
std::string UpdateInfoUrl(std::string_view server, std::string_view productId);

// One of the codes above. `installedVersion`: the running program's version.
// Blocks the caller while the information is fetched (the main thread keeps processing messages).
std::string CheckForUpdate(const std::string& productId, std::string_view installedVersion,
                           const UpdateCheckOptions& options = {});

} // namespace almanest
