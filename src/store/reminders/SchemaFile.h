// The schema file db.dat of the program folder: the table definitions of the reminder database as an INI
// text enciphered with the text cipher, read and deciphered in memory.
#pragma once

#include "foundation/settings/IniFile.h"
#include "store/reminders/RemindDB.h"

#include <filesystem>

namespace almanest {

inline constexpr char kSchemaFileName[] = "db.dat";

// Reads and deciphers the file with the text cipher's pass phrase setting. Raises ERemindDBError when the
// file cannot be read or is not enciphered text.
IniFile ReadSchemaFile(const std::filesystem::path& file);

// A loader for TRemindDB that reads the file whenever a table is to be created.
SchemaLoader SchemaFileLoader(std::filesystem::path file);
// The loader of the program folder's db.dat.
SchemaLoader ProgramSchemaLoader();

} // namespace almanest
