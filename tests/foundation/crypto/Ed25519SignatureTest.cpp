// Ed25519 signature checks: the published test vector, signatures made by the test signer, and every way a
// signature can fail to belong to the bytes and the key.
#include "foundation/crypto/Ed25519Signature.h"

#include "support/Ed25519Signer.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// RFC 8032, section 7.1, test 1 (the empty message).
constexpr char kRfcSecretKey[] = "9d68b2611d09c6f951f6cec145ff2f35cd9047342d34e1508eb9f3485dc22c1f";
// 32 bytes as 64 hexadecimal digits, belonging to the secret key above.
constexpr char kRfcPublicKey[] = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
// 64 bytes as 128 digits; the two adjacent literals form one string.
constexpr char kRfcSignature[] =
    "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc6"
    "1e39701cf9b46bd25bf5f0595bbe24655141438e7a100b";

TEST(Ed25519SignatureTest, ThePublishedVectorVerifiesAndTheSignerMakesIt)
{
    EXPECT_TRUE(VerifyEd25519("", kRfcSignature, kRfcPublicKey));
    // Ed25519 signing is deterministic, so the test signer must reproduce the published signature
    // exactly. This ties the signer to the standard before the next test relies on it.
    EXPECT_EQ(test::SignEd25519("", kRfcSecretKey), kRfcSignature);
}

// Works on a copy, and puts in another hexadecimal digit, so the changed text still parses and
// only the signature check can refuse it. The position must lie inside the text.
std::string Flipped(std::string text, std::size_t at)
{
    text[at] = text[at] == '0' ? '1' : '0';
    return text;
}

TEST(Ed25519SignatureTest, OnlyTheSignatureOfTheseBytesUnderThisKeyIsValid)
{
    const test::Ed25519KeyPair key = test::MakeEd25519KeyPair();
    // This pair must differ from the first, or the cases with another key would verify.
    const test::Ed25519KeyPair otherKey = test::MakeEd25519KeyPair();
    const std::string message = "PK\x03\x04 weather package";
    const std::string signature = test::SignEd25519(message, key.privateKeyHex);

    struct Case {
        const char* name;
        std::string message, signature, publicKey;
        bool valid;
    };
    // Each refused case departs from the signed one in a single respect. Cutting to 126 digits
    // leaves 63 bytes, the cases with z or g keep the length and spoil only the digits, and the
    // added 00 makes a key of 33 bytes. Malformed input has to give false and not an exception,
    // which would end the loop.
    const Case cases[] = {
        {"signed", message, signature, key.publicKeyHex, true},
        {"blanks around", message, "  " + signature + "\r\n", "\t" + key.publicKeyHex + "\n", true},
        {"one byte changed", message + "!", signature, key.publicKeyHex, false},
        {"signature changed", message, Flipped(signature, 5), key.publicKeyHex, false},
        {"another key", message, signature, otherKey.publicKeyHex, false},
        {"signed with another key", message, test::SignEd25519(message, otherKey.privateKeyHex),
         key.publicKeyHex, false},
        {"no signature", message, "", key.publicKeyHex, false},
        {"signature cut short", message, signature.substr(0, 126), key.publicKeyHex, false},
        {"signature not hexadecimal", message, "zz" + signature.substr(2), key.publicKeyHex, false},
        {"no key", message, signature, "", false},
        {"key not hexadecimal", message, signature, "g" + key.publicKeyHex.substr(1), false},
        {"key too long", message, signature, key.publicKeyHex + "00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerifyEd25519(c.message, c.signature, c.publicKey), c.valid) << c.name;
}

} // namespace
} // namespace almanest
