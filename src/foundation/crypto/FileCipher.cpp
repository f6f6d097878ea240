// The file cipher: reads files published in enciphered form (an 8-byte salt, then Twofish content).
#include "foundation/crypto/FileCipher.h"

#include "foundation/crypto/TextCipher.h"
#include "foundation/text/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cryptopp/sha.h>
#include <cryptopp/twofish.h>
#include <fstream>

namespace almanest {
namespace {

using CryptoPP::byte;
using CryptoPP::SecByteBlock;
using CryptoPP::Twofish;

// Recovers the text of an enciphered stream in one forward pass. TryDecipherStream rewinds the
// stream, takes the salt, builds a TFileContentDecipher from salt and phrase, and feeds it the
// rest in pieces. The decipherer keeps the chaining value between pieces, so they must arrive in
// stream order. The plain bytes are gathered first and converted to UTF-8 at the end; the two
// public functions turn failures into false or an empty string.
constexpr std::size_t kSaltSize = 8;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kBlockSize = Twofish::BLOCKSIZE;
constexpr std::size_t kPieceSize = 8192;
static_assert(kPieceSize % kBlockSize == 0, "only the last piece may end in a partial block");

// Deciphers the content piece by piece; the chaining value carries over from one piece to the next.
class TFileContentDecipher {
public:
    TFileContentDecipher(const std::array<byte, kSaltSize>& salt, std::string_view passPhrase)
    {
        const std::string phraseBytes = Utf8ToGb18030(passPhrase);
        CryptoPP::SHA512 hash;
        // The salt is hashed before the phrase; the other order would give a different key.
        hash.Update(salt.data(), salt.size());
        hash.Update(reinterpret_cast<const byte*>(phraseBytes.data()), phraseBytes.size());
        SecByteBlock digest(CryptoPP::SHA512::DIGESTSIZE);
        hash.Final(digest);
        encryption_.SetKey(digest, kKeySize);
        // Both directions share one key: whole blocks need decryption, while the first chaining
        // value and the tail need encryption.
        decryption_.SetKey(digest, kKeySize);
        chain_.fill(kCipherIvFillByte);
        encryption_.ProcessBlock(chain_.data());
    }

    // Deciphers one piece and appends it to `plain`. Only the last piece may end in a partial block.
    void Decipher(const byte* cipher, std::size_t length, std::string& plain)
    {
        // With 16-byte blocks, a last piece of 100 bytes splits into 96 bytes of whole blocks and
        // a tail of 4.
        const std::size_t fullLength = length - length % kBlockSize;
        for (std::size_t offset = 0; offset < fullLength; offset += kBlockSize) {
            DecipherBlock(cipher + offset, plain);
        }
        DecipherTail(cipher + fullLength, length - fullLength, plain);
    }

private:
    void DecipherBlock(const byte* cipher, std::string& plain)
    {
        std::array<byte, kBlockSize> block;
        decryption_.ProcessAndXorBlock(cipher, chain_.data(), block.data());
        // The next block is combined with this block's cipher bytes, so they replace the chaining
        // value only after it has been used.
        std::copy_n(cipher, kBlockSize, chain_.begin());
        plain.append(reinterpret_cast<const char*>(block.data()), block.size());
    }

    void DecipherTail(const byte* cipher, std::size_t length, std::string& plain)
    {
        if (length == 0) {
            return;
        }
        std::array<byte, kBlockSize> keyStream;
        // The chaining value is not advanced here, so nothing can be deciphered correctly after a
        // tail.
        encryption_.ProcessBlock(chain_.data(), keyStream.data());
        for (std::size_t i = 0; i < length; ++i) {
            plain.push_back(static_cast<char>(cipher[i] ^ keyStream[i]));
        }
    }

    Twofish::Encryption encryption_;
    Twofish::Decryption decryption_;
    std::array<byte, kBlockSize> chain_{};
};

// Reads as many bytes as the stream has, up to the buffer's size.
std::size_t ReadPiece(std::istream& stream, byte* buffer, std::size_t size)
{
    stream.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    // A short read at the end of the stream sets only the end and fail flags; the bad flag marks a
    // real read error.
    if (stream.bad()) {
        throw std::ios_base::failure("the enciphered stream cannot be read");
    }
    return static_cast<std::size_t>(stream.gcount());
}

bool TryDecipherStream(std::istream& stream, std::string& text, std::string_view passPhrase)
{
    // Flags left by earlier reading would make the seek fail, so they are cleared first.
    stream.clear();
    stream.seekg(0);
    std::array<byte, kSaltSize> salt;
    if (!stream || ReadPiece(stream, salt.data(), salt.size()) < salt.size()) {
        return false;
    }
    TFileContentDecipher decipher(salt, passPhrase);
    std::string plain;
    std::array<byte, kPieceSize> piece;
    std::size_t length = 0;
    // Content of 8200 bytes comes as 8192, then 8, then 0, which ends the loop.
    while ((length = ReadPiece(stream, piece.data(), piece.size())) > 0) {
        decipher.Decipher(piece.data(), length, plain);
    }
    // Converting the whole at once keeps a multi-byte character that straddles two pieces intact,
    // and an earlier exception leaves the caller's text untouched.
    text = Gb18030ToUtf8(plain);
    return true;
}

} // namespace

bool DecryptStreamToString(std::istream& stream, std::string& text, std::string_view passPhrase)
{
    try {
        return TryDecipherStream(stream, text, passPhrase);
    } catch (const std::exception&) {
        return false;
    }
}

std::string DecryptFileToString(const std::filesystem::path& fileName, std::string_view passPhrase)
{
    std::ifstream file(fileName, std::ios::binary);
    std::string text;
    if (!file || !DecryptStreamToString(file, text, passPhrase)) {
        return {};
    }
    return text;
}

} // namespace almanest
