// The text import and export of reminders through files of export lines.
#include "store/importexport/ReminderTextImport.h"

#include "foundation/reminders/ReminderExportLine.h"
#include "store/database/SqlTransaction.h"
#include "store/importexport/ReminderTextFile.h"
#include "store/reminders/UniqueCaptions.h"

#include <exception>

namespace almanest {

// Moves reminders between export lines and the store. An import has two steps: ParseReminderLines
// sorts the lines into reminders and failures without touching the store, and ImportReminderFile
// passes the readable ones to StoreReminders, which writes them in one transaction. Exports run
// the other way, turning reminders read by ID, or all of them, into lines. After an import with
// readable lines, today's list is rebuilt both on success and on failure.
TParsedReminderFile ParseReminderLines(const std::vector<std::string>& lines)
{
    TParsedReminderFile parsed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TScheduleInfo info;
        InitScheduleInfo(info);
        try {
            LineToScheduleInfo(lines[i], info);
            parsed.Reminders.push_back(std::move(info));
        } catch (const std::exception& error) {
            parsed.Failed.push_back({static_cast<int>(i + 1), error.what()});
        }
    }
    return parsed;
}

namespace {

void DeleteEveryReminder(TRemindDB& db)
{
    // The IDs are gathered completely before deletion starts, so rows are not removed while the
    // query is still stepping over them.
    std::vector<int32_t> ids;
    auto select = db.Database().Prepare("SELECT ID FROM rmdDat");
    while (select.Step()) {
        ids.push_back(static_cast<int32_t>(select.ReadInteger(0)));
    }
    db.Reminders().DeleteReminders(ids);
}

void StoreReminders(TRemindDB& db, const TParsedReminderFile& file, int32_t group, TImportMode mode)
{
    SqlTransaction transaction(db.WritableDatabase());
    // The deletion belongs to the transaction, so a later failed save brings the old reminders
    // back.
    if (mode == TImportMode::Overwrite) {
        DeleteEveryReminder(db);
    }
    // The captions must be read after the deletion, else those of the removed reminders would
    // still count as taken.
    UniqueCaptions captions(db.Reminders().CaptionsInUse());
    for (TScheduleInfo info : file.Reminders) {
        info.ID = 0;
        info.Caption = captions.Take(info.Caption);
        info.Parent = static_cast<uint32_t>(group);
        db.Reminders().SaveReminder(true, info);
    }
    transaction.Commit();
}

} // namespace

TReminderImportResult ImportReminderFile(TRemindDB& db, const TParsedReminderFile& file, int32_t group,
                                         TImportMode mode)
{
    TReminderImportResult result;
    result.LineCount = file.LineCount();
    result.Failed = file.Failed;
    if (file.Reminders.empty()) {
        return result;
    }
    try {
        StoreReminders(db, file, group, mode);
    } catch (...) {
        // The rows are back as they were; the list followed the abandoned writes, so it is rebuilt.
        db.Today().RefreshToday(0);
        throw;
    }
    result.Imported = static_cast<int>(file.Reminders.size());
    db.Today().RefreshToday(0);
    return result;
}

std::vector<std::string> ExportReminderLines(TReminderRows& reminders, const std::vector<int32_t>& ids,
                                             const ProtectedReminderGate& mayExport)
{
    std::vector<std::string> lines;
    for (int32_t id : ids) {
        TScheduleInfo info;
        reminders.ReadReminderById(id, info);
        // The gate is asked only for protected reminders; one it refuses is skipped and the rest
        // still go out.
        if (info.isSecurity && !mayExport(info)) {
            continue;
        }
        lines.push_back(ScheduleInfoToLine(info));
    }
    return lines;
}

std::vector<int32_t> GroupReminderIds(TRemindDB& db, int32_t group)
{
    auto select = db.Database().Prepare("SELECT ID FROM rmdDat WHERE Parent = ? ORDER BY ID");
    select.Bind(1, group);
    std::vector<int32_t> ids;
    while (select.Step()) {
        ids.push_back(static_cast<int32_t>(select.ReadInteger(0)));
    }
    return ids;
}

void DumpAllReminders(TRemindDB& db, const std::filesystem::path& fileName)
{
    // All lines are built before the file is touched, so an error while reading leaves the old
    // file in place.
    std::vector<std::string> lines;
    for (const TScheduleInfo& info : db.Reminders().ReadAllReminders()) {
        lines.push_back(ScheduleInfoToLine(info));
    }
    SaveReminderTextFile(fileName, lines);
}

} // namespace almanest
