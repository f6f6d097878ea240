// Folders and files only their owner may open: the settings, the registry store, the log, the account files
// and the diary can hold passwords and private text, so they never get the permissions the umask would
// give. Creation sets them directly; start-up tightens what an older version left open.
#pragma once

#include <filesystem>

namespace almanest {

inline constexpr std::filesystem::perms kPrivateFolderPermissions = std::filesystem::perms::owner_all;
inline constexpr std::filesystem::perms kPrivateFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Creates the folder (and its parents) when missing and makes it the owner's alone (0700). False when the
// folder cannot be made or changed.
bool MakePrivateFolder(const std::filesystem::path& folder);
// Creates the file empty when missing and makes it the owner's alone (0600), before anything is written into
// it. False when it cannot.
bool CreatePrivateFile(const std::filesystem::path& file);
// Makes an existing file the owner's alone (0600); a missing file stays missing.
void MakeFilePrivate(const std::filesystem::path& file);

} // namespace almanest
