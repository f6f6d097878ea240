// The update check: compares the program's own version with the version the download server publishes in its
// update information ([Software] Ver), part by part as numbers.
#include "foundation/net/UpdateCheck.h"

#include "foundation/settings/IniFile.h"
#include "foundation/settings/IniKeys.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace almanest {
namespace {

// CheckForUpdate works through a chain of early exits and answers with one of the kUpdate codes:
// offline, then no update program, then no server set. Only after these does it fetch the address
// built by UpdateInfoUrl and read the published version from the answer. CompareVersions settles
// the rest: it cuts both versions at the dots and walks the parts in step until the first unequal
// pair decides. The parts are views into the caller's strings, which must therefore outlive the
// comparison.
std::vector<std::string_view> VersionParts(std::string_view version)
{
    std::vector<std::string_view> parts;
    while (!version.empty()) {
        const std::size_t dot = version.find('.');
        parts.push_back(version.substr(0, dot));
        // A trailing dot adds no part, while two dots in a row give an empty one, which
        // ComparePart finds equal to "0".
        version.remove_prefix(dot == std::string_view::npos ? version.size() : dot + 1);
    }
    return parts;
}

// Compares two parts: their leading numbers by value (of any length), then the rest as text.
int ComparePart(std::string_view left, std::string_view right)
{
    const auto split = [](std::string_view part) {
        const std::size_t digits = std::min(part.find_first_not_of("0123456789"), part.size());
        std::string_view number = part.substr(0, digits);
        // With leading zeros gone, the longer number is the larger and nothing is converted that
        // could overflow: "10" beats "9" by size, "007" equals "7", and "0" becomes empty.
        number.remove_prefix(std::min(number.find_first_not_of('0'), number.size()));
        return std::pair{number, part.substr(digits)};
    };
    const auto [leftNumber, leftRest] = split(left);
    const auto [rightNumber, rightRest] = split(right);
    if (leftNumber.size() != rightNumber.size()) {
        return leftNumber.size() < rightNumber.size() ? -1 : 1;
    }
    // Numbers of equal length sort as text just as they do by value. Equal numbers leave it to the
    // rest, so "9a" comes after "9".
    const int order =
        leftNumber != rightNumber ? leftNumber.compare(rightNumber) : leftRest.compare(rightRest);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

int CompareVersions(std::string_view left, std::string_view right)
{
    const std::vector<std::string_view> leftParts = VersionParts(left);
    const std::vector<std::string_view> rightParts = VersionParts(right);
    const std::size_t count = std::max(leftParts.size(), rightParts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view leftPart = i < leftParts.size() ? leftParts[i] : "0";
        const std::string_view rightPart = i < rightParts.size() ? rightParts[i] : "0";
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

std::string CheckForUpdate(const std::string& productId, std::string_view installedVersion,
                           const UpdateCheckOptions& options)
{
    if (!options.isOnline()) {
        return kUpdateOffline;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(g_CheckUpdateFile, error)) {
        return kUpdateProgramMissing;
    }
    const std::string server = IniReadString(kUpdateServerSection, kUpdateServerKey, "");
    if (server.empty()) {
        return kUpdateUpToDate;
    }
    const std::string updateInfo = GetIDHTTPStr(UpdateInfoUrl(server, productId), "", options.timeLimit);
    const std::string published = IniFile::FromText(updateInfo).ReadString("Software", "Ver", "");
    // An older published version counts as up to date too, as does "3.0" against "3.0.0".
    if (published.empty() || CompareVersions(published, installedVersion) <= 0) {
        return kUpdateUpToDate;
    }
    return kUpdateAvailable;
}

} // namespace almanest
