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
inline constexpr char SDatabaseNotFound[] = "Database file not found: ";
inline constexpr char SWrongDatabasePassword[] = "Wrong database password!";
inline constexpr char SDatabaseDamaged[] = "The database lacks its tables: ";
inline constexpr char SUnknownField[] = "Unknown field name: ";
inline constexpr char SSchemaFileUnreadable[] = "Cannot read the schema file ";

class ERemindDBError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace almanest
