// The number clock's folder and the names of its skins and digit strips.
#include "ui/numberclock/NumberClockFolder.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/FolderFile.h"

#include <algorithm>
#include <system_error>

namespace almanest {
namespace {

// Turns a folder name into one path that ends with "/" and derives the settings, skin and digit
// files from it. The constructor decides once, from g_ConfigPath and g_AppPath, whether a writable
// copy of the settings applies, so both must be set before a folder is built. The settings
// accessors look at the disk on each call, so reading moves to the copy as soon as a write has
// created it.
std::string AsciiLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return text;
}

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

NumberClockFolder::NumberClockFolder(std::string_view folder) : path_(Trimmed(folder))
{
    std::replace(path_.begin(), path_.end(), '\\', '/');
    // The backslashes are already replaced, so "C:\Clock\" gets no second slash. An empty path
    // must stay empty, or "/" alone would name the root.
    if (!path_.empty() && path_.back() != '/') {
        path_ += '/';
    }
    // Read-only is inferred from the two paths being different; no write is tried.
    const bool programFolderReadOnly = !g_ConfigPath.empty() && g_ConfigPath != g_AppPath;
    // The comparison is purely textual, after "." and ".." are resolved, so the folder need not
    // exist.
    const bool programClockFolder =
        !path_.empty() && std::filesystem::path(path_).lexically_normal() ==
                              std::filesystem::path(g_AppPath + "NumberClock/").lexically_normal();
    if (programFolderReadOnly && programClockFolder) {
        writableCopy_ = g_ConfigPath + "NumberClock.ini";
    }
}

std::string NumberClockFolder::SettingsFile() const
{
    std::error_code error;
    return !writableCopy_.empty() && std::filesystem::exists(writableCopy_, error) ? writableCopy_
                                                                                   : OwnSettingsFile();
}

std::string NumberClockFolder::WritableSettingsFile() const
{
    if (writableCopy_.empty()) {
        return OwnSettingsFile();
    }
    std::error_code error;
    // The copy starts with the folder's own keys because SettingsFile() reads only the copy once
    // it exists; a write of one key into an empty copy would hide all the others.
    if (!std::filesystem::exists(writableCopy_, error) && std::filesystem::exists(OwnSettingsFile(), error)) {
        std::filesystem::create_directories(std::filesystem::path(writableCopy_).parent_path(), error);
        std::filesystem::copy_file(OwnSettingsFile(), writableCopy_, error);
    }
    return writableCopy_;
}

std::filesystem::path NumberClockFolder::SkinFile(std::string_view name) const
{
    // The extension is appended as text, so the name "a.b" gives "a.b.bmp" and keeps its own dot.
    return FileInFolder(SkinFolder(), std::string(name) + ".bmp").value_or(std::filesystem::path());
}

std::filesystem::path NumberClockFolder::NumberFile(std::string_view name) const
{
    return FileInFolder(NumberFolder(), std::string(name) + ".bmp").value_or(std::filesystem::path());
}

std::vector<std::string> NumberClockFolder::SkinNames() const
{
    // With a blank folder the path would be the relative "Skin/", which would list whatever lies
    // in the working directory.
    return IsBlank() ? std::vector<std::string>{} : ListFileNames(SkinFolder(), ".bmp");
}

std::vector<std::string> NumberClockFolder::NumberNames() const
{
    return IsBlank() ? std::vector<std::string>{} : ListFileNames(NumberFolder(), ".bmp");
}

std::vector<std::string> ListFileNames(const std::filesystem::path& folder, std::string_view extension)
{
    std::vector<std::string> names;
    const std::string wanted = AsciiLower(std::string(extension));
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& file = it->path();
        if (AsciiLower(file.extension().string()) == wanted && !it->is_directory(error)) {
            names.push_back(file.stem().string());
        }
    }
    // Directory iteration has no defined order; sorting gives the same list each time.
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path SkinDescriptionFile(const std::filesystem::path& skinFile)
{
    std::filesystem::path description = skinFile;
    return ResolveFileNoCase(description.replace_extension(".ini"));
}

} // namespace almanest
