// Turns a fetched web page into UTF-8 text from the charset it declares: the Content-Type header, else a
// charset in a meta tag or an XML declaration near its top; GBK (read as GB18030) when it declares none.
#include "foundation/text/WebPageText.h"

#include "foundation/text/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace almanest {
namespace {

// How far into a page a meta tag or XML declaration is looked for.
constexpr std::size_t kDeclarationWindow = 4096;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsCharsetChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':';
}

// The charset name after `marker` in lower-case text: optional quotes and blanks, then the name.
std::string NameAfter(const std::string& lowerText, std::string_view marker)
{
    const std::size_t found = lowerText.find(marker);
    if (found == std::string::npos) {
        return {};
    }
    std::size_t start = found + marker.size();
    while (start < lowerText.size() &&
           (lowerText[start] == '"' || lowerText[start] == '\'' || lowerText[start] == ' ')) {
        ++start;
    }
    std::size_t end = start;
    while (end < lowerText.size() && IsCharsetChar(lowerText[end])) {
        ++end;
    }
    return lowerText.substr(start, end - start);
}

} // namespace

std::string DeclaredCharset(std::string_view body, std::string_view contentType)
{
    if (std::string fromHeader = NameAfter(Lower(contentType), "charset="); !fromHeader.empty()) {
        return fromHeader;
    }
    if (body.starts_with("\xEF\xBB\xBF")) {
        return "utf-8";
    }
    const std::string top = Lower(body.substr(0, kDeclarationWindow));
    if (top.starts_with("<?xml")) {
        const std::string declaration = top.substr(0, top.find("?>"));
        if (std::string fromXml = NameAfter(declaration, "encoding="); !fromXml.empty()) {
            return fromXml;
        }
    }
    return NameAfter(top, "charset=");
}

std::string WebPageToUtf8(std::string_view body, std::string_view contentType)
{
    const std::string charset = DeclaredCharset(body, contentType);
    if (charset == "utf-8" || charset == "utf8") {
        return SanitizeUtf8(body.starts_with("\xEF\xBB\xBF") ? body.substr(3) : body);
    }
    // A charset iconv does not know is read as a page that declares none.
    std::optional<std::string> text = charset.empty() ? std::nullopt : CharsetToUtf8(body, charset);
    return text ? std::move(*text) : Gb18030ToUtf8(body);
}

} // namespace almanest
