// Builds the SQL that creates one table from its definition in the schema file (db.dat).
#include "store/reminders/TableSchema.h"

#include "foundation/text/StringRoutines.h"
#include "store/reminders/RemindDBError.h"

#include <algorithm>
#include <cctype>

namespace almanest {
namespace {

// Cuts every character up to the space, so tabs and line ends go too. The cast matters for UTF-8:
// as a negative char, a byte above 127 would count as blank.
std::string Trimmed(std::string_view text)
{
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string Lower(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The ";"-separated parts of a definition line, trimmed; missing parts are empty.
std::vector<std::string> Parts(const std::string& line, std::size_t minimumCount)
{
    StringList pieces;
    StrToStringList(line, ";", pieces);
    std::vector<std::string> parts;
    for (const auto& piece : pieces) {
        parts.push_back(Trimmed(piece.Text));
    }
    // Padding lets callers index up to minimumCount - 1 without a check. Longer lines keep their
    // extra parts, so the size still tells whether an optional part was given.
    if (parts.size() < minimumCount) {
        parts.resize(minimumCount);
    }
    return parts;
}

struct Column {
    std::string Name;
    std::string Type;
    std::string Size;
    std::string Default;
    bool HasDefault = false;
};

// The line "ID;number;AutoInc;" gives the name "ID", the type "autoinc" and no default. parts[1],
// the description, is passed over.
Column ParseColumn(const std::string& line)
{
    const auto parts = Parts(line, 4);
    // Only a fifth part counts as a default; the type is lowered because SqliteType compares it
    // with lower-case names.
    Column column{parts[0], Lower(parts[2]), parts[3], {}, parts.size() > 4};
    if (column.HasDefault) {
        column.Default = parts[4];
    }
    if (column.Name.empty()) {
        throw ERemindDBError("a field line has no name: " + line);
    }
    return column;
}

// Size matters for string and numeric alone: a string of size 50 becomes VARCHAR(50). An unknown
// type raises, so no table is created with a guessed column type.
std::string SqliteType(const Column& column)
{
    const std::string& type = column.Type;
    if (type == "string") {
        return "VARCHAR(" + column.Size + ")";
    }
    if (type == "int" || type == "boolean") {
        return "INTEGER";
    }
    if (type == "autoinc") {
        return "INTEGER PRIMARY KEY AUTOINCREMENT";
    }
    if (type == "datetime" || type == "float" || type == "currency") {
        return "REAL";
    }
    if (type == "numeric") {
        return "NUMERIC(" + column.Size + ")";
    }
    if (type == "memo") {
        return "TEXT";
    }
    if (type == "blob" || type == "graphic") {
        return "BLOB";
    }
    throw ERemindDBError("unknown field type \"" + column.Type + "\" of " + column.Name);
}

std::string ColumnSql(const Column& column)
{
    std::string sql = column.Name + " " + SqliteType(column);
    if (column.HasDefault) {
        // The default goes into the SQL as written, so a text default needs its own quotes in the
        // schema: "Note;;string;20;'x'" gives "Note VARCHAR(20) DEFAULT 'x'".
        sql += " DEFAULT " + column.Default;
    }
    return sql;
}

// SQLite allows one primary key: the auto-increment column already is it, so a key list naming that column
// alone adds nothing, and any other key list beside it is a mistake in the schema.
std::string PrimaryKeySql(const std::string& keyList, const std::string& autoIncColumn)
{
    if (keyList.empty()) {
        return {};
    }
    // Without an auto-increment column the list becomes a table constraint and may name several
    // columns: "A,B" gives ", PRIMARY KEY (A,B)".
    if (autoIncColumn.empty()) {
        return ", PRIMARY KEY (" + keyList + ")";
    }
    // Compared without regard to case, as SQLite treats column names.
    if (Lower(keyList) != Lower(autoIncColumn)) {
        throw ERemindDBError("the primary key must be the auto-increment column " + autoIncColumn);
    }
    return {};
}

std::string BuildCreate(const IniFile& schema, const std::string& section, const std::string& tableName,
                        int fieldCount)
{
    std::string sql = "CREATE TABLE " + tableName + " (";
    std::string autoIncColumn;
    for (int i = 0; i < fieldCount; ++i) {
        const std::string line = Trimmed(schema.ReadString(section, "Field" + std::to_string(i), ""));
        // FieldCount promises Field0 to Field(count - 1); a gap raises instead of creating a table
        // that lacks a column.
        if (line.empty()) {
            throw ERemindDBError(SFieldValueIsNull);
        }
        const Column column = ParseColumn(line);
        if (column.Type == "autoinc") {
            autoIncColumn = column.Name;
        }
        sql += (i == 0 ? "" : ", ") + ColumnSql(column);
    }
    // The key comes after the column loop because only then is the auto-increment column known,
    // and SQLite wants table constraints behind the columns.
    sql += PrimaryKeySql(Trimmed(schema.ReadString(section, "PRIMARYKEY", "")), autoIncColumn);
    return sql + ")";
}

std::vector<std::string> BuildIndexes(const IniFile& schema, const std::string& section,
                                      const std::string& tableName)
{
    std::vector<std::string> indexes;
    // Without IndexCount the table simply gets no indexes.
    const int indexCount = schema.ReadInteger(section, "IndexCount", 0);
    for (int i = 0; i < indexCount; ++i) {
        const std::string line = Trimmed(schema.ReadString(section, "Index" + std::to_string(i), ""));
        // Unlike a missing field, a missing index line ends the list quietly: with Index0 and
        // Index2 but no Index1, only Index0 is built.
        if (line.empty()) {
            break;
        }
        const auto parts = Parts(line, 4);
        // For the table T, "Day;IdxDay;UNIQUE" gives "CREATE UNIQUE INDEX IdxDay ON T (Day)";
        // without a kind the word before INDEX is left out.
        std::string sql = "CREATE " + (parts[2].empty() ? "" : parts[2] + " ") + "INDEX " + parts[1] +
                          " ON " + tableName + " (" + parts[0] + ")";
        if (!parts[3].empty()) {
            sql += " " + parts[3];
        }
        indexes.push_back(sql);
    }
    return indexes;
}

} // namespace

TableSql BuildTableSql(const IniFile& schema, const std::string& tableName)
{
    const std::string section = "Tbl_" + tableName;
    const int fieldCount = schema.ReadInteger(section, "FieldCount", 0);
    // Checked outside the try block, so this message keeps its own text without the
    // SInvalidFieldIni prefix.
    if (fieldCount < 1) {
        throw ERemindDBError(SFieldCountIsZero);
    }
    try {
        return {BuildCreate(schema, section, tableName, fieldCount),
                BuildIndexes(schema, section, tableName)};
    } catch (const std::exception& error) {
        throw ERemindDBError(std::string(SInvalidFieldIni) + error.what());
    }
}

} // namespace almanest
