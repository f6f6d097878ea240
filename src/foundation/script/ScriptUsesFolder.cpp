// Resolves `uses 'file.pas'` inside one folder.
#include "foundation/script/ScriptUsesFolder.h"

#include "foundation/text/TextEncoding.h"

#include <fstream>
#include <iterator>

namespace almanest::script {

// Maps the file name of a uses clause to a path below one folder and reads the file there. The
// resolver from UsesInsideFolder converts the name to UTF-8, has UsedFilePath check it, and calls
// the reader just for an accepted path. A refused name and a failed read both give nullopt.
std::optional<std::filesystem::path> UsedFilePath(const std::filesystem::path& folder,
                                                  std::string_view fileName)
{
    std::string name(fileName);
    // Converted before the checks, so 'lib\..\a.pas' is split into parts and refused on platforms
    // where a backslash is no separator.
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos) {
        return std::nullopt;
    }
    const std::filesystem::path relative(name);
    for (const std::filesystem::path& part : relative) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    // A name ending in a slash, such as 'lib/', names no file.
    if (!relative.has_filename()) {
        return std::nullopt;
    }
    return folder / relative;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file)
{
    std::error_code error;
    // With the error code argument, a failed lookup yields false instead of an exception.
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

ScriptUsesResolver UsesInsideFolder(std::filesystem::path folder, ScriptFileReader reader)
{
    return [folder = std::move(folder),
            reader = std::move(reader)](std::string_view fileName) -> std::optional<std::string> {
        // The name is a string of the script, in GBK.
        const std::optional<std::filesystem::path> path = UsedFilePath(folder, Gb18030ToUtf8(fileName));
        return path ? reader(*path) : std::nullopt;
    };
}

} // namespace almanest::script
