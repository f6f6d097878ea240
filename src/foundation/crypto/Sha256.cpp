// SHA-256 digests of bytes and of files.
#include "foundation/crypto/Sha256.h"

#include "foundation/crypto/AES.h"

#include <array>
#include <cryptopp/sha.h>
#include <fstream>

namespace almanest {

namespace {

// Turns the hash state into hexadecimal text for both public functions, which differ only in how
// they feed it: one in a single update, the other in 64 KiB pieces from a file.
std::string HexDigest(CryptoPP::SHA256& hash)
{
    std::array<CryptoPP::byte, CryptoPP::SHA256::DIGESTSIZE> digest{};
    hash.Final(digest.data());
    return BytesToHex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

} // namespace

std::string Sha256Hex(std::string_view bytes)
{
    CryptoPP::SHA256 hash;
    hash.Update(reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
    return HexDigest(hash);
}

std::optional<std::string> FileSha256Hex(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    CryptoPP::SHA256 hash;
    std::array<char, 64 * 1024> buffer{};
    // The last, partly filled read fails but still counts its bytes: 100000 bytes come as 65536
    // and 34464.
    while (stream.read(buffer.data(), buffer.size()) || stream.gcount() > 0) {
        hash.Update(reinterpret_cast<const CryptoPP::byte*>(buffer.data()),
                    static_cast<std::size_t>(stream.gcount()));
    }
    // The loop ends alike at the end of the file and on a read error; only this check tells them
    // apart.
    if (stream.bad()) {
        return std::nullopt;
    }
    return HexDigest(hash);
}

} // namespace almanest
