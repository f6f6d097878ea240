// The text cipher: a whole text enciphered under a pass phrase into printable Base64 text, and back.
#pragma once

#include <string>
#include <string_view>

namespace almanest {

// The byte that fills the block whose encryption is the cipher's initial register. Both ciphers of the
// program derive their initial value from a block of this byte.
inline constexpr unsigned char kCipherIvFillByte = 0x00;

// Enciphers a UTF-8 text: its GBK bytes go through Blowfish in 8-bit cipher feedback, keyed by the SHA-256
// digest of the pass phrase's GBK bytes, and come out as Base64 without line breaks (RFC 4648 alphabet,
// "=" padding). The same text and phrase always give the same result; the empty text gives the empty text.
std::string EncryptString(std::string_view text, std::string_view passPhrase);

// Deciphers what EncryptString wrote and returns the UTF-8 text. Blanks and line breaks in the Base64 text
// are skipped. Throws ElkError when the text is not Base64. A wrong phrase is not detected: it gives
// unreadable text.
std::string DecryptString(std::string_view base64Text, std::string_view passPhrase);

} // namespace almanest
