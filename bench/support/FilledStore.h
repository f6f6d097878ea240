// The store the benchmarks of the assembled program run on: one account without password that logs in by
// itself, whose encrypted store holds reminders of the benchmarks' mix.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "store/reminders/RemindDB.h"

#include <filesystem>

namespace almanest::bench {

// The account's name; the main window's title is "Almanest - " and this name.
inline constexpr char kBenchUser[] = "甲";

// The morning the store was filled; the benchmarks run on the day after it, so the first open of that day
// moves every reminder of the day before on.
TDateTime StoreFilledAt();
// That next morning.
TDateTime MorningAfterFilling();

// Creates the account in the program's current paths (its default data folder, the only data folder offered
// at login) and fills its store with `count` reminders of the mix as they stood at `filledAt`, a tenth of
// them needing confirmation. Returns the store file.
std::filesystem::path CreateFilledUser(int count, const SchemaLoader& schema, TDateTime filledAt);

} // namespace almanest::bench
