// File routines: deleting files by mask, listing files by extension, folder paths.
#include "platform/system/FileRoutines.h"

#include "foundation/text/StringRoutines.h"
#include "foundation/threads/MessagePump.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <vector>

namespace almanest {

namespace fs = std::filesystem;

namespace {

// Deletes files by mask and lists a folder tree by extension. DeleteFiles splits the mask into a
// literal folder and a pattern, collects the matches in full and then deletes them one by one; the
// listing walks the tree recursively. File system calls report through error codes, so a folder
// that cannot be opened simply yields no entries.
bool HasParentElement(const fs::path& path)
{
    return std::any_of(path.begin(), path.end(), [](const fs::path& element) { return element == ".."; });
}

bool MatchesPattern(const std::string& pattern, const std::string& name)
{
    // "*.*" matches every name, with or without a dot, as it always did for masks.
    const std::string effective = pattern == "*.*" ? "*" : pattern;
    // Without FNM_PERIOD a leading dot is nothing special, so "*" matches hidden files too;
    // FNM_NOESCAPE makes a backslash an ordinary character.
    return fnmatch(effective.c_str(), name.c_str(), FNM_NOESCAPE | FNM_CASEFOLD) == 0;
}

std::vector<fs::path> MatchingEntries(const fs::path& folder, const std::string& pattern)
{
    std::vector<fs::path> matches;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (MatchesPattern(pattern, entry.path().filename().string()))
            matches.push_back(entry.path());
    }
    // The directory order is unspecified; sorting fixes which entries are already gone when a
    // deletion fails.
    std::sort(matches.begin(), matches.end());
    return matches;
}

bool DeleteFile(const fs::path& path)
{
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is removed as a link and its
    // target stays.
    if (fs::is_directory(fs::symlink_status(path, error)))
        return false;
    return fs::remove(path, error) && !error;
}

} // namespace

bool DeleteFiles(const std::string& mask)
{
    const fs::path maskPath(mask);
    if (HasParentElement(maskPath))
        return false;
    const std::string pattern = maskPath.filename().string();
    // A mask ending in "/" has no file name and is refused.
    if (pattern.empty())
        return false;
    const fs::path folder = maskPath.has_parent_path() ? maskPath.parent_path() : fs::path(".");
    for (const fs::path& entry : MatchingEntries(folder, pattern)) {
        if (!DeleteFile(entry))
            return false;
    }
    return true;
}

std::string IncludeTrailingBackslash(const std::string& path)
{
    if (path.empty() || path.back() == '/')
        return path;
    return path + '/';
}

namespace {

void AddFilesByExt(const fs::path& folder, const std::string& ext, std::vector<std::string>& files)
{
    std::error_code error;
    // Each level has its own error, so a sub-folder that cannot be read is skipped while its
    // parent's listing goes on.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        ProcessPendingMessages();
        const fs::directory_entry& entry = *it;
        std::error_code kindError;
        // is_directory follows links, so the second test is what keeps linked folders from being
        // entered.
        if (entry.is_directory(kindError) && !entry.is_symlink(kindError)) {
            AddFilesByExt(entry.path(), ext, files);
        } else if (ext == ".*" || AsciiLowerCase(entry.path().extension().string()) == AsciiLowerCase(ext)) {
            files.push_back(entry.path().string());
        }
    }
}

} // namespace

std::vector<std::string> ListFilesByExt(const std::string& folder, const std::string& ext)
{
    std::vector<std::string> files;
    AddFilesByExt(fs::path(IncludeTrailingBackslash(folder)), ext, files);
    return files;
}

} // namespace almanest
