// Reading and writing the enciphered page files and the plain HTML files of the diary.
#include "store/diary/DiaryPageFile.h"

#include "foundation/crypto/AES.h"
#include "foundation/settings/AtomicFile.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"
#include "foundation/text/WebPageText.h"
#include "store/diary/DiaryError.h"
#include "store/diary/DiaryPageHtml.h"

#include <algorithm>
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
    if (!WriteFileAtomically(file, bytes, FileAccess::OwnerOnly)) {
        throw ElkError(SFileUnwritable + file.string());
    }
}

constexpr std::size_t kCipherBlockBytes = 16;

bool IsControlByte(char c)
{
    return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n';
}

// A page written without the check value can only be checked by what the right key gives: the bytes after
// the stored length are the zero padding of the last block, and the text is markup without control bytes.
bool IsPageWithoutCheck(const TAESDeciphered& page)
{
    if (page.storedLength > page.bytes.size() || page.bytes.size() - page.storedLength >= kCipherBlockBytes) {
        return false;
    }
    const std::string_view all(page.bytes);
    const std::string_view padding = all.substr(page.storedLength);
    const std::string_view text = all.substr(0, page.storedLength);
    const std::string_view trimmed = TrimBlanks(text);
    return std::all_of(padding.begin(), padding.end(), [](char c) { return c == '\0'; }) &&
           std::none_of(text.begin(), text.end(), IsControlByte) &&
           (trimmed.empty() || trimmed.front() == '<');
}

// The GBK page text of a deciphered page file; raises EDiaryWrongKey when it is no page.
std::string_view PageText(const TAESDeciphered& page)
{
    const std::string_view trimmed = TrimBlanks(page.bytes);
    if (trimmed.starts_with(kDiaryPageCheck)) {
        return TrimBlanks(trimmed.substr(std::string_view(kDiaryPageCheck).size()));
    }
    if (!IsPageWithoutCheck(page)) {
        throw EDiaryWrongKey(SDiaryWrongKey);
    }
    return trimmed;
}

} // namespace

std::optional<std::string> LoadEncryptedFile(const std::filesystem::path& file, std::string_view key)
{
    const std::optional<std::string> content = ReadWholeFile(file);
    if (!content) {
        return std::nullopt;
    }
    const TAESDeciphered page = DecipherAES(*content, Utf8ToGb18030(key), akk128);
    return Gb18030ToUtf8(PageText(page));
}

void SaveEncryptedFile(const std::filesystem::path& file, std::string_view html, std::string_view key)
{
    ReplaceFile(file, EncryptStringAES(kDiaryPageCheck + Utf8ToGbkHtml(html), Utf8ToGb18030(key), akk128));
}

std::optional<std::string> ImportHtmlFile(const std::filesystem::path& file)
{
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        return std::nullopt;
    }
    // A byte-order mark says UTF-8 whatever the page declares: a damaged byte after it becomes U+FFFD
    // instead of turning the whole page, the mark included, into GBK.
    constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
    if (bytes->starts_with(kUtf8ByteOrderMark)) {
        return SanitizeUtf8(std::string_view(*bytes).substr(kUtf8ByteOrderMark.size()));
    }
    // Pages exported by earlier versions declared UTF-8 over GBK bytes.
    const std::string charset = DeclaredCharset(*bytes, "");
    if ((charset == "utf-8" || charset == "utf8") && !IsValidUtf8(*bytes)) {
        return Gb18030ToUtf8(*bytes);
    }
    return WebPageToUtf8(*bytes, "");
}

void ExportHtmlFile(const std::filesystem::path& file, std::string_view html)
{
    ReplaceFile(file, Utf8ToGbkHtml(ExportDocumentHtml(html)));
}

} // namespace almanest
