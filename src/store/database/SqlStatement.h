// One prepared SQL statement: values bound by position, stepping through rows, typed reads with defaults.
#pragma once

#include "store/database/SqlValue.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace almanest {

class SqlStatement {
public:
    SqlStatement(sqlite3* db, std::string_view sql);
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&&) = delete;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Parameters are numbered from 1, as "?" placeholders count.
    SqlStatement& Bind(int index, std::int64_t value);
    SqlStatement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    SqlStatement& Bind(int index, unsigned value) { return Bind(index, static_cast<std::int64_t>(value)); }
    SqlStatement& Bind(int index, bool value)
    {
        return Bind(index, static_cast<std::int64_t>(value ? 1 : 0));
    }
    SqlStatement& Bind(int index, double value);
    SqlStatement& Bind(int index, std::string_view value);
    SqlStatement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
    SqlStatement& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
    SqlStatement& Bind(int index, const SqlValue& value);

    // Advances to the next row: true when there is one, false when the statement is done.
    bool Step();
    // Runs a statement that returns no rows (or ignores them) to its end.
    void Run();
    // Makes the statement ready to run again; bound values stay.
    void Reset();

    // Reads of the current row by column position (from 0); a NULL gives the default.
    bool IsNull(int column) const;
    std::int64_t ReadInteger(int column, std::int64_t defaultValue = 0) const;
    double ReadFloat(int column, double defaultValue = 0) const;
    bool ReadBool(int column, bool defaultValue = false) const;
    std::string ReadText(int column, const std::string& defaultValue = {}) const;

    // The same reads by column name (compared without regard to case); an unknown name throws.
    int ColumnIndex(std::string_view name) const;
    std::int64_t ReadInteger(std::string_view name, std::int64_t defaultValue = 0) const;
    double ReadFloat(std::string_view name, double defaultValue = 0) const;
    bool ReadBool(std::string_view name, bool defaultValue = false) const;
    std::string ReadText(std::string_view name, const std::string& defaultValue = {}) const;

    int ColumnCount() const;

private:
    void Check(int result) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace almanest
