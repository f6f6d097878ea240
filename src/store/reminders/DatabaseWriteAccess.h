// Why a database file cannot be written, asked of the file system before the file is opened.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace almanest {

// The reason a database file cannot be written, empty when it can. Replaceable in tests, where a root user
// can write whatever the permissions say.
using WriteAccessProbe = std::function<std::string(const std::filesystem::path& file)>;

// The file system's answer: the engine writes the file and, for its journal, the folder that holds it.
std::string WhyDatabaseNotWritable(const std::filesystem::path& file);

} // namespace almanest
