// The update check: compares the installed version (registry store) with the version the download server
// publishes in its update information ([Software] Ver), part by part as numbers.
#include "foundation/UpdateCheck.h"

#include "foundation/IniFile.h"
#include "foundation/lkIniFiles.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace almanest {
namespace {

// Decides whether the server publishes a newer version than the installed one. CheckForUpdate
// tests its conditions in order and returns at the first that settles the answer: no connection,
// no update program, no server configured, then the published version itself. CompareVersions
// splits both versions at the dots and takes the first pair of parts that differs, as judged by
// ComparePart.
std::vector<std::string_view> VersionParts(std::string_view version)
{
    std::vector<std::string_view> parts;
    while (!version.empty()) {
        const std::size_t dot = version.find('.');
        parts.push_back(version.substr(0, dot));
        // Without a further dot the whole rest is consumed, which ends the loop. "1.2." gives two
        // parts, as nothing remains after its last dot.
        version.remove_prefix(dot == std::string_view::npos ? version.size() : dot + 1);
    }
    return parts;
}

bool IsNumber(std::string_view part)
{
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Compares two parts; numbers of any length compare by value.
int ComparePart(std::string_view left, std::string_view right)
{
    if (IsNumber(left) && IsNumber(right)) {
        // With leading zeros gone, the longer number is the larger and equal lengths order as
        // text, so no conversion can overflow: "010" against "9" is two digits against one. A part
        // of zeros becomes empty, which makes "00" equal "0".
        left.remove_prefix(std::min(left.find_first_not_of('0'), left.size()));
        right.remove_prefix(std::min(right.find_first_not_of('0'), right.size()));
        if (left.size() != right.size()) {
            return left.size() < right.size() ? -1 : 1;
        }
    }
    const int order = left.compare(right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

int CompareVersions(std::string_view left, std::string_view right)
{
    const std::vector<std::string_view> leftParts = VersionParts(Trim(left));
    const std::vector<std::string_view> rightParts = VersionParts(Trim(right));
    const std::size_t count = std::max(leftParts.size(), rightParts.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A missing part counts as "0", so "1.2" equals "1.2.0" and an empty version is older than
        // "1.0".
        const std::string_view leftPart = i < leftParts.size() ? Trim(leftParts[i]) : "0";
        const std::string_view rightPart = i < rightParts.size() ? Trim(rightParts[i]) : "0";
        if (const int order = ComparePart(leftPart, rightPart); order != 0) {
            return order;
        }
    }
    return 0;
}

std::string UpdateInfoUrl(std::string_view server, std::string_view productId)
{
    while (server.ends_with('/')) {
        server.remove_suffix(1);
    }
    return std::string(server) + "/download/lumenkai/" + std::string(productId) + "/UpdateInfo.ini";
}

std::string CheckForUpdate(const std::string& productId, const std::string& regKey,
                           const UpdateCheckOptions& options)
{
    if (!options.isOnline()) {
        return kUpdateOffline;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(g_CheckUpdateFile, error)) {
        return kUpdateProgramMissing;
    }
    const std::string installed = ReadRegString(regKey, "Version", 1);
    const std::string server = IniReadString(kUpdateServerSection, kUpdateServerKey, "");
    if (server.empty()) {
        return kUpdateUpToDate;
    }
    const std::string updateInfo = GetIDHTTPStr(UpdateInfoUrl(server, productId), "", options.timeLimit);
    const std::string published = IniFile::FromText(updateInfo).ReadString("Software", "Ver", "");
    // An answer without a version is reported as up to date, as is an older or equal one.
    if (published.empty() || CompareVersions(published, installed) <= 0) {
        return kUpdateUpToDate;
    }
    return kUpdateAvailable;
}

} // namespace almanest
