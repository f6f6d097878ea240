// One open connection to an SQLCipher database file, keyed with a password or unencrypted.
#pragma once

#include "store/database/SqlStatement.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;

namespace almanest {

enum class SqlOpenMode {
    ExistingOnly, // a missing file is an error and is not created
    CreateIfMissing,
    ReadOnly // an existing file, read and never written
};

class SqlConnection {
public:
    // Opens the file read-write, or read-only in ReadOnly mode. An empty key opens it unencrypted. Throws
    // ESqlError when the file is missing (ExistingOnly, ReadOnly), when the key does not open it, or when the
    // engine is not SQLCipher.
    SqlConnection(const std::filesystem::path& file, std::string_view key, SqlOpenMode mode);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Runs statements that take no values (schema statements, fixed texts).
    void Execute(std::string_view sql);
    SqlStatement Prepare(std::string_view sql);

    std::int64_t LastInsertId() const;
    // The number of rows the last INSERT, UPDATE or DELETE changed.
    int Changes() const;
    // True while a transaction is open.
    bool InTransaction() const;

    int UserVersion();
    void SetUserVersion(int version);
    bool HasTable(std::string_view name);
    // True when the engine will not write the file: opened ReadOnly, or a file it could only open for
    // reading.
    bool IsReadOnly() const;

    const std::filesystem::path& File() const { return file_; }

private:
    void Close() noexcept;
    void CheckCipherEngine();
    void CheckKey();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

} // namespace almanest
