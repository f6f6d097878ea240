// The diary's index of days with a page, kept sorted.
#include "store/diary/DiaryIndex.h"

#include "foundation/settings/IniFile.h"
#include "foundation/text/StringList.h"
#include "foundation/text/StringRoutines.h"
#include "store/diary/DiaryError.h"
#include "store/diary/DiaryFolder.h"

#include <algorithm>
#include <system_error>

namespace almanest {
namespace {

// Keeps the list of days with a page in an INI file. No entries are held in memory between calls:
// adding or removing a day reads the file, changes the value of one month and saves it. Days are
// put in order as they are inserted, while Sort orders only the years and months around them.
// ListedDays turns the entries back into day keys, and a failed write raises EDiaryError.
constexpr char kDaySeparator[] = ",";

// The address of one entry: the section, the key in it and the item in the key's value.
struct IndexPlace {
    std::string year;
    std::string month;
    std::string day;
};

IndexPlace PlaceOf(int year, int month, int day)
{
    // An impossible date raises EDiaryError here, before the index is read. 7 March 2024 gives
    // "2024", "03" and "07".
    const std::string key = DiaryDayKey(year, month, day);
    return {key.substr(0, 4), key.substr(4, 2), key.substr(6, 2)};
}

std::vector<std::string> SplitDays(const std::string& value)
{
    StringList pieces;
    StrToStringList(value, kDaySeparator, pieces);
    return pieces.Texts();
}

std::string JoinDays(const std::vector<std::string>& days)
{
    std::string joined;
    for (const std::string& day : days) {
        joined += (joined.empty() ? "" : kDaySeparator) + day;
    }
    return joined;
}

// After the last day when the day is above it, else before the first day that is not below it.
void InsertInPlace(std::vector<std::string>& days, const std::string& day)
{
    // Text order equals number order because days have two digits: "09" is below "10".
    if (days.empty() || day > days.back()) {
        days.push_back(day);
        return;
    }
    // Adding "10" to 03,07,21 puts it before "21". The search always finds a place, since the last
    // day is not below the new one. A list already out of order is not repaired.
    days.insert(
        std::find_if(days.begin(), days.end(), [&](const std::string& listed) { return listed >= day; }),
        day);
}

void SaveIndex(const IniFile& ini)
{
    if (!ini.Save()) {
        throw EDiaryError(SDiaryWriteFailed + ini.file().string());
    }
}

bool AllDigits(const std::string& text, std::size_t length)
{
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TDiaryIndex::TDiaryIndex(std::filesystem::path daybookFolder) : folder_(std::move(daybookFolder)) {}

std::filesystem::path TDiaryIndex::File() const
{
    return folder_ / kBookIndexFileName;
}

void TDiaryIndex::AddDay(int year, int month, int day)
{
    const IndexPlace place = PlaceOf(year, month, day);
    IniFile ini(File());
    std::vector<std::string> days = SplitDays(ini.ReadString(place.year, place.month, ""));
    // Leaving here saves nothing and keeps duplicates away from InsertInPlace.
    if (std::find(days.begin(), days.end(), place.day) != days.end()) {
        return;
    }
    InsertInPlace(days, place.day);
    ini.WriteString(place.year, place.month, JoinDays(days));
    SaveIndex(ini);
}

void TDiaryIndex::RemoveDay(int year, int month, int day)
{
    const IndexPlace place = PlaceOf(year, month, day);
    IniFile ini(File());
    std::vector<std::string> days = SplitDays(ini.ReadString(place.year, place.month, ""));
    if (const auto listed = std::find(days.begin(), days.end(), place.day); listed != days.end()) {
        // Only the first occurrence goes; a day listed twice by hand stays listed once.
        days.erase(listed);
    }
    if (days.empty()) {
        ini.EraseKey(place.year, place.month);
    } else {
        ini.WriteString(place.year, place.month, JoinDays(days));
    }
    // Checked after the month's key may have gone, so removing the last month also removes the
    // year.
    if (ini.Keys(place.year).empty()) {
        ini.EraseSection(place.year);
    }
    SaveIndex(ini);
}

void TDiaryIndex::Sort()
{
    std::error_code error;
    // With the error code passed, a file that cannot be examined counts as absent instead of
    // throwing.
    if (!std::filesystem::is_regular_file(File(), error)) {
        return;
    }
    const IniFile index(File());
    IniFile sorted;
    std::vector<std::string> years = index.Sections();
    std::sort(years.begin(), years.end());
    for (const std::string& year : years) {
        std::vector<std::string> months = index.Keys(year);
        std::sort(months.begin(), months.end());
        for (const std::string& month : months) {
            // The day list is copied as it stands. A year without keys gets no write and so drops
            // out.
            sorted.WriteString(year, month, index.ReadString(year, month, ""));
        }
    }
    const std::filesystem::path scratch = folder_ / kBookIndexScratchFileName;
    if (!sorted.SaveAs(scratch)) {
        throw EDiaryError(SDiaryWriteFailed + scratch.string());
    }
    // The scratch file lies in the same folder, so the rename stays within one file system and the
    // old index remains whole until it is replaced.
    std::filesystem::rename(scratch, File(), error);
    if (error) {
        std::filesystem::remove(scratch, error);
        throw EDiaryError(SDiaryWriteFailed + File().string());
    }
}

std::vector<std::string> TDiaryIndex::ListedDays() const
{
    const IniFile ini(File());
    std::vector<std::string> keys;
    for (const std::string& year : ini.Sections()) {
        for (const std::string& month : ini.Keys(year)) {
            for (const std::string& day : SplitDays(ini.ReadString(year, month, ""))) {
                const std::string key = year + month + day;
                // The widths are checked separately because the joined key can mislead: year
                // "202", month "403" and day "07" also make "20240307".
                if (AllDigits(year, 4) && AllDigits(month, 2) && IsDiaryDayKey(key)) {
                    keys.push_back(key);
                }
            }
        }
    }
    return keys;
}

} // namespace almanest
