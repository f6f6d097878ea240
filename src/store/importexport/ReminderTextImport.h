// The text import and export of reminders: reading a whole file of export lines before anything is stored,
// storing the readable ones in a group (after removing every reminder, when the user asked to overwrite),
// and writing chosen reminders, a group or every reminder as export lines.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "store/importexport/ImportReport.h"
#include "store/reminders/RemindDB.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace almanest {

// Every line of a file read into a record of its own, so that no field of one line leaks into the next.
struct TParsedReminderFile {
    std::vector<TScheduleInfo> Reminders;
    std::vector<TFailedImportLine> Failed;

    int LineCount() const { return static_cast<int>(Reminders.size() + Failed.size()); }
};

TParsedReminderFile ParseReminderLines(const std::vector<std::string>& lines);

enum class TImportMode { Append, Overwrite };

// Stores the readable reminders of the file in `group` under unused captions, as new rows, in one
// transaction: either all of them are stored or, when the store raises, none (and nothing is deleted). With
// Overwrite every reminder of every group (the recycle bin too) is deleted first, but only when the file
// has at least one readable line. Today's list is rebuilt afterwards in either case.
TReminderImportResult ImportReminderFile(TRemindDB& db, const TParsedReminderFile& file, int32_t group,
                                         TImportMode mode);

// Asked for each protected reminder before it is exported; false leaves it out.
using ProtectedReminderGate = std::function<bool(const TScheduleInfo&)>;

// The export lines of the reminders, in the order of `ids`. Raises the store's error when one cannot be
// read.
std::vector<std::string> ExportReminderLines(TReminderRows& reminders, const std::vector<int32_t>& ids,
                                             const ProtectedReminderGate& mayExport);
// The IDs of the reminders of one group, in ID order.
std::vector<int32_t> GroupReminderIds(TRemindDB& db, int32_t group);

// Writes every reminder of every group to the file (replacing it).
void DumpAllReminders(TRemindDB& db, const std::filesystem::path& fileName);

} // namespace almanest
