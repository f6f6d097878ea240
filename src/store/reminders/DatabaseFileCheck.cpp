// Telling what a database file is when it does not open as it should.
#include "store/reminders/DatabaseFileCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

namespace almanest {
namespace {

// The first bytes of every database file that is not encrypted.
constexpr std::string_view kPlainDatabaseHeader{"SQLite format 3\0", 16};
constexpr char kEmptyFile[] = "文件是空的";
// The newline is part of the text, so cutting this length removes the whole line.
constexpr char kDatabaseNameLine[] = "*** in database main ***\n";

std::string FileMessage(const char* lead, const std::string& detail, const std::filesystem::path& file)
{
    return std::string(lead) + "（" + detail + "）：" + file.string();
}

ERemindDBError Damaged(const std::string& detail, const std::filesystem::path& file)
{
    // The kind lets a caller tell the cases apart without reading the message.
    return ERemindDBError(FileMessage(SDatabaseDamaged, detail, file), TRemindDBErrorKind::Damaged);
}

ERemindDBError NotADatabase(const std::string& detail, const std::filesystem::path& file)
{
    return ERemindDBError(FileMessage(SNotADatabase, detail, file), TRemindDBErrorKind::NotADatabase);
}

ERemindDBError Unreadable(const std::string& detail, const std::filesystem::path& file)
{
    return ERemindDBError(FileMessage(SDatabaseUnreadable, detail, file), TRemindDBErrorKind::Unreadable);
}

// Printable characters and line layout only; bytes from 0x80 on belong to the characters of any encoding.
bool LooksLikeText(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        // Where char is signed, bytes from 0x80 on would be negative and fail the 0x20 test
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte != 0x7f) || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
    });
}

// A file the key did not open, judged by its size and its first page.
ERemindDBError UnopenedFileError(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return Unreadable(std::strerror(errno), file);
    }
    std::string head(kEncryptedPageSize, '\0');
    stream.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than a page sets only the end and fail bits, not bad, and goes on to be
    // judged.
    if (stream.bad()) {
        return Unreadable(std::strerror(errno), file);
    }
    // Cut to the bytes really read: the zero padding of a 300-byte text file would otherwise make
    // it fail the text test.
    head.resize(static_cast<std::size_t>(stream.gcount()));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return Unreadable(error.message(), file);
    }
    // This comes first because an empty head would pass both the all-zero and the text test below.
    if (size == 0) {
        return NotADatabase(kEmptyFile, file);
    }
    if (head.starts_with(kPlainDatabaseHeader)) {
        return Damaged("文件头是数据库的，内容却无法读取", file);
    }
    if (head.find_first_not_of('\0') == std::string::npos) {
        return Damaged("文件的第一页全是零", file);
    }
    // Tested before the sizes, so that a short text file is named as text and not merely as too
    // small.
    if (LooksLikeText(head)) {
        return NotADatabase("这是一个文本文件", file);
    }
    if (size < kEncryptedPageSize) {
        return NotADatabase("文件不足一页", file);
    }
    // 5000 bytes leave 904 after four pages of 1024, so the file is refused here; 5120 bytes are
    // exactly five pages and pass.
    if (size % kEncryptedPageSize != 0) {
        return NotADatabase("文件不是由整页组成的", file);
    }
    return ERemindDBError(SWrongDatabasePassword + file.string(), TRemindDBErrorKind::WrongPassword);
}

std::int64_t PragmaNumber(SqlConnection& db, std::string_view pragma)
{
    auto statement = db.Prepare(pragma);
    // No row gives 0, which CheckOpenedDatabase reports as damage when it is the page size.
    return statement.Step() ? statement.ReadInteger(0) : 0;
}

} // namespace

ERemindDBError RefusedFileError(const std::filesystem::path& file, const ESqlError& error)
{
    switch (error.Code()) {
    // Only this code needs a look at the file's bytes; for the other cases the engine's code
    // already decides the kind.
    case kSqlNotADatabase:
        return UnopenedFileError(file);
    case kSqlCorrupt:
        return Damaged(error.what(), file);
    case kSqlReadOnly:
        return ERemindDBError(SDatabaseNeedsRecovery + file.string(), TRemindDBErrorKind::ReadOnly);
    case kSqlPermission:
    case kSqlIoError:
    case kSqlCantOpen:
        return Unreadable(error.what(), file);
    default:
        return ERemindDBError(error.what());
    }
}

void CheckOpenedDatabase(SqlConnection& db, const std::filesystem::path& file)
{
    try {
        const auto pageSize = static_cast<std::uintmax_t>(PragmaNumber(db, "PRAGMA page_size"));
        const auto pageCount = static_cast<std::uintmax_t>(PragmaNumber(db, "PRAGMA page_count"));
        const std::uintmax_t size = std::filesystem::file_size(file);
        // An empty file would pass the next test, since with no pages 0 is a whole multiple and
        // not less than 0.
        if (size == 0) {
            throw NotADatabase(kEmptyFile, file);
        }
        // The zero test must stand first, as it guards the remainder against division by zero.
        // With 10 pages of 1024 the file needs 10240 bytes: 8192 is made of whole pages but too
        // short, while a longer file of whole pages passes.
        if (pageSize == 0 || size % pageSize != 0 || size < pageCount * pageSize) {
            throw Damaged("文件被截短了", file);
        }
        // The argument 1 ends the check at the first problem, which is enough for the message.
        auto check = db.Prepare("PRAGMA quick_check(1)");
        std::string verdict = check.Step() ? check.ReadText(0) : "ok";
        if (verdict != "ok") {
            // The engine names the database first on a line of its own.
            if (verdict.starts_with(kDatabaseNameLine)) {
                verdict.erase(0, std::strlen(kDatabaseNameLine));
            }
            throw Damaged("完整性检查未通过：" + verdict, file);
        }
    } catch (const ESqlError& error) {
        // An engine error during these checks counts as damage whatever its code, unlike in
        // RefusedFileError.
        throw Damaged(error.what(), file);
    } catch (const std::filesystem::filesystem_error& error) {
        throw Unreadable(error.what(), file);
    }
}

} // namespace almanest
