// Making Ed25519 key pairs and detached signatures through Crypto++.
#include "support/Ed25519Signer.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/osrng.h>
#include <cryptopp/xed25519.h>
#include <stdexcept>

namespace almanest::test {

namespace {

using CryptoPP::byte;

// Turns Ed25519 keys, messages and signatures into lowercase hexadecimal text and back, with
// Crypto++ doing the cryptography. MakeEd25519KeyPair exports both halves of a fresh key as hex.
// SignEd25519 takes that private half, has SignerOf check and decode it, and encodes the raw
// signature the same way. No state is kept between calls.
std::string ToHex(const byte* bytes, std::size_t length)
{
    std::string hex;
    CryptoPP::ArraySource(bytes, length, true,
                          new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), false));
    return hex;
}

std::string FromHex(std::string_view hex)
{
    std::string bytes;
    // The source pumps all its input while it is being constructed, so `bytes` is complete on the
    // next line. Crypto++ deletes the attached filters itself.
    CryptoPP::StringSource(reinterpret_cast<const byte*>(hex.data()), hex.size(), true,
                           new CryptoPP::HexDecoder(new CryptoPP::StringSink(bytes)));
    return bytes;
}

CryptoPP::ed25519Signer SignerOf(std::string_view privateKeyHex)
{
    const std::string seed = FromHex(privateKeyHex);
    // HexDecoder skips characters that are not hex digits, so both lengths are checked: 63 digits
    // and a blank have the right text length but decode to 31 bytes.
    if (privateKeyHex.size() != 2 * CryptoPP::ed25519PrivateKey::SECRET_KEYLENGTH ||
        seed.size() != CryptoPP::ed25519PrivateKey::SECRET_KEYLENGTH) {
        throw std::invalid_argument("an Ed25519 private key is 64 hexadecimal digits");
    }
    return CryptoPP::ed25519Signer(reinterpret_cast<const byte*>(seed.data()));
}

} // namespace

Ed25519KeyPair MakeEd25519KeyPair()
{
    CryptoPP::AutoSeededRandomPool random;
    const CryptoPP::ed25519Signer signer(random);
    const auto& privateKey = static_cast<const CryptoPP::ed25519PrivateKey&>(signer.GetPrivateKey());
    return {ToHex(privateKey.GetPrivateKeyBytePtr(), CryptoPP::ed25519PrivateKey::SECRET_KEYLENGTH),
            ToHex(privateKey.GetPublicKeyBytePtr(), CryptoPP::ed25519PrivateKey::PUBLIC_KEYLENGTH)};
}

std::string SignEd25519(std::string_view message, std::string_view privateKeyHex)
{
    const CryptoPP::ed25519Signer signer = SignerOf(privateKeyHex);
    std::string signature(CryptoPP::ed25519Signer::SIGNATURE_LENGTH, '\0');
    signer.SignMessage(CryptoPP::NullRNG(), // Ed25519 signatures need no randomness
                       reinterpret_cast<const byte*>(message.data()), message.size(),
                       reinterpret_cast<byte*>(signature.data()));
    return ToHex(reinterpret_cast<const byte*>(signature.data()), signature.size());
}

} // namespace almanest::test
