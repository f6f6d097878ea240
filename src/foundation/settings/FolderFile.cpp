// Files named by settings files, found inside their folder without regard to letter case.
#include "foundation/settings/FolderFile.h"

#include "foundation/text/StringRoutines.h"

#include <string>
#include <system_error>
#include <vector>

namespace almanest {

namespace {

// The parts of a stored name, split at "\" and "/"; empty and "." parts are dropped.
std::vector<std::string> NameParts(std::string_view name)
{
    // Runs of separators leave nothing behind: "Skins\\.\/Blue.bmp" gives "Skins" and "Blue.bmp".
    // A ".." part is kept here so that LeavesFolder can refuse it.
    std::vector<std::string> parts;
    std::string part;
    for (const char c : name) {
        if (c == '\\' || c == '/') {
            if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty() && part != ".") {
        parts.push_back(part);
    }
    return parts;
}

// The name must not be empty, since front() is read unchecked; FileInFolder turns blank names away
// first. Parts come out empty for a name such as "." or ".\", which would mean the folder itself
// and so counts as leaving too.
bool LeavesFolder(std::string_view name, const std::vector<std::string>& parts)
{
    const bool absolute = name.front() == '\\' || name.front() == '/';
    const bool drive = name.size() >= 2 && name[1] == ':';
    for (const std::string& part : parts) {
        if (part == "..") {
            return true;
        }
    }
    return absolute || drive || parts.empty();
}

} // namespace

std::filesystem::path ResolveFileNoCase(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        return file;
    }
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::string wanted = AsciiLowerCase(file.filename().string());
    // A folder that cannot be opened sets the error code instead of throwing, so the loop does not
    // run and the path comes back as given.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (AsciiLowerCase(it->path().filename().string()) == wanted) {
            return it->path();
        }
    }
    return file;
}

std::optional<std::filesystem::path> FileInFolder(const std::filesystem::path& folder, std::string_view name)
{
    if (TrimBlanks(name).empty()) {
        return std::nullopt;
    }
    const std::vector<std::string> parts = NameParts(name);
    if (LeavesFolder(name, parts)) {
        return std::nullopt;
    }
    std::filesystem::path file = folder;
    for (const std::string& part : parts) {
        // Each part is looked up below the folder already resolved, so with a "skins" folder on
        // disk, "Skins\Blue.bmp" goes on searching in "skins".
        file = ResolveFileNoCase(file / part);
    }
    return file;
}

} // namespace almanest
