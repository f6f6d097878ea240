// One prepared SQL statement: values bound by position, stepping through rows, typed reads with defaults.
#include "store/database/SqlStatement.h"

#include "store/database/SqlError.h"

#include <sqlite3.h>
#include <strings.h>

namespace almanest {

// Compiles one SQL text, then carries it through binding, stepping and reading. Errors from
// preparing, binding and stepping become ESqlError, with the message taken from the connection,
// which must therefore stay open while the statement is in use. Values are bound before the first
// Step, columns are read after a Step that returned true, and Reset comes before binding again.
// Reads by name find the position first and hand over to the reads by position, where a NULL turns
// into the default.
SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) : db_(db)
{
    // The length is passed, so the view needs no terminating zero. With no tail pointer given,
    // only the first statement of the text is compiled.
    Check(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr));
    // A blank text or a lone comment prepares with SQLITE_OK but yields no statement.
    if (stmt_ == nullptr) {
        throw ESqlError("empty SQL statement", SQLITE_MISUSE);
    }
}

SqlStatement::~SqlStatement()
{
    // Finalizing a null pointer does nothing, which a moved-from statement relies on.
    sqlite3_finalize(stmt_);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept : db_(other.db_), stmt_(other.stmt_)
{
    // Without this both objects would finalize the same statement.
    other.stmt_ = nullptr;
}

void SqlStatement::Check(int result) const
{
    if (result != SQLITE_OK) {
        // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, becomes 19,
        // SQLITE_CONSTRAINT.
        throw ESqlError(sqlite3_errmsg(db_), result & 0xff);
    }
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t value)
{
    Check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, double value)
{
    Check(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes the engine copy the bytes, so the caller's text may go before Step. A
    // view whose data pointer is null binds NULL, not an empty text.
    Check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, const SqlValue& value)
{
    if (std::holds_alternative<std::int64_t>(value)) {
        return Bind(index, std::get<std::int64_t>(value));
    }
    if (std::holds_alternative<double>(value)) {
        return Bind(index, std::get<double>(value));
    }
    if (std::holds_alternative<std::string>(value)) {
        return Bind(index, std::string_view(std::get<std::string>(value)));
    }
    // Only std::monostate is left here, and it stands for NULL.
    Check(sqlite3_bind_null(stmt_, index));
    return *this;
}

bool SqlStatement::Step()
{
    const int result = sqlite3_step(stmt_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    // The message is copied before the reset, which may change the connection's error state.
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    throw ESqlError(message, result & 0xff);
}

void SqlStatement::Run()
{
    while (Step()) {
    }
}

void SqlStatement::Reset()
{
    // The result is ignored because it repeats the error of the last step, which Step has already
    // thrown.
    sqlite3_reset(stmt_);
}

int SqlStatement::ColumnCount() const
{
    return sqlite3_column_count(stmt_);
}

bool SqlStatement::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t SqlStatement::ReadInteger(int column, std::int64_t defaultValue) const
{
    return IsNull(column) ? defaultValue : sqlite3_column_int64(stmt_, column);
}

double SqlStatement::ReadFloat(int column, double defaultValue) const
{
    return IsNull(column) ? defaultValue : sqlite3_column_double(stmt_, column);
}

bool SqlStatement::ReadBool(int column, bool defaultValue) const
{
    // Nonzero integers such as 2 or -1 count as true; a stored 0.5 is read as the integer 0, so it
    // is false.
    return IsNull(column) ? defaultValue : sqlite3_column_int64(stmt_, column) != 0;
}

std::string SqlStatement::ReadText(int column, const std::string& defaultValue) const
{
    if (IsNull(column)) {
        return defaultValue;
    }
    // The text is fetched before its byte count, so the count belongs to the UTF-8 form; zero
    // bytes inside the text are kept.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (text == nullptr) {
        return {};
    }
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

int SqlStatement::ColumnIndex(std::string_view name) const
{
    const int count = ColumnCount();
    for (int i = 0; i < count; ++i) {
        const std::string_view columnName = sqlite3_column_name(stmt_, i);
        // Comparing sizes first keeps "id" from matching "identity". When a join returns two
        // columns of one name, the first is taken.
        if (columnName.size() == name.size() &&
            strncasecmp(columnName.data(), name.data(), name.size()) == 0) {
            return i;
        }
    }
    throw ESqlError("no column named " + std::string(name), SQLITE_RANGE);
}

std::int64_t SqlStatement::ReadInteger(std::string_view name, std::int64_t defaultValue) const
{
    return ReadInteger(ColumnIndex(name), defaultValue);
}

double SqlStatement::ReadFloat(std::string_view name, double defaultValue) const
{
    return ReadFloat(ColumnIndex(name), defaultValue);
}

bool SqlStatement::ReadBool(std::string_view name, bool defaultValue) const
{
    return ReadBool(ColumnIndex(name), defaultValue);
}

std::string SqlStatement::ReadText(std::string_view name, const std::string& defaultValue) const
{
    return ReadText(ColumnIndex(name), defaultValue);
}

} // namespace almanest
