// The user's holiday file and the process-wide holiday lists.
#include "store/holidays/Holidays.h"

#include "foundation/reminders/HolidayLine.h"
#include "foundation/settings/AtomicFile.h"
#include "foundation/text/TextEncoding.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <system_error>

namespace almanest {

StringList g_Holidays;
StringList g_HolidayStates;

namespace {

// A line that the holiday manager and the calendar cannot use: no "=" or no caption.
bool IsDamaged(const std::string& line)
{
    return line.find('=') == std::string::npos || HolidayCaption(line).empty();
}

} // namespace

std::vector<std::string> ReadHolidayFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return {};
    }
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    const std::string text = Gb18030ToUtf8(bytes.str());
    std::vector<std::string> lines;
    std::istringstream reader(text);
    for (std::string line; std::getline(reader, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

bool WriteHolidayFile(const std::filesystem::path& file, const StringList& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line.Text + "\r\n";
    }
    return WriteFileAtomically(file, Utf8ToGb18030(text));
}

HolidayLoadReport LoadHolidays(const std::filesystem::path& userFolder,
                               const std::filesystem::path& programFolder)
{
    g_Holidays.Clear();
    g_HolidayStates.Clear();
    const std::filesystem::path userFile = userFolder / kHolidaysFileName;
    std::error_code error;
    if (!std::filesystem::exists(userFile, error)) {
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
    solar.Clear();
    lunar.Clear();
    for (const auto& line : holidays) {
        (IsLunarHoliday(line.Text) ? lunar : solar).Add(line.Text);
    }
}

} // namespace almanest
