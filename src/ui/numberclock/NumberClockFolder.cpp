// The number clock's folder and the names of its skins and digit strips.
#include "ui/numberclock/NumberClockFolder.h"

#include "foundation/sound/SoundFiles.h"

#include <algorithm>

namespace almanest {
namespace {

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
    if (!path_.empty() && path_.back() != '/') {
        path_ += '/';
    }
}

std::filesystem::path NumberClockFolder::SkinFile(std::string_view name) const
{
    return ResolveFileNoCase(std::filesystem::path(SkinFolder() + std::string(name) + ".bmp"));
}

std::filesystem::path NumberClockFolder::NumberFile(std::string_view name) const
{
    return ResolveFileNoCase(std::filesystem::path(NumberFolder() + std::string(name) + ".bmp"));
}

std::vector<std::string> NumberClockFolder::SkinNames() const
{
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
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path SkinDescriptionFile(const std::filesystem::path& skinFile)
{
    std::filesystem::path description = skinFile;
    return ResolveFileNoCase(description.replace_extension(".ini"));
}

} // namespace almanest
