// Making Ed25519 key pairs and detached signatures, as hexadecimal text that the program's signature check
// reads. The tests sign their weather plug-in packages with it, and the package signing tool in tools/ is
// built from it. The program itself only checks signatures.
#pragma once

#include <string>
#include <string_view>

namespace almanest::test {

struct Ed25519KeyPair {
    std::string privateKeyHex; // the 32-byte secret seed
    std::string publicKeyHex;
};

// A new key pair from the system's random source.
Ed25519KeyPair MakeEd25519KeyPair();
// The signature of `message` (128 hexadecimal digits). Throws std::invalid_argument for a private key that is
// not 64 hexadecimal digits.
std::string SignEd25519(std::string_view message, std::string_view privateKeyHex);

} // namespace almanest::test
