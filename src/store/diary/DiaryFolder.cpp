// The diary folder, its file names and the day keys of its pages.
#include "store/diary/DiaryFolder.h"

#include "foundation/text/StringRoutines.h"
#include "store/diary/DiaryError.h"

#include <algorithm>

namespace almanest {

// Builds the diary's paths and day keys by pure calculation, without touching the disk. A key is
// made only from numbers that give a date, and a page path only from a text that passes the same
// test, so separators or dots cannot get into a page's file name.
std::filesystem::path DaybookFolder(const std::filesystem::path& userFolder)
{
    return userFolder / kDaybookFolderName;
}

bool IsDiaryDayKey(std::string_view text)
{
    // Digits are checked first, so the conversions below cannot meet a sign or a blank.
    if (text.size() != 8 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const auto number = [&](std::size_t pos, std::size_t length) {
        return StrToIntSafe(text.substr(pos, length), 0);
    };
    // Eight digits are not enough: "20240230" stops here.
    return TryEncodeDate(number(0, 4), number(4, 2), number(6, 2)).has_value();
}

std::string DiaryDayKey(int year, int month, int day)
{
    if (!TryEncodeDate(year, month, day)) {
        throw EDiaryError(SDiaryInvalidDay + std::to_string(year) + "-" + std::to_string(month) + "-" +
                          std::to_string(day));
    }
    // Zero padding keeps the width fixed: 2024, 3, 7 gives "20240307".
    return IntToStrZero(year, 4) + IntToStrZero(month, 2) + IntToStrZero(day, 2);
}

std::string DiaryDayKeyOf(TDateTime date)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    return DiaryDayKey(year, month, day);
}

std::filesystem::path DiaryPagePath(const std::filesystem::path& daybookFolder, std::string_view dayKey)
{
    if (!IsDiaryDayKey(dayKey)) {
        throw EDiaryError(SDiaryInvalidDay + std::string(dayKey));
    }
    return daybookFolder / (std::string(dayKey) + kDaybookPageExtension);
}

} // namespace almanest
