// The table definitions the store's tests create databases from, as the schema file holds them.
#pragma once

#include "FakeIni.h"
#include "store/unt_RemindDB.h"

#include <memory>

namespace almanest::test {

// Fills `ini` with the definitions of rmdTree and rmdDat.
void AddReminderSchema(FakeIni& ini);
// A loader of those definitions that counts how often it was called.
SchemaLoader CountingSchemaLoader(int* loads = nullptr);

} // namespace almanest::test
