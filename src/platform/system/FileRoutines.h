// File routines: deleting the files that match a mask, and a folder path with its trailing separator.
#pragma once

#include <string>

namespace almanest {

// Deletes every entry matching the mask, e.g. "/home/u/UserData/*.tmp". Only the last path element is a
// pattern ("*" any run of characters, "?" one character, letter case ignored, "*.*" everything); the folder
// part is taken literally and a mask with a ".." element is refused (false). Entries are deleted in name
// order until the first failure; a matching folder cannot be deleted and counts as a failure. True when every
// match was deleted, and when nothing matched.
bool DeleteFiles(const std::string& mask);

// The path with one "/" at its end; the empty path stays empty. Only the last byte is looked at.
std::string IncludeTrailingBackslash(const std::string& path);

} // namespace almanest
