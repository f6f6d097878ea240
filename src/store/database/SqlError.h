// The exception the database layer raises when the engine reports an error.
#pragma once

#include <stdexcept>
#include <string>

namespace almanest {

// The engine's result codes that the store tells apart (checked against the engine's header where it is
// included), so that code outside the database layer needs no engine header.
inline constexpr int kSqlOk = 0;
inline constexpr int kSqlPermission = 3;
inline constexpr int kSqlReadOnly = 8;
inline constexpr int kSqlIoError = 10;
inline constexpr int kSqlCorrupt = 11;
inline constexpr int kSqlFull = 13;
inline constexpr int kSqlCantOpen = 14;
inline constexpr int kSqlNotADatabase = 26;

class ESqlError : public std::runtime_error {
public:
    ESqlError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}

    // The engine's primary result code (SQLITE_NOTADB, SQLITE_CONSTRAINT, ...).
    int Code() const { return code_; }

private:
    int code_;
};

} // namespace almanest
