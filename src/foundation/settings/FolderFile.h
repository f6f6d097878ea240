// Files named by settings files and skins: a name is looked up inside its folder the way the Windows
// program found it ("\" separates folders, letter case does not count), and a name that would lead out of
// the folder is refused, so no settings value can make the program read a file elsewhere.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace almanest {

// The file itself when it exists; otherwise a file of the same folder whose name differs only in ASCII
// letter case (the program folder's files come from a system that ignored it); otherwise the path as given.
std::filesystem::path ResolveFileNoCase(const std::filesystem::path& file);

// The file that `name` names inside `folder`: "\" and "/" separate folders, each part is found without
// regard to ASCII letter case (a part that does not exist is kept as written). Refused (nullopt) when the
// name is blank, absolute, starts with a drive ("C:"), or holds a ".." part. The file need not exist. The
// name is taken as it stands: callers trim it where their value is trimmed.
std::optional<std::filesystem::path> FileInFolder(const std::filesystem::path& folder, std::string_view name);

} // namespace almanest
