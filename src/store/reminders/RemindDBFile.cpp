// The file of a user's reminder database: its name, opening it with or without the password, replacing it
// under a new key, and removing it.
#include "store/reminders/RemindDBFile.h"

#include "foundation/settings/PrivateFiles.h"
#include "store/database/SqlError.h"
#include "store/reminders/FiredAlertLog.h"

#include <array>
#include <string>

namespace almanest {
namespace {

// The engine's side files of a database file, the files a new database or a new key is written to before it
// takes the old one's place, and the log of fired alerts.
constexpr std::array<const char*, 6> kSideFileSuffixes = {"-journal", "-wal", "-shm",
                                                          ".rekey",   ".new", kFiredAlertLogSuffix};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix)
{
    return std::filesystem::path(file.string() + suffix);
}

} // namespace

std::filesystem::path RemindDBPath(const std::filesystem::path& folder)
{
    return folder / kRemindDBFileName;
}

std::unique_ptr<SqlConnection> OpenDatabaseFile(const std::filesystem::path& file, std::string_view password,
                                                SqlOpenMode mode)
{
    try {
        return std::make_unique<SqlConnection>(file, std::string_view(), mode);
    } catch (const ESqlError& error) {
        if (error.Code() != kSqlNotADatabase || password.empty()) {
            throw;
        }
    }
    return std::make_unique<SqlConnection>(file, password, mode);
}

void RekeyDatabaseFile(const std::filesystem::path& file, std::string_view oldPassword,
                       std::string_view newPassword)
{
    const std::filesystem::path target = WithSuffix(file, ".rekey");
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    try {
        {
            const auto source = OpenDatabaseFile(file, oldPassword);
            const int version = source->UserVersion();
            // The source was opened without the right to create files, and an attached file inherits that;
            // an empty file is an empty database.
            if (!CreatePrivateFile(target)) {
                throw ESqlError("cannot create " + target.string(), kSqlCantOpen);
            }
            // PRAGMA rekey cannot go between an encrypted and a plain database; an export into a new file
            // can.
            auto attach = source->Prepare("ATTACH DATABASE ? AS rekeyed KEY ?");
            attach.Bind(1, target.string()).Bind(2, newPassword).Run();
            source->Execute("SELECT sqlcipher_export('rekeyed')");
            // The export does not copy the user version.
            source->Execute("PRAGMA rekeyed.user_version = " + std::to_string(version));
            source->Execute("DETACH DATABASE rekeyed");
        }
        // The new file must open with the new key before it takes the old one's place.
        {
            const SqlConnection check(target, newPassword, SqlOpenMode::ExistingOnly);
        }
        std::filesystem::rename(target, file);
    } catch (...) {
        std::filesystem::remove(target, ignored);
        throw;
    }
}

bool DeleteDatabaseFiles(const std::filesystem::path& folder)
{
    const std::filesystem::path file = RemindDBPath(folder);
    std::error_code error;
    bool removedAll = true;
    for (const char* suffix : kSideFileSuffixes) {
        std::filesystem::remove(WithSuffix(file, suffix), error);
        removedAll = removedAll && !error;
    }
    std::filesystem::remove(file, error);
    return removedAll && !error;
}

} // namespace almanest
