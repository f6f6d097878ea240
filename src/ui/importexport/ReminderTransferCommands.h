// The main window's commands that move reminders in and out of the user's database: the text import into a
// group, the export of chosen reminders, the import of a Quillmoss record file, and the upload and download
// pages of the maker's web service (in the desktop's browser). Each asks through the file dialog and message
// box services.
#pragma once

#include "foundation/net/Connectivity.h"
#include "store/importexport/ReminderTextImport.h"
#include "store/reminders/RemindDB.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace almanest {

// "导入提醒记录...": asks for a text file, then whether to overwrite every reminder or append, and stores
// the readable lines in `group` (the selected group, 0 when none). True when at least one reminder was
// stored.
bool ImportRemindersFromFile(QWidget* parent, TRemindDB& db, int32_t group);

// The password prompt of a protected reminder ("请输入提醒的密码：").
bool AskReminderPassword(QWidget* parent, const TScheduleInfo& info);

// "导出提醒记录...": writes the reminders (the selected rows, in list order) to a text file the user picks;
// protected ones only after their password was given. True when the file was written.
bool ExportReminders(QWidget* parent, TRemindDB& db, const std::vector<int32_t>& ids,
                     const ProtectedReminderGate& mayExport);
bool ExportReminders(QWidget* parent, TRemindDB& db, const std::vector<int32_t>& ids);

// "导入LumenkaiQuillmoss记录": asks for a record file and stores its records in the group
// "LumenkaiQuillmoss". Returns how many were stored; when some records could not be read, a message lists
// them.
int ImportQuillmossFromFile(QWidget* parent, TRemindDB& db);

// "上传提醒记录": writes every reminder to "YYYYMMDDHHMMSS.txt" in `desktopFolder` and opens the service's
// upload page, which names that file, in the desktop's browser. False when something failed (a message said
// why).
bool UploadReminders(QWidget* parent, TRemindDB& db, const std::string& desktopFolder,
                     const UrlOpener& opener);
bool UploadReminders(QWidget* parent, TRemindDB& db);

// "下载提醒记录": opens the service's page of the backups of this machine (`machineId`: its network card
// address, else its disk serial) in the desktop's browser. False when the service is not configured or no
// browser took the page (a message said why).
bool DownloadReminders(QWidget* parent, const std::string& machineId, const UrlOpener& opener);
bool DownloadReminders(QWidget* parent);

} // namespace almanest
