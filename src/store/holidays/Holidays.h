// The user's holiday list: the file Holidays.dat in the user's folder (GB18030, CR LF, one holiday line a
// line), the process-wide lists g_Holidays and g_HolidayStates, and their split into the calendar grid's
// solar and lunar day lists.
#pragma once

#include "foundation/text/StringList.h"

#include <filesystem>
#include <string>
#include <vector>

namespace almanest {

inline constexpr char kHolidaysFileName[] = "Holidays.dat";

// The holiday lines in file order.
extern StringList g_Holidays;
// One line per holiday at the same index: the caption followed by "=1", or "=0" when the holiday is off.
extern StringList g_HolidayStates;

// The lines of a holiday file (UTF-8, without line ends); an empty list when it is missing or unreadable.
std::vector<std::string> ReadHolidayFile(const std::filesystem::path& file);
// Writes the lines GB18030-encoded with CR LF through a temporary file; a line the file already holds keeps
// its bytes there, even bytes that do not decode. False (file untouched) on failure.
bool WriteHolidayFile(const std::filesystem::path& file, const StringList& lines);

// What LoadHolidays found wrong: one message per damaged line ("Holidays.dat line 3: invalid holiday
// define"). Damaged lines stay in g_Holidays, so that saving never loses them.
struct HolidayLoadReport {
    std::vector<std::string> Problems;
};

// Loads the user's Holidays.dat into g_Holidays (blank lines left out) and rebuilds g_HolidayStates. When the
// user's folder has no such file, the program folder's file is copied there first; when neither exists the
// lists stay empty.
HolidayLoadReport LoadHolidays(const std::filesystem::path& userFolder,
                               const std::filesystem::path& programFolder);
// Saves g_Holidays to the user's Holidays.dat; false on failure.
bool SaveHolidays(const std::filesystem::path& userFolder);
// Rebuilds g_HolidayStates from g_Holidays.
void BuildHolidayStates();

// Clears both lists, then adds every holiday line to `lunar` when its isLunar value is exactly "1", else to
// `solar`.
void SplitHolidayLists(const StringList& holidays, StringList& solar, StringList& lunar);

} // namespace almanest
