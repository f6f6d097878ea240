// TRemindDB, the data layer of one logged-in user: the encrypted database RemindDB.db in the user's folder
// with the group table rmdTree and the reminder table rmdDat, its creation from the schema file, opening
// with the user's password, changing that password, the row operations on it, today's list of due reminders
// and the calendar's month lists.
#pragma once

#include "foundation/reminders/DynamicLink.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/StringList.h"
#include "store/reminders/DatabaseSession.h"
#include "store/reminders/DatabaseWriteAccess.h"
#include "store/reminders/GroupRows.h"
#include "store/reminders/RemindDBObserver.h"
#include "store/reminders/ReminderRows.h"
#include "store/reminders/TodayListKeeper.h"

#include <filesystem>
#include <functional>
#include <string>

namespace almanest {

// Gives the table definitions (the deciphered schema file); called only when a table must be created.
using SchemaLoader = std::function<IniFile()>;

class TRemindDB {
public:
    explicit TRemindDB(SchemaLoader schemaLoader);
    TRemindDB(const TRemindDB&) = delete;
    TRemindDB& operator=(const TRemindDB&) = delete;

    // The user's password: the key of the database (none when empty). Set before Open and CreateNew.
    void SetPassword(const std::string& password) { password_ = password; }
    const std::string& Password() const { return password_; }

    // Opens the database of a user folder and rebuilds today's list for the moment `opened` (0 = now). An
    // unencrypted database opens whatever the password. A database that cannot be written (the file, its
    // folder or its medium) opens read-only: reading works, today's list holds the triggers moved on in
    // memory, and every change raises a ReadOnly ERemindDBError with the reason. Raises ERemindDBError of the
    // kind that says what went wrong: the file is missing (it is not created), the password does not open it,
    // it is damaged, it is no database, it lacks its tables, it cannot be read.
    void Open(const std::filesystem::path& folder, TDateTime opened = 0);
    // Writes once more what today's list could not store, then closes the database.
    void Close();
    bool IsOpen() const { return session_.IsOpen(); }
    bool IsReadOnly() const { return session_.IsReadOnly(); }
    // Why the open database cannot be written; empty when it can.
    const std::string& ReadOnlyReason() const { return session_.ReadOnlyReason(); }
    // How Open finds out whether the file can be written (the file system unless replaced).
    void SetWriteAccessProbe(WriteAccessProbe probe) { writeAccess_ = std::move(probe); }

    // Creates a new database with the default groups in the folder, keyed with the password. An old
    // database there is replaced; nothing else of the folder is touched. The object is closed afterwards.
    // Raises "Delete old data failed", "Create DB path failed", "create table %s failed" or the errors of
    // CreateTableFromDefinition.
    void CreateNew(const std::filesystem::path& folder);
    // Creates one table of the open database from the schema file; true at once when the table exists.
    bool CreateTableFromDefinition(const std::string& tableName);

    // Re-keys the database of `folder` (the open one when empty) from oldPassword to newPassword (none when
    // empty) through a new file that replaces the old one when complete. False on any failure, the old file
    // being left as it was, and at once for the open database when it is read-only. The open database stays
    // open, under the new password when it was the one changed.
    bool ChangePassword(const std::string& oldPassword, const std::string& newPassword,
                        const std::filesystem::path& folder = {});

    // Runs one SQL statement of the program's own that changes rows (values belong in bound statements); a
    // blank text does nothing.
    void ExecSQL(const std::string& text);
    // The open database, for queries of the windows; raises "Database inactive!" when closed.
    SqlConnection& Database() const { return session_.Connection(); }
    // The open database for a change; raises the ReadOnly error with the reason when it is read-only.
    SqlConnection& WritableDatabase() const { return session_.WritableConnection(); }

    const std::filesystem::path& DataDir() const { return dataDir_; }
    TlkDynamicLink& TodayList() { return todayList_; }
    TReminderRows& Reminders() { return reminders_; }
    TGroupRows& Groups() { return groups_; }
    // Keeps today's list in step: every change of the rows above reaches it before any other observer.
    TTodayListKeeper& Today() { return today_; }

    // Replaces `lines` with the calendar lines of the reminder occurrences of the month (see
    // AddMonthReminderLines). Nothing happens when the month gives no date or the database is closed.
    void MonthReminders(int year, int month, bool blank, StringList& lines);
    // MonthReminders of the year and month of `date`.
    void MonthRemindersOf(StringList& lines, bool blank, TDateTime date);
    // Replaces `lines` with the calendar lines of the diary pages in the user's diary folder (see
    // DaybookFolder and MonthDaybookLines).
    void MonthDaybooks(StringList& lines, bool blank, TDateTime date);

    void AddObserver(IRemindDBObserver& observer) { observers_.Add(observer); }
    void RemoveObserver(IRemindDBObserver& observer) { observers_.Remove(observer); }

private:
    std::unique_ptr<SqlConnection> OpenIntactDatabase(const std::filesystem::path& file,
                                                      const std::string& readOnlyReason) const;
    void BuildNewDatabase(const std::filesystem::path& file);
    void StoreUnsavedChanges();
    void InsertDefaultGroups();

    SchemaLoader schemaLoader_;
    WriteAccessProbe writeAccess_ = WhyDatabaseNotWritable;
    DatabaseSession session_;
    RemindDBObservers observers_;
    TReminderRows reminders_{session_, observers_};
    TGroupRows groups_{session_, observers_};
    TlkDynamicLink todayList_;
    TTodayListKeeper today_{todayList_, reminders_};
    std::filesystem::path dataDir_;
    std::string password_;
};

} // namespace almanest
