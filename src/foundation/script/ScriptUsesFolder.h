// Resolves `uses 'file.pas'` inside one folder: the name is relative, may use "\" or "/" between parts, and
// never leaves the folder (no "..", no absolute path, no drive).
#pragma once

#include "foundation/script/ScriptCompiler.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace almanest::script {

// The path of a used file inside the folder; nothing for a name that would leave it.
std::optional<std::filesystem::path> UsedFilePath(const std::filesystem::path& folder,
                                                  std::string_view fileName);

// Reads a file's bytes; nothing when it cannot be read.
using ScriptFileReader = std::function<std::optional<std::string>(const std::filesystem::path& file)>;
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// A resolver for CompileScript that reads used files from the folder with the reader (the host may pass one
// that ignores letter case).
ScriptUsesResolver UsesInsideFolder(std::filesystem::path folder, ScriptFileReader reader = ReadWholeFile);

} // namespace almanest::script
