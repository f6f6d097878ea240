// The exception the reminder store raises, and the fixed texts it raises with.
#pragma once

#include <stdexcept>
#include <string>

namespace almanest {

inline constexpr char SDatabaseInactive[] = "Database inactive!";
inline constexpr char SRecordNotFound[] = "没有找到指定的记录！";
inline constexpr char SDuplicateRecordId[] = "重复的记录编号！";
inline constexpr char SDeleteRecordFailed[] = "删除记录失败：";
inline constexpr char SNotFoundRecordById[] = "Not found record by id!";
inline constexpr char SDeleteOldDataFailed[] = "Delete old data failed";
inline constexpr char SCreateDBPathFailed[] = "Create DB path failed";
inline constexpr char SCreateTableFailed[] = "create table %s failed";
inline constexpr char SFieldCountIsZero[] = "Field count is 0!";
inline constexpr char SFieldValueIsNull[] = "Field value is null!";
inline constexpr char SInvalidFieldIni[] = "Invalid field ini:";
// Why a database could not be opened; each text is followed by details where there are any, and the file.
inline constexpr char SDatabaseNotFound[] = "找不到数据库文件：";
inline constexpr char SWrongDatabasePassword[] = "密码不对，无法解开数据库：";
inline constexpr char SDatabaseDamaged[] = "数据库文件已损坏";
inline constexpr char SNotADatabase[] = "这个文件不是提醒数据库";
inline constexpr char SDatabaseLacksTables[] = "数据库缺少它的表：";
inline constexpr char SDatabaseUnreadable[] = "无法读取数据库文件";
inline constexpr char SDatabaseNeedsRecovery[] =
    "数据库上次的修改没有写完，需要写入才能恢复，但它只能只读打开：";
// Raised by every change of a database that was opened read-only, followed by the reason.
inline constexpr char SDatabaseReadOnly[] = "数据库是只读的，修改无法保存：";
inline constexpr char SUnknownField[] = "Unknown field name: ";
inline constexpr char SSchemaFileUnreadable[] = "Cannot read the schema file ";

// What went wrong, for the callers that answer the kinds differently.
enum class TRemindDBErrorKind {
    General,       // any other failure of the store
    Missing,       // the database file does not exist
    WrongPassword, // the password does not open a file that looks like an encrypted database
    Damaged,       // the file is a database whose content is broken (cut short, pages of zeros, malformed)
    NotADatabase,  // the file is no database of ours (empty, shorter than one page, not whole pages, text)
    MissingTables, // a sound database without the reminder tables
    Unreadable,    // the file cannot be read (no permission, an input/output error)
    ReadOnly       // a change of a database opened read-only, or an open that would need to write
};

class ERemindDBError : public std::runtime_error {
public:
    explicit ERemindDBError(const std::string& message, TRemindDBErrorKind kind = TRemindDBErrorKind::General)
        : std::runtime_error(message), kind_(kind)
    {
    }

    TRemindDBErrorKind Kind() const { return kind_; }

private:
    TRemindDBErrorKind kind_;
};

} // namespace almanest
