// The file of a user's reminder database: its name, opening it with or without the password, replacing it
// under a new key, and removing it.
#pragma once

#include "store/database/SqlConnection.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace almanest {

inline constexpr const char* kRemindDBFileName = "RemindDB.db";

std::filesystem::path RemindDBPath(const std::filesystem::path& folder);

// Opens an existing database file, read-write or, in SqlOpenMode::ReadOnly, for reading only. It is tried
// without a key first, so an unencrypted database opens for an account that has a password; then with the
// password. Throws ESqlError (kSqlNotADatabase for a wrong password, kSqlCantOpen for a missing file, which
// is never created).
std::unique_ptr<SqlConnection> OpenDatabaseFile(const std::filesystem::path& file, std::string_view password,
                                                SqlOpenMode mode = SqlOpenMode::ExistingOnly);

// Copies the database into a new file keyed with newPassword (unencrypted when empty) and renames it over the
// old one when complete. On any error the old file is left as it was and the error is thrown.
void RekeyDatabaseFile(const std::filesystem::path& file, std::string_view oldPassword,
                       std::string_view newPassword);

// Removes the database file and the engine's side files of a folder; nothing else. False when one of them
// exists and cannot be removed.
bool DeleteDatabaseFiles(const std::filesystem::path& folder);

} // namespace almanest
