// Writes files in the file-cipher format for tests; the program itself only ever reads that format.
#include "support/FileCipherWriter.h"

#include "foundation/text/TextEncoding.h"

#include <algorithm>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>
#include <cryptopp/twofish.h>
#include <fstream>
#include <stdexcept>

namespace almanest::test {

// Derives a Twofish key from salt and pass phrase, enciphers the whole blocks in CBC mode and XORs
// the remainder with a key stream, so the output is just the salt plus as many bytes as went in.
// WriteEncipheredFile converts its text to GB18030 and stores this result. Empty input gives the
// salt alone.
std::string EncipherFileBytes(std::string_view plainBytes, std::string_view passPhrase, const TSalt& salt)
{
    using CryptoPP::byte;
    using CryptoPP::Twofish;
    std::string saltedPhrase(reinterpret_cast<const char*>(salt.data()), salt.size());
    saltedPhrase += Utf8ToGb18030(passPhrase);
    byte digest[CryptoPP::SHA512::DIGESTSIZE];
    CryptoPP::SHA512().CalculateDigest(digest, reinterpret_cast<const byte*>(saltedPhrase.data()),
                                       saltedPhrase.size());
    // The key is the first 32 bytes of the 64-byte digest.
    const Twofish::Encryption block(digest, 32);
    byte chain[Twofish::BLOCKSIZE] = {};
    // The CBC start value is a zero block enciphered in place under the same key.
    block.ProcessBlock(chain);

    // With 20 plain bytes, 16 go through CBC and 4 through the key stream, giving a 28-byte file.
    const std::size_t fullLength = plainBytes.size() - plainBytes.size() % Twofish::BLOCKSIZE;
    std::string file = saltedPhrase.substr(0, salt.size());
    file.resize(salt.size() + plainBytes.size());
    auto* out = reinterpret_cast<byte*>(file.data()) + salt.size();
    const auto* in = reinterpret_cast<const byte*>(plainBytes.data());
    CryptoPP::CBC_Mode<Twofish>::Encryption cbc(digest, 32, chain);
    cbc.ProcessData(out, in, fullLength);
    // Below one full block, `chain` keeps the start value, and the key stream is made from that.
    if (fullLength > 0) {
        std::copy_n(out + fullLength - Twofish::BLOCKSIZE, Twofish::BLOCKSIZE, chain);
    }
    byte keyStream[Twofish::BLOCKSIZE];
    block.ProcessBlock(chain, keyStream);
    for (std::size_t i = fullLength; i < plainBytes.size(); ++i) {
        out[i] = in[i] ^ keyStream[i - fullLength];
    }
    return file;
}

void WriteEncipheredFile(const std::filesystem::path& fileName, std::string_view text,
                         std::string_view passPhrase, const TSalt& salt)
{
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file << EncipherFileBytes(Utf8ToGb18030(text), passPhrase, salt);
    if (!file) {
        throw std::runtime_error("cannot write " + fileName.string());
    }
}

} // namespace almanest::test
