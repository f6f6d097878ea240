// File routines: deleting the files that match a mask, listing the files of a folder tree by extension, and
// a folder path with its trailing separator.
#pragma once

#include <string>
#include <vector>

namespace almanest {

// Deletes every entry matching the mask, e.g. "/home/u/UserData/*.tmp". Only the last path element is a
// pattern ("*" any run of characters, "?" one character, letter case ignored, "*.*" everything); the folder
// part is taken literally and a mask with a ".." element is refused (false). Entries are deleted in name
// order until the first failure; a matching folder cannot be deleted and counts as a failure. True when every
// match was deleted, and when nothing matched.
bool DeleteFiles(const std::string& mask);

// The full names of the files in the folder and, recursively, in its sub-folders (each sub-folder's files
// where the sub-folder stands), in the order the file system gives them, whose extension (".html") equals
// `ext` without regard to letter case; every file for ".*". Empty when the folder does not exist. Linked
// folders are not entered, so a link back up the tree cannot loop. Pending window messages are processed
// before each entry.
std::vector<std::string> ListFilesByExt(const std::string& folder, const std::string& ext);

// The path with one "/" at its end; the empty path stays empty. Only the last byte is looked at.
std::string IncludeTrailingBackslash(const std::string& path);

} // namespace almanest
