// Turns the records of a Quillmoss record file into reminders of the group "LumenkaiQuillmoss".
#include "store/importexport/QuillmossImport.h"

#include "foundation/reminders/ImportedReminderCheck.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/StringRoutines.h"
#include "store/database/SqlTransaction.h"

#include <array>
#include <utility>
#include <vector>

namespace almanest {

namespace {

// Imports a record file in three stages: all records are read, each is converted to a reminder and
// checked, and those that pass are stored together. ImportQuillmossFile drives this through
// ReadableReminders, which calls ReminderFromRemindRec for each record; that in turn builds the
// weekday mask and the action list with the two helpers before it. Conversion writes no reminder
// rows, so a record that breaks the limits is noted as failed without disturbing the others.
// Today's list is rebuilt after the transaction ends, whether or not it was committed.
inline constexpr char kParamsSeparator[] = "\x01";

// Quillmoss action names and the reminder actions they become.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNamedActions{{
    {"Action_Sys_Shutdown", "Action_Sys_Shutdown"},
    {"Action_Sys_Reboot", "Action_Sys_Reboot"},
    {"Action_Sys_Logoff", "Action_Sys_Logoff"},
    {"Action_Sys_PowerState", "Action_Sys_PowerState"},
    {"Action_Sys_VoiceTime", "Action_Sound_VoiceTime"},
    {"Action_Net_AdjustDateTime", "Action_Net_NetTimeAdjust"},
}};

// The advance unit of a Quillmoss unit: 0 minutes, 1 hours, 2 days.
bool AdvanceKindOf(int32_t aheadType, TScheduleRecurringKind& kind)
{
    // An unknown unit leaves `kind` as the caller passed it.
    switch (aheadType) {
    case 0:
        kind = srkMinute;
        return true;
    case 1:
        kind = srkHourly;
        return true;
    case 2:
        kind = srkDaily;
        return true;
    default:
        return false;
    }
}

} // namespace

std::string WeekdayMaskFromWeekN(std::string_view weekN)
{
    std::string mask = "0000000";
    StringList items;
    StrToStringList(weekN, ",", items);
    for (const auto& item : items) {
        // The fallback -1 lies outside both tests below, so an item that is no number sets
        // nothing.
        const int32_t day = StrToIntSafe(item.Text, -1);
        if (day == 0) {
            // Sunday is 0 in the file but last in the mask, so "0,1,3" becomes "1010001"; a
            // repeated day only sets its character again.
            mask[6] = '1';
        } else if (day >= 1 && day <= 6) {
            mask[static_cast<std::size_t>(day - 1)] = '1';
        }
    }
    return mask;
}

std::string QuillmossActions(const std::string& params, const FileExistsCheck& fileExists)
{
    const std::string action = GetStrValue(params, "Action", kParamsSeparator);
    if (action.empty()) {
        return {};
    }
    for (const auto& [quillmossName, actionName] : kNamedActions) {
        if (action == quillmossName) {
            return "ActionName=" + std::string(actionName);
        }
    }
    // An action missing from the table is taken as a program path, so a path with no such file
    // gives the empty list.
    if (!fileExists(action)) {
        return {};
    }
    return "FileName=" + action + kParamsSeparator + "ShowType=0" + kParamsSeparator +
           "ActionName=Action_Sys_RunExe";
}

TScheduleInfo ReminderFromRemindRec(const TRemindRec& rec, int32_t group, const FileExistsCheck& fileExists)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Parent = static_cast<uint32_t>(group);
    info.Caption = rec.Caption;
    info.Descript = rec.Desc;
    info.Kind = skRemind;
    info.StartTime = rec.StartTime;
    // A start at exactly midnight has a zero time part and therefore leaves isUseTime false.
    info.isUseTime = TimeOf(rec.StartTime) > 0;
    info.isAdvance = rec.AheadMinutes > 0;
    if (info.isAdvance) {
        // The count stays in the record's own unit: AheadMinutes 2 with AheadType 1 becomes two
        // hours, not two minutes.
        info.AdvanceCount = rec.AheadMinutes;
        AdvanceKindOf(rec.AheadType, info.AdvanceKind);
    } else {
        info.AdvanceKind = srkNone;
    }
    info.RecurringKind = rec.RecurringType;
    if (rec.RecurringType == srkWeekly) {
        info.RecurringConfig = WeekdayMaskFromWeekN(rec.WeekN);
    }
    info.RecurringCount = rec.RecurringNum;
    if (rec.isHaveFinishTime) {
        info.EndTime = rec.EndTime;
        info.EndKind = sekDate;
    } else {
        info.EndTime = 0;
        info.EndKind = sekNone;
    }
    info.isLunar = rec.isLunar;
    // A finished record is kept as a disabled reminder rather than dropped.
    info.Enabled = !rec.isFinished;
    info.Finished = 0;
    info.Actions = QuillmossActions(rec.Params, fileExists);
    return info;
}

int32_t QuillmossImportGroup(TGroupRows& groups)
{
    if (const int32_t existing = groups.GroupIdByCaption(kQuillmossGroupCaption); existing > 0) {
        return existing;
    }
    TRemindType group;
    group.Caption = kQuillmossGroupCaption;
    group.Parent = kRootGroupId;
    group.Level = 1;
    group.ImageIndex = kQuillmossGroupImage;
    group.SortID = 0;
    return groups.AddGroup(group);
}

namespace {

// The reminders of the records that keep the limits of an import; each other record is noted in `failed`.
std::vector<TScheduleInfo> ReadableReminders(const TEventDB& records, int32_t group,
                                             const FileExistsCheck& fileExists,
                                             std::vector<TFailedImportLine>& failed)
{
    std::vector<TScheduleInfo> reminders;
    for (int i = 0; i < records.Count(); ++i) {
        // A fresh record for each index, since GetRemind leaves `rec` unchanged when it finds
        // nothing and old values would carry over.
        TRemindRec rec;
        records.GetRemind(i, rec);
        TScheduleInfo info = ReminderFromRemindRec(rec, group, fileExists);
        try {
            CheckImportedReminder(info);
            reminders.push_back(std::move(info));
        } catch (const ElkError& error) {
            failed.push_back({i + 1, error.what()});
        }
    }
    return reminders;
}

} // namespace

TReminderImportResult ImportQuillmossFile(TRemindDB& db, const std::filesystem::path& fileName, TDateTime now,
                                          const FileExistsCheck& fileExists)
{
    const TEventDB records(fileName);
    TReminderImportResult result;
    result.LineCount = records.Count();
    // An empty or absent file ends here, before the group would be added.
    if (records.Count() == 0) {
        return result;
    }
    const int32_t group = QuillmossImportGroup(db.Groups());
    std::vector<TScheduleInfo> reminders = ReadableReminders(records, group, fileExists, result.Failed);
    try {
        // The transaction lives inside the try block, so it is destroyed before the handler runs
        // and the list is rebuilt from rows without the abandoned writes.
        SqlTransaction transaction(db.WritableDatabase());
        for (TScheduleInfo& info : reminders) {
            // The conversion computes no triggers, so they must be set before the row is saved.
            UpdateNextTrigger(info, now);
            db.Reminders().SaveReminder(true, info);
        }
        transaction.Commit();
    } catch (...) {
        db.Today().RefreshToday(now);
        throw;
    }
    db.Today().RefreshToday(now);
    result.Imported = static_cast<int>(reminders.size());
    return result;
}

} // namespace almanest
