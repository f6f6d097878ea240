// Reading and writing the enciphered page files and the plain HTML files of the diary.
#include "store/diary/DiaryPageFile.h"

#include "foundation/crypto/AES.h"
#include "foundation/settings/AtomicFile.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"
#include "foundation/text/WebPageText.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace almanest {
namespace {

constexpr char SFileUnreadable[] = "无法读取文件：";
constexpr char SFileUnwritable[] = "无法写入文件：";

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!std::filesystem::is_regular_file(file, error) || !stream) {
        throw ElkError(SFileUnreadable + file.string());
    }
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        throw ElkError(SFileUnreadable + file.string());
    }
    return bytes;
}

void ReplaceFile(const std::filesystem::path& file, std::string_view bytes)
{
    if (!WriteFileAtomically(file, bytes)) {
        throw ElkError(SFileUnwritable + file.string());
    }
}

} // namespace

std::optional<std::string> LoadEncryptedFile(const std::filesystem::path& file, std::string_view key)
{
    const std::optional<std::string> content = ReadWholeFile(file);
    if (!content) {
        return std::nullopt;
    }
    return Gb18030ToUtf8(DecryptStringAES(*content, Utf8ToGb18030(key), akk128));
}

void SaveEncryptedFile(const std::filesystem::path& file, std::string_view html, std::string_view key)
{
    ReplaceFile(file, EncryptStringAES(Utf8ToGbkHtml(html), Utf8ToGb18030(key), akk128));
}

std::optional<std::string> ImportHtmlFile(const std::filesystem::path& file)
{
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        return std::nullopt;
    }
    return WebPageToUtf8(*bytes, "");
}

void ExportHtmlFile(const std::filesystem::path& file, std::string_view html)
{
    ReplaceFile(file, Utf8ToGbkHtml(html));
}

} // namespace almanest
