// The text cipher: a whole text enciphered under a pass phrase into printable Base64 text, and back.
#include "foundation/crypto/TextCipher.h"

#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"

#include <algorithm>
#include <cryptopp/base64.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>

namespace almanest {
namespace {

using CryptoPP::Blowfish;
using CryptoPP::byte;
using CryptoPP::SecByteBlock;

constexpr int kFeedbackBytes = 1;
constexpr char SEncipheredTextDamaged[] = "加密文本已损坏：不是Base64文本";

// The key (SHA-256 of the phrase) and the initial register (the encryption of the fill block) of a phrase.
struct TTextCipherKey {
    SecByteBlock key{CryptoPP::SHA256::DIGESTSIZE};
    SecByteBlock iv{Blowfish::BLOCKSIZE};
};

TTextCipherKey DeriveTextCipherKey(std::string_view passPhrase)
{
    const std::string phraseBytes = Utf8ToGb18030(passPhrase);
    TTextCipherKey derived;
    CryptoPP::SHA256().CalculateDigest(derived.key, reinterpret_cast<const byte*>(phraseBytes.data()),
                                       phraseBytes.size());
    std::fill(derived.iv.begin(), derived.iv.end(), kCipherIvFillByte);
    Blowfish::Encryption(derived.key, derived.key.size()).ProcessBlock(derived.iv);
    return derived;
}

template <typename Mode> std::string RunCfb8(std::string_view input, std::string_view passPhrase)
{
    const TTextCipherKey derived = DeriveTextCipherKey(passPhrase);
    Mode cipher(derived.key, derived.key.size(), derived.iv, kFeedbackBytes);
    std::string output(input.size(), '\0');
    cipher.ProcessData(reinterpret_cast<byte*>(output.data()), reinterpret_cast<const byte*>(input.data()),
                       input.size());
    return output;
}

bool IsBase64Letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The Base64 text without blanks, checked to be well-formed: whole groups of four, "=" only at the end.
std::string CheckedBase64(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (!IsBlank(c)) {
            compact.push_back(c);
        }
    }
    const std::size_t padStart = compact.find_last_not_of('=') + 1;
    const std::size_t padding = compact.size() - padStart;
    bool wellFormed = compact.size() % 4 == 0 && padding <= 2;
    for (std::size_t i = 0; wellFormed && i < padStart; ++i) {
        wellFormed = IsBase64Letter(compact[i]);
    }
    if (!wellFormed) {
        throw ElkError(SEncipheredTextDamaged);
    }
    return compact;
}

// Runs the whole input through a Base64 filter and collects what it gives.
std::string Drain(CryptoPP::BufferedTransformation& filter, std::string_view input)
{
    filter.Put(reinterpret_cast<const byte*>(input.data()), input.size());
    filter.MessageEnd();
    std::string output(filter.MaxRetrievable(), '\0');
    filter.Get(reinterpret_cast<byte*>(output.data()), output.size());
    return output;
}

} // namespace

std::string EncryptString(std::string_view text, std::string_view passPhrase)
{
    const std::string cipherBytes =
        RunCfb8<CryptoPP::CFB_Mode<Blowfish>::Encryption>(Utf8ToGb18030(text), passPhrase);
    CryptoPP::Base64Encoder encoder(nullptr, false);
    return Drain(encoder, cipherBytes);
}

std::string DecryptString(std::string_view base64Text, std::string_view passPhrase)
{
    CryptoPP::Base64Decoder decoder;
    const std::string cipherBytes = Drain(decoder, CheckedBase64(base64Text));
    return Gb18030ToUtf8(RunCfb8<CryptoPP::CFB_Mode<Blowfish>::Decryption>(cipherBytes, passPhrase));
}

} // namespace almanest
