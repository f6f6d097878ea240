// The user's holiday file and the process-wide holiday lists.
#include "store/holidays/Holidays.h"

#include "foundation/calendar/CalendarDayLine.h"
#include "foundation/reminders/HolidayLine.h"
#include "foundation/settings/AtomicFile.h"
#include "foundation/text/TextEncoding.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_map>

namespace almanest {

// Moves holiday lines between the user's file and two process-wide lists that run in parallel by
// index. Loading fills g_Holidays and then derives g_HolidayStates from it; code that changes
// g_Holidays afterwards has to call BuildHolidayStates to bring the two back in step. Saving
// writes g_Holidays alone, as the states can be derived again.
StringList g_Holidays;
StringList g_HolidayStates;

namespace {

// A line that the holiday manager and the calendar cannot use: no "=" or no caption.
bool IsDamaged(const std::string& line)
{
    return line.find('=') == std::string::npos || HolidayCaption(line).empty();
}

std::vector<Gb18030Line> ReadHolidayFileLines(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return {};
    }
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return Gb18030ToUtf8Lines(bytes.str());
}

} // namespace

std::vector<std::string> ReadHolidayFile(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    for (Gb18030Line& line : ReadHolidayFileLines(file)) {
        lines.push_back(std::move(line.text));
    }
    return lines;
}

bool WriteHolidayFile(const std::filesystem::path& file, const StringList& lines)
{
    // A line that the file holds already keeps the bytes it has there.
    std::unordered_map<std::string, std::string> bytesOfLine;
    // The old bytes must be collected before the file is replaced. When two lines decode to the
    // same text, try_emplace keeps the bytes of the first, and both are written with these.
    for (Gb18030Line& line : ReadHolidayFileLines(file)) {
        bytesOfLine.try_emplace(std::move(line.text), std::move(line.bytes));
    }
    std::string bytes;
    for (const auto& line : lines) {
        const auto kept = bytesOfLine.find(line.Text);
        bytes += kept != bytesOfLine.end() ? kept->second : Utf8ToGb18030(line.Text);
        bytes += "\r\n";
    }
    return WriteFileAtomically(file, bytes);
}

HolidayLoadReport LoadHolidays(const std::filesystem::path& userFolder,
                               const std::filesystem::path& programFolder)
{
    g_Holidays.Clear();
    g_HolidayStates.Clear();
    const std::filesystem::path userFile = userFolder / kHolidaysFileName;
    std::error_code error;
    if (!std::filesystem::exists(userFile, error)) {
        // A failed copy is not reported: the read below then finds no file and gives no lines.
        std::filesystem::copy_file(programFolder / kHolidaysFileName, userFile, error);
    }
    HolidayLoadReport report;
    int number = 0;
    for (std::string& line : ReadHolidayFile(userFile)) {
        ++number;
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        if (IsDamaged(line)) {
            report.Problems.push_back(
                fmt::format("{} line {}: invalid holiday define", kHolidaysFileName, number));
        } else if (!DayLineValue(line, "StartYear").empty() && !DayLineStartYear(line)) {
            report.Problems.push_back(fmt::format("{} line {}: StartYear must be a year from {} to {}",
                                                  kHolidaysFileName, number, kFirstStartYear,
                                                  kLastStartYear));
        }
        g_Holidays.Add(std::move(line));
    }
    BuildHolidayStates();
    return report;
}

bool SaveHolidays(const std::filesystem::path& userFolder)
{
    return WriteHolidayFile(userFolder / kHolidaysFileName, g_Holidays);
}

void BuildHolidayStates()
{
    g_HolidayStates.Clear();
    for (const auto& line : g_Holidays) {
        g_HolidayStates.Add(HolidayStateLine(line.Text));
    }
}

void SplitHolidayLists(const StringList& holidays, StringList& solar, StringList& lunar)
{
    // Both results are emptied before the input is read, so `holidays` must not be the same list
    // as either of them.
    solar.Clear();
    lunar.Clear();
    for (const auto& line : holidays) {
        (IsLunarHoliday(line.Text) ? lunar : solar).Add(line.Text);
    }
}

} // namespace almanest
