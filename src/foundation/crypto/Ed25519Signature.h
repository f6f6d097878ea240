// Detached Ed25519 signatures (RFC 8032): whether bytes were signed with the private key that belongs to a
// public key. Keys and signatures are hexadecimal text, so that they fit in a settings file and a small
// text file beside the signed file.
#pragma once

#include <cstddef>
#include <string_view>

namespace almanest {

// 32 key bytes and 64 signature bytes, each byte as two hexadecimal digits.
inline constexpr std::size_t kEd25519PublicKeyDigits = 64;
inline constexpr std::size_t kEd25519SignatureDigits = 128;

// True only when `signatureHex` is a valid signature of `message` under `publicKeyHex`. Blanks and line
// breaks around either text are ignored, digits of either case read; a key or a signature that is not
// hexadecimal text of its length is never valid.
bool VerifyEd25519(std::string_view message, std::string_view signatureHex, std::string_view publicKeyHex);

} // namespace almanest
