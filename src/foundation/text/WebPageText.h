// Turns a fetched web page into UTF-8 text from the charset it declares: the Content-Type header, else a
// charset in a meta tag or an XML declaration near its top, or a UTF-8 byte order mark; GBK (read as GB18030)
// when it declares none.
#pragma once

#include <string>
#include <string_view>

namespace almanest {

// The charset the page declares, in lower case; empty when it declares none.
std::string DeclaredCharset(std::string_view body, std::string_view contentType);

// The page as UTF-8, decoded from the charset it declares when iconv knows it (bytes that do not decode
// become U+FFFD); a page that declares none, or a charset iconv does not know, is read as GBK (GB18030).
std::string WebPageToUtf8(std::string_view body, std::string_view contentType);

} // namespace almanest
