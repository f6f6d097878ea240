// The titles of the diary pages.
#include "store/diary/DiaryTitles.h"

#include "foundation/settings/IniFile.h"
#include "store/diary/DiaryError.h"
#include "store/diary/DiaryFolder.h"

namespace almanest {
namespace {

// Keeps one title per day in an ini file that is opened afresh on each call, so nothing is cached
// between calls. Writing and erasing change the loaded copy and then save it; reading gives an
// empty text for a day without a title.
constexpr char kTitleSection[] = "Title";

std::string_view DayKeyOfName(std::string_view name)
{
    // A name shorter than eight characters comes back whole; Write then leaves it to the day key
    // check.
    return name.substr(0, 8);
}

void SaveTitles(const IniFile& ini)
{
    if (!ini.Save()) {
        throw EDiaryError(SDiaryWriteFailed + ini.file().string());
    }
}

} // namespace

TDiaryTitles::TDiaryTitles(std::filesystem::path daybookFolder) : folder_(std::move(daybookFolder)) {}

std::filesystem::path TDiaryTitles::File() const
{
    return folder_ / kBookTitleFileName;
}

void TDiaryTitles::Write(std::string_view name, std::string_view title)
{
    const std::string_view key = DayKeyOfName(name);
    if (!IsDiaryDayKey(key)) {
        throw EDiaryError(SDiaryInvalidDay + std::string(name));
    }
    IniFile ini(File());
    // The default title is a temporary that lives until this condition is evaluated, so a view of
    // it must not be kept beyond.
    if (!ini.WriteString(kTitleSection, key,
                         title.empty() ? std::string(key) + kDefaultDiaryTitleSuffix : title)) {
        throw EDiaryError(SDiaryWriteFailed + File().string());
    }
    SaveTitles(ini);
}

std::string TDiaryTitles::Read(std::string_view name) const
{
    return IniFile(File()).ReadString(kTitleSection, DayKeyOfName(name), "");
}

void TDiaryTitles::Erase(std::string_view dayKey)
{
    IniFile ini(File());
    if (ini.EraseKey(kTitleSection, dayKey)) {
        SaveTitles(ini);
    }
}

} // namespace almanest
