// Where a user's diary lives: the folder "Daybook" in the user's folder, the names of its files, and the day
// keys "YYYYMMDD" that name the pages. Every path of the diary is made here, from checked day keys only, so
// that it stays inside the folder.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace almanest {

inline constexpr char kDaybookFolderName[] = "Daybook";
inline constexpr char kDaybookImageFolderName[] = "image";
inline constexpr char kBookIndexFileName[] = "book.ini";
inline constexpr char kBookIndexScratchFileName[] = "tempbook.ini";
inline constexpr char kBookTitleFileName[] = "bookTitle.ini";
inline constexpr char kDaybookPageExtension[] = ".html";

// The diary folder of a user's folder.
std::filesystem::path DaybookFolder(const std::filesystem::path& userFolder);

// Whether the text is a day key: eight digits that give a date.
bool IsDiaryDayKey(std::string_view text);
// The day key of a date; raises EDiaryError when the numbers give no date.
std::string DiaryDayKey(int year, int month, int day);
std::string DiaryDayKeyOf(TDateTime date);

// The page file of a day in the diary folder; raises EDiaryError when the key is no day key.
std::filesystem::path DiaryPagePath(const std::filesystem::path& daybookFolder, std::string_view dayKey);

} // namespace almanest
