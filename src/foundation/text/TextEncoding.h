// The one place where text changes encoding: UTF-8 inside the program, GBK/GB18030 in files and on the wire.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

// The one reading and the one writing of GBK text for the whole program. Reading is GB18030 (a superset of
// GBK) that also accepts CP936, the Windows code page of GBK, where the byte 0x80 is "€"; writing is
// GB18030, byte for byte GBK (CP936) for every character GBK has, "€" included. Every character written
// reads back as itself, the private-use characters U+E78D..U+E864 included.

// Decodes GB18030 / CP936 into UTF-8. A byte sequence that is not valid becomes U+FFFD for its first byte
// and decoding goes on with the next byte; a truncated sequence at the end becomes one U+FFFD. Never
// throws.
std::string Gb18030ToUtf8(std::string_view bytes);

// One line of a GB18030 file: its text and the bytes it was read from (line end left out). A writer keeps
// the bytes of a line whose text it did not change, so that even bytes that did not decode stay as they were.
struct Gb18030Line {
    std::string text;
    std::string bytes;
};
// Splits GB18030 bytes into lines at CR LF, CR or LF and decodes each as Gb18030ToUtf8 does; a final line
// end starts no further line.
std::vector<Gb18030Line> Gb18030ToUtf8Lines(std::string_view bytes);

// Encodes UTF-8 as GB18030, which is byte for byte GBK for every character GBK has and encodes every
// other character too, so nothing is lost. Bytes that are not valid UTF-8 are written as "?".
std::string Utf8ToGb18030(std::string_view utf8);

// Encodes UTF-8 as pure GBK for HTML files: characters GBK lacks become numeric character references
// ("&#128512;"). Bytes that are not valid UTF-8 are written as "?".
std::string Utf8ToGbkHtml(std::string_view utf8);

// Decodes text in a charset iconv knows ("big5", "iso-8859-1", "shift_jis" ...) into UTF-8; a byte sequence
// that does not decode becomes U+FFFD. GBK and its relatives read as Gb18030ToUtf8, UTF-8 as SanitizeUtf8.
// Nothing when the name is no charset iconv knows.
std::optional<std::string> CharsetToUtf8(std::string_view bytes, std::string_view charset);

// The display width of a text counted as GBK bytes: one per ASCII character, two per other character.
std::size_t GbkByteWidth(std::string_view utf8);

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The length in bytes of the UTF-8 character that starts at `pos` (1 for a stray or invalid byte, so that
// stepping by it always moves forward). `pos` must be inside the text.
std::size_t Utf8CharLengthAt(std::string_view text, std::size_t pos);

// The length in bytes of the GB18030 character that starts at `pos`: 2 for a GBK pair, 4 for a four-byte
// sequence, else 1 (ASCII or a stray byte). `pos` must be inside the text.
std::size_t GbkCharLengthAt(std::string_view text, std::size_t pos);

// The UTF-8 form of one Unicode code point; U+FFFD for a surrogate or a value above U+10FFFF.
std::string CodePointToUtf8(char32_t codePoint);

// The text with every byte that is not part of a well-formed UTF-8 character replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

} // namespace almanest
