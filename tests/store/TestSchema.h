// The schema the store's tests create databases from: the program's own db.dat.
#pragma once

#include "store/reminders/RemindDB.h"

#include <filesystem>

namespace almanest::test {

std::filesystem::path ShippedSchemaFile();
// A loader of the shipped schema file that counts how often it was called.
SchemaLoader CountingSchemaLoader(int* loads = nullptr);

} // namespace almanest::test
