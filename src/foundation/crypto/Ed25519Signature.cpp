// Checking detached Ed25519 signatures through Crypto++.
#include "foundation/crypto/Ed25519Signature.h"

#include "foundation/crypto/AES.h"
#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <cctype>
#include <cryptopp/xed25519.h>
#include <optional>
#include <string>

namespace almanest {

namespace {

// The bytes of hexadecimal text of exactly `digits` digits; nothing for any other text.
std::optional<std::string> HexBytesOfLength(std::string_view text, std::size_t digits)
{
    const std::string_view trimmed = TrimBlanks(text);
    const bool isHex =
        std::all_of(trimmed.begin(), trimmed.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (trimmed.size() != digits || !isHex) {
        return std::nullopt;
    }
    return HexToBytes(trimmed);
}

const CryptoPP::byte* Bytes(const std::string& bytes)
{
    return reinterpret_cast<const CryptoPP::byte*>(bytes.data());
}

} // namespace

bool VerifyEd25519(std::string_view message, std::string_view signatureHex, std::string_view publicKeyHex)
{
    const std::optional<std::string> key = HexBytesOfLength(publicKeyHex, kEd25519PublicKeyDigits);
    const std::optional<std::string> signature = HexBytesOfLength(signatureHex, kEd25519SignatureDigits);
    if (!key || !signature) {
        return false;
    }
    try {
        const CryptoPP::ed25519Verifier verifier(Bytes(*key));
        return verifier.VerifyMessage(reinterpret_cast<const CryptoPP::byte*>(message.data()), message.size(),
                                      Bytes(*signature), signature->size());
    } catch (const CryptoPP::Exception&) {
        return false; // a key that is no point of the curve
    }
}

} // namespace almanest
