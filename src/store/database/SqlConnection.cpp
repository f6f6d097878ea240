// One open connection to an SQLCipher database file, keyed with a password or unencrypted.
#include "store/database/SqlConnection.h"

#include "foundation/settings/PrivateFiles.h"
#include "store/database/SqlError.h"

#include <sqlite3.h>

namespace almanest {

static_assert(kSqlOk == SQLITE_OK && kSqlPermission == SQLITE_PERM && kSqlReadOnly == SQLITE_READONLY &&
              kSqlIoError == SQLITE_IOERR && kSqlCorrupt == SQLITE_CORRUPT && kSqlFull == SQLITE_FULL &&
              kSqlCantOpen == SQLITE_CANTOPEN && kSqlNotADatabase == SQLITE_NOTADB);

SqlConnection::SqlConnection(const std::filesystem::path& file, std::string_view key, SqlOpenMode mode)
    : file_(file)
{
    // sqlite3_open would create a missing file; the flags say exactly what may happen.
    int flags = SQLITE_OPEN_NOMUTEX;
    if (mode == SqlOpenMode::ReadOnly) {
        flags |= SQLITE_OPEN_READONLY;
    } else {
        flags |= SQLITE_OPEN_READWRITE;
    }
    if (mode == SqlOpenMode::CreateIfMissing) {
        flags |= SQLITE_OPEN_CREATE;
        // The user's data is the owner's alone, whatever the umask; SQLite gives its journals the same mode.
        CreatePrivateFile(file);
    }
    const int result = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (result != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        throw ESqlError(message + ": " + file.string(), result & 0xff);
    }
    try {
        CheckCipherEngine();
        if (!key.empty()) {
            const int keyed = sqlite3_key(db_, key.data(), static_cast<int>(key.size()));
            if (keyed != SQLITE_OK) {
                throw ESqlError(sqlite3_errmsg(db_), keyed & 0xff);
            }
        }
        CheckKey();
    } catch (...) {
        Close();
        throw;
    }
}

SqlConnection::~SqlConnection()
{
    Close();
}

void SqlConnection::Close() noexcept
{
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Another SQLite library loaded in SQLCipher's place would ignore the key and write the data in the clear.
void SqlConnection::CheckCipherEngine()
{
    SqlStatement version(db_, "PRAGMA cipher_version");
    if (!version.Step() || version.ReadText(0).empty()) {
        throw ESqlError("the database engine is not SQLCipher", SQLITE_ERROR);
    }
}

// The key is only tried at the first read: a wrong key or an unencrypted file read with a key fails here.
// Bytes that a wrong key turns into a first page with a format the engine does not know are refused with a
// plain error; that too means the key does not open the file.
void SqlConnection::CheckKey()
{
    try {
        SqlStatement probe(db_, "SELECT count(*) FROM sqlite_master");
        probe.Run();
    } catch (const ESqlError& error) {
        if (error.Code() != SQLITE_ERROR) {
            throw;
        }
        throw ESqlError(error.what(), SQLITE_NOTADB);
    }
}

void SqlConnection::Execute(std::string_view sql)
{
    const std::string text(sql);
    char* error = nullptr;
    const int result = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        const std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw ESqlError(message, result & 0xff);
    }
}

SqlStatement SqlConnection::Prepare(std::string_view sql)
{
    return SqlStatement(db_, sql);
}

std::int64_t SqlConnection::LastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int SqlConnection::Changes() const
{
    return sqlite3_changes(db_);
}

bool SqlConnection::InTransaction() const
{
    return sqlite3_get_autocommit(db_) == 0;
}

int SqlConnection::UserVersion()
{
    SqlStatement statement(db_, "PRAGMA user_version");
    return statement.Step() ? static_cast<int>(statement.ReadInteger(0)) : 0;
}

void SqlConnection::SetUserVersion(int version)
{
    // PRAGMA takes no bound values; the text is built from an integer only.
    Execute("PRAGMA user_version = " + std::to_string(version));
}

bool SqlConnection::HasTable(std::string_view name)
{
    SqlStatement statement(db_,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    statement.Bind(1, name);
    return statement.Step();
}

bool SqlConnection::IsReadOnly() const
{
    return sqlite3_db_readonly(db_, "main") == 1;
}

} // namespace almanest
