// Turns the records of a Quillmoss record file into reminders of the group "LumenkaiQuillmoss".
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "store/importexport/EventDB.h"
#include "store/importexport/ImportReport.h"
#include "store/reminders/RemindDB.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace almanest {

inline constexpr char kQuillmossGroupCaption[] = "LumenkaiQuillmoss";
inline constexpr int32_t kQuillmossGroupImage = 14;

// Whether a file exists; the import asks it for the program a record names.
using FileExistsCheck = std::function<bool(const std::string& fileName)>;

// The weekday mask (characters 1..7 Monday..Sunday) of a "," separated list of day numbers, 0 Sunday to
// 6 Saturday. Items that are no day number set nothing.
std::string WeekdayMaskFromWeekN(std::string_view weekN);

// The reminder's action list for the record's parameters: a power or time action by name, a program run
// when the action names an existing file, else empty (the default actions).
std::string QuillmossActions(const std::string& params, const FileExistsCheck& fileExists);

// The reminder a record stands for, in `group`; its triggers are not computed yet.
TScheduleInfo ReminderFromRemindRec(const TRemindRec& rec, int32_t group, const FileExistsCheck& fileExists);

// The ID of the group "LumenkaiQuillmoss", added below the root when no group has that caption.
int32_t QuillmossImportGroup(TGroupRows& groups);

// Stores every record of the file as a reminder of the import group, its triggers computed for `now`, all in
// one transaction, and rebuilds today's list. A record whose reminder breaks the limits of
// CheckImportedReminder (a date-time outside the years 1..9999, a count out of range) is not stored; it is
// reported as a failed line numbered by its place among the file's records. Throws ElkError when the file
// cannot be read and the store's error when a row cannot be written; nothing is stored then.
TReminderImportResult ImportQuillmossFile(TRemindDB& db, const std::filesystem::path& fileName, TDateTime now,
                                          const FileExistsCheck& fileExists);

} // namespace almanest
