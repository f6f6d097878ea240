// The one place where text changes encoding: UTF-8 inside the program, GBK/GB18030 in files and on the wire.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace almanest {

// Decodes GB18030 (a superset of GBK) into UTF-8. A byte sequence that is not valid GB18030 becomes
// U+FFFD for its first byte and decoding goes on with the next byte; a truncated sequence at the end
// becomes one U+FFFD. Never throws.
std::string Gb18030ToUtf8(std::string_view bytes);

// Encodes UTF-8 as GB18030, which is byte for byte GBK for every character GBK has and encodes every
// other character too, so nothing is lost. Bytes that are not valid UTF-8 are written as "?".
std::string Utf8ToGb18030(std::string_view utf8);

// Encodes UTF-8 as pure GBK for HTML files: characters GBK lacks become numeric character references
// ("&#128512;"). Bytes that are not valid UTF-8 are written as "?".
std::string Utf8ToGbkHtml(std::string_view utf8);

// The display width of a text counted as GBK bytes: one per ASCII character, two per other character.
std::size_t GbkByteWidth(std::string_view utf8);

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The length in bytes of the UTF-8 character that starts at `pos` (1 for a stray or invalid byte, so that
// stepping by it always moves forward). `pos` must be inside the text.
std::size_t Utf8CharLengthAt(std::string_view text, std::size_t pos);

// The UTF-8 form of one Unicode code point; U+FFFD for a surrogate or a value above U+10FFFF.
std::string CodePointToUtf8(char32_t codePoint);

// The text with every byte that is not part of a well-formed UTF-8 character replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

} // namespace almanest
