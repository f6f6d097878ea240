// The diary's page cipher: AES-ECB with zero padding behind a 64-bit length, as hexadecimal text.
#include "foundation/crypto/AES.h"

#include "foundation/text/LibraryError.h"

#include <algorithm>
#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <cstdint>
#include <fmt/format.h>

namespace almanest {
namespace {

using CryptoPP::AES;
using CryptoPP::byte;
using CryptoPP::SecByteBlock;

// Encrypts byte strings into hexadecimal text and back. The text holds eight length bytes followed
// by the AES blocks, all as hex digits. Encryption pads the bytes, enciphers them and puts the
// unencrypted length in front; DecipherAES checks and undoes these steps, and DecryptStringAES
// also trims the result. Both directions build the key through KeyOf, so they must be given the
// same key text and key kind. Bad input is reported as ElkError.
constexpr std::size_t kLengthFieldBytes = 8;
constexpr char SInvalidBufferSize[] = "Invalid buffer size for decryption";
constexpr char SStreamReadError[] = "Stream read error";
constexpr char SInvalidKeyKind[] = "Invalid AES key kind";
constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The key text's bytes are used directly: text that is too long is cut and text that is too short
// is filled with zero bytes. A text of 20 bytes loses its last 4 with akk128 and gains 4 zeros
// with akk192.
SecByteBlock KeyOf(std::string_view keyText, int keyKind)
{
    std::size_t size = 0;
    switch (keyKind) {
    case akk128:
        size = 16;
        break;
    case akk192:
        size = 24;
        break;
    case akk256:
        size = 32;
        break;
    default:
        throw ElkError(SInvalidKeyKind);
    }
    SecByteBlock key(size);
    std::fill(key.begin(), key.end(), byte{0});
    std::copy_n(keyText.begin(), std::min(size, keyText.size()), key.begin());
    return key;
}

// Lowest byte first, whatever the machine's own byte order: 300 (0x012C) becomes 2C 01 and six
// zero bytes. DecipherAES reads it back in the same order.
std::string LengthField(std::uint64_t length)
{
    std::string field(kLengthFieldBytes, '\0');
    for (std::size_t i = 0; i < kLengthFieldBytes; ++i) {
        field[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    return field;
}

template <typename Mode> std::string ProcessBlocks(std::string data, const SecByteBlock& key)
{
    Mode cipher(key, key.size());
    // Works in place on its own copy of the data. The size must be a whole number of blocks, which
    // the encrypting caller ensures by padding and the decrypting caller by its size check.
    cipher.ProcessData(reinterpret_cast<byte*>(data.data()), reinterpret_cast<const byte*>(data.data()),
                       data.size());
    return data;
}

bool IsTrimmedByte(char c)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // trimmed as well, damaging UTF-8 text at its ends.
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string TrimBytes(const std::string& bytes)
{
    std::size_t first = 0;
    std::size_t last = bytes.size();
    while (first < last && IsTrimmedByte(bytes[first])) {
        ++first;
    }
    while (last > first && IsTrimmedByte(bytes[last - 1])) {
        --last;
    }
    return bytes.substr(first, last - first);
}

} // namespace

std::string BytesToHex(std::string_view bytes)
{
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Unsigned, so that the shift below yields an index of 0 to 15 for bytes from 0x80 up too.
        const auto value = static_cast<unsigned char>(c);
        hex.push_back(kHexDigits[value >> 4]);
        hex.push_back(kHexDigits[value & 0x0F]);
    }
    return hex;
}

std::string HexToBytes(std::string_view hexText)
{
    std::string bytes;
    bytes.reserve((hexText.size() + 1) / 2);
    // With an odd number of digits the last one stands alone as a byte's value: "ABC" gives AB and
    // 0C.
    for (std::size_t i = 0; i < hexText.size(); i += 2) {
        const std::string_view pair = hexText.substr(i, 2);
        int value = 0;
        for (const char c : pair) {
            const int digit = HexDigitValue(c);
            if (digit < 0) {
                throw ElkError(fmt::format("'{}' is not a valid hexadecimal number", pair));
            }
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

std::string EncryptStringAES(std::string_view bytes, std::string_view keyText, int keyKind)
{
    const SecByteBlock key = KeyOf(keyText, keyKind);
    std::string padded(bytes);
    // Rounds up to whole blocks of 16: 17 bytes become 32, while 16 stay 16 and an empty text
    // stays empty, with no extra block added.
    padded.resize((bytes.size() + AES::BLOCKSIZE - 1) / AES::BLOCKSIZE * AES::BLOCKSIZE, '\0');
    return BytesToHex(LengthField(bytes.size()) +
                      ProcessBlocks<CryptoPP::ECB_Mode<AES>::Encryption>(std::move(padded), key));
}

TAESDeciphered DecipherAES(std::string_view hexText, std::string_view keyText, int keyKind)
{
    const SecByteBlock key = KeyOf(keyText, keyKind);
    const std::string bytes = HexToBytes(hexText);
    if (bytes.size() < kLengthFieldBytes) {
        throw ElkError(SStreamReadError);
    }
    std::string blocks = bytes.substr(kLengthFieldBytes);
    if (blocks.size() % AES::BLOCKSIZE != 0) {
        throw ElkError(SInvalidBufferSize);
    }
    TAESDeciphered deciphered;
    for (std::size_t i = 0; i < kLengthFieldBytes; ++i) {
        // The cast to unsigned char keeps a byte from 0x80 up from being sign-extended, which
        // would set all the higher bits of the length.
        deciphered.storedLength |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    deciphered.bytes = ProcessBlocks<CryptoPP::ECB_Mode<AES>::Decryption>(std::move(blocks), key);
    return deciphered;
}

std::string DecryptStringAES(std::string_view hexText, std::string_view keyText, int keyKind)
{
    // Trimming removes the zero padding together with any blanks and control characters at both
    // ends of the text; DecipherAES returns the bytes untrimmed.
    return TrimBytes(DecipherAES(hexText, keyText, keyKind).bytes);
}

} // namespace almanest
