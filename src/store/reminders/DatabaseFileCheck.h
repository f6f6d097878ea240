// Telling what a database file is when it does not open as it should. When the engine refuses the file, its
// bytes tell a file that is no database of ours from a damaged one and from an encrypted one that the
// password does not open; when it opens, the engine's own checks find a database that was cut short or
// broken.
#pragma once

#include "store/database/SqlConnection.h"
#include "store/database/SqlError.h"
#include "store/reminders/RemindDBError.h"

#include <cstdint>
#include <filesystem>

namespace almanest {

// The page size of an encrypted database: the engine enciphers the file in whole pages of this size.
inline constexpr std::uintmax_t kEncryptedPageSize = 1024;

// The error that says what the existing `file` is, which the engine refused with `error`. An encrypted file
// looks like random bytes to anyone without its key, so a file is reported as not a database only when it
// cannot be an encrypted database: it is empty, shorter than one page, not made of whole pages, or text.
// A file that starts with the header of a plain database or with a page of zeros is damaged. Whatever else
// the key does not open is reported as a wrong password.
ERemindDBError RefusedFileError(const std::filesystem::path& file, const ESqlError& error);

// Raises the ERemindDBError that says what is wrong with a file the engine opened: NotADatabase for an empty
// file (the engine takes it for a new database), Damaged when it is shorter than its pages say or fails the
// engine's quick check.
void CheckOpenedDatabase(SqlConnection& db, const std::filesystem::path& file);

} // namespace almanest
