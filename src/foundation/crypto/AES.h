// The page cipher of the diary: bytes enciphered with AES in ECB mode under a short key text, written as
// upper-case hexadecimal text behind their length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace almanest {

// The key sizes: the first 16, 24 or 32 bytes of the key text, padded with zero bytes.
enum TAESKeyKind { akk128 = 0, akk192 = 1, akk256 = 2 };

// Every byte as two upper-case hexadecimal digits, without separators.
std::string BytesToHex(std::string_view bytes);
// Reads pairs of hexadecimal digits; a single last digit is read alone. Raises ElkError for a pair that is
// no hexadecimal number.
std::string HexToBytes(std::string_view hexText);

// The hexadecimal text of: the length of `bytes` as an unsigned 64-bit little-endian integer, then the bytes
// enciphered block by block, the last block padded with zero bytes (nothing more for no bytes). The key is
// the key text's bytes. Raises ElkError for an unknown key kind.
std::string EncryptStringAES(std::string_view bytes, std::string_view keyText, int keyKind = akk128);

// Reverses EncryptStringAES. The stored length is not used: the deciphered bytes are trimmed at both ends
// (bytes 0x00..0x20), which drops the zero padding together with blanks and line breaks at either end.
// Raises ElkError when the text is not hexadecimal, shorter than the length field ("Stream read error") or
// not whole blocks ("Invalid buffer size for decryption"). A wrong key is not detected.
std::string DecryptStringAES(std::string_view hexText, std::string_view keyText, int keyKind = akk128);

// What EncryptStringAES wrote: the stored length and every deciphered byte, padding included and nothing
// trimmed, so that a reader can check them against each other. Raises as DecryptStringAES.
struct TAESDeciphered {
    std::uint64_t storedLength = 0;
    std::string bytes;
};
TAESDeciphered DecipherAES(std::string_view hexText, std::string_view keyText, int keyKind = akk128);

} // namespace almanest
