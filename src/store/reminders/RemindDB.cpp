// TRemindDB: creating, opening, closing and re-keying a user's reminder database.
#include "store/reminders/RemindDB.h"

#include "foundation/text/StringRoutines.h"
#include "store/database/SqlError.h"
#include "store/database/SqlTransaction.h"
#include "store/diary/DiaryFolder.h"
#include "store/reminders/CalendarMonthLists.h"
#include "store/reminders/DatabaseFileCheck.h"
#include "store/reminders/RemindDBError.h"
#include "store/reminders/RemindDBFile.h"
#include "store/reminders/RemindType.h"
#include "store/reminders/TableSchema.h"

#include <array>
#include <fmt/printf.h>

namespace almanest {
namespace {

constexpr std::array<const char*, 2> kTables = {"rmdTree", "rmdDat"};
// The user version of a database laid out by this program.
constexpr int kSchemaVersion = 1;
// The reason of a file that the engine opened for reading only although the file system allows writing.
constexpr char kEngineOpenedReadOnly[] = "数据库文件只能读取";

const std::array<TRemindType, 8> kDefaultGroups = {{
    {kRootGroupId, "Almanest", 0, 0, 0, "", 0},
    {kRecycleBinGroupId, "垃圾箱", 0, 0, 3, "", 1},
    {3, "普通提醒", kRootGroupId, 1, 1, "", 0},
    {4, "重要提醒", kRootGroupId, 1, 7, "", 1},
    {5, "生日", kRootGroupId, 1, 12, "", 2},
    {6, "日程、计划", kRootGroupId, 1, 14, "", 3},
    {7, "约会", kRootGroupId, 1, 15, "", 4},
    {8, "其它", kRootGroupId, 1, 8, "", 5},
}};

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// At most 64 MiB of deciphered pages: 100,000 reminders take about 60 MB.
constexpr char kPageCacheSize[] = "PRAGMA cache_size = -65536";

} // namespace

TRemindDB::TRemindDB(SchemaLoader schemaLoader) : schemaLoader_(std::move(schemaLoader))
{
    observers_.Add(today_);
}

void TRemindDB::Open(const std::filesystem::path& folder, TDateTime opened)
{
    dataDir_ = folder;
    Close();
    const std::filesystem::path file = RemindDBPath(folder);
    if (!std::filesystem::exists(file)) {
        throw ERemindDBError(SDatabaseNotFound + file.string(), TRemindDBErrorKind::Missing);
    }
    std::string readOnlyReason = writeAccess_(file);
    std::unique_ptr<SqlConnection> db = OpenIntactDatabase(file, readOnlyReason);
    for (const char* table : kTables) {
        if (!db->HasTable(table)) {
            throw ERemindDBError(SDatabaseLacksTables + file.string(), TRemindDBErrorKind::MissingTables);
        }
    }
    if (readOnlyReason.empty() && db->IsReadOnly()) {
        readOnlyReason = kEngineOpenedReadOnly;
    }
    // Every page read is deciphered; a cache that holds a large store whole lets the pages, the loop and the
    // day change read it again without deciphering it again. Pages are taken only as they are read.
    db->Execute(kPageCacheSize);
    session_.Attach(std::move(db), std::move(readOnlyReason));
    reminders_.Prepare();
    today_.ClearToday();
    // Rows of alerts whose actions ran before the program ended are brought up to date first.
    today_.AttachFiredAlertLog(file);
    // A trigger moved on that cannot be stored stays in memory as an unsaved change.
    today_.RefreshToday(opened);
}

std::unique_ptr<SqlConnection> TRemindDB::OpenIntactDatabase(const std::filesystem::path& file,
                                                             const std::string& readOnlyReason) const
{
    const SqlOpenMode mode = readOnlyReason.empty() ? SqlOpenMode::ExistingOnly : SqlOpenMode::ReadOnly;
    try {
        std::unique_ptr<SqlConnection> db = OpenDatabaseFile(file, password_, mode);
        CheckOpenedDatabase(*db, file);
        return db;
    } catch (const ESqlError& error) {
        throw RefusedFileError(file, error);
    }
}

void TRemindDB::Close()
{
    StoreUnsavedChanges();
    today_.ForgetUnsavedChanges();
    session_.Close();
}

void TRemindDB::StoreUnsavedChanges()
{
    if (session_.IsOpen() && !session_.IsReadOnly()) {
        today_.RetryUnsavedChanges();
    }
}

void TRemindDB::CreateNew(const std::filesystem::path& folder)
{
    dataDir_ = folder;
    Close();
    // Side files go too: a journal left by an old database would be played back into the new one.
    std::error_code error;
    if (std::filesystem::exists(folder, error) && !DeleteDatabaseFiles(folder)) {
        throw ERemindDBError(SDeleteOldDataFailed);
    }
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw ERemindDBError(SCreateDBPathFailed);
    }
    // The database is built in a file of its own and takes its name only when complete.
    const std::filesystem::path file = RemindDBPath(folder);
    const std::filesystem::path building = file.string() + ".new";
    try {
        BuildNewDatabase(building);
        std::filesystem::rename(building, file);
    } catch (...) {
        Close();
        std::filesystem::remove(building, error);
        throw;
    }
}

void TRemindDB::BuildNewDatabase(const std::filesystem::path& file)
{
    session_.Attach(std::make_unique<SqlConnection>(file, password_, SqlOpenMode::CreateIfMissing));
    SqlConnection& db = session_.Connection();
    SqlTransaction transaction(db);
    for (const char* table : kTables) {
        if (!CreateTableFromDefinition(table)) {
            throw ERemindDBError(fmt::sprintf(SCreateTableFailed, table));
        }
    }
    InsertDefaultGroups();
    db.SetUserVersion(kSchemaVersion);
    transaction.Commit();
    Close();
}

void TRemindDB::InsertDefaultGroups()
{
    auto insert = session_.Connection().Prepare("INSERT INTO rmdTree (ID, Caption, Parent, Level, "
                                                "ImageIndex, Password, SortID) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const TRemindType& group : kDefaultGroups) {
        insert.Bind(1, group.ID).Bind(2, group.Caption).Bind(3, group.Parent).Bind(4, group.Level);
        insert.Bind(5, group.ImageIndex).Bind(6, group.Password).Bind(7, group.SortID);
        insert.Run();
        insert.Reset();
    }
}

bool TRemindDB::CreateTableFromDefinition(const std::string& tableName)
{
    SqlConnection& db = session_.Connection();
    if (db.HasTable(tableName)) {
        return true;
    }
    const TableSql sql = BuildTableSql(schemaLoader_(), tableName);
    try {
        db.Execute(sql.Create);
        for (const std::string& index : sql.Indexes) {
            db.Execute(index);
        }
    } catch (const ESqlError& error) {
        throw ERemindDBError(std::string(SInvalidFieldIni) + error.what());
    }
    return true;
}

bool TRemindDB::ChangePassword(const std::string& oldPassword, const std::string& newPassword,
                               const std::filesystem::path& folder)
{
    const std::filesystem::path target = folder.empty() ? dataDir_ : folder;
    const bool reopen = session_.IsOpen() && SameFolder(target, dataDir_);
    if (reopen && session_.IsReadOnly()) {
        return false;
    }
    // Today's list, its held alerts and its log stay: the same data comes back under the new key.
    if (reopen) {
        StoreUnsavedChanges();
        session_.Close();
    }
    bool changed = false;
    try {
        RekeyDatabaseFile(RemindDBPath(target), oldPassword, newPassword);
        changed = true;
    } catch (const std::exception&) {
        // The old file is untouched; the result says so.
    }
    if (!reopen) {
        return changed;
    }
    if (changed) {
        password_ = newPassword;
    }
    try {
        session_.Attach(OpenDatabaseFile(RemindDBPath(dataDir_), password_));
    } catch (const std::exception&) {
        return false;
    }
    return changed;
}

void TRemindDB::MonthReminders(int year, int month, bool blank, StringList& lines)
{
    const std::optional<CalendarMonth> range = CalendarMonthOf(year, month);
    if (!range || !IsOpen()) {
        return;
    }
    lines.Clear();
    AddMonthReminderLines(ReadMonthReminders(Database(), *range), *range, blank, lines);
}

void TRemindDB::MonthRemindersOf(StringList& lines, bool blank, TDateTime date)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    MonthReminders(year, month, blank, lines);
}

void TRemindDB::MonthDaybooks(StringList& lines, bool blank, TDateTime date)
{
    MonthDaybookLines(DaybookFolder(dataDir_), blank, date, lines);
}

void TRemindDB::ExecSQL(const std::string& text)
{
    if (IsBlank(text)) {
        return;
    }
    session_.WritableConnection().Execute(text);
}

} // namespace almanest
