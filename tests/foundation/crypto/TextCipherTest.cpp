// Tests of the text cipher: known answers built from the primitives, round trips and damaged input.
#include "foundation/crypto/TextCipher.h"

#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"

#include <cryptopp/blowfish.h>
#include <cryptopp/hex.h>
#include <cryptopp/sha.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using CryptoPP::byte;

// Checks EncryptString and DecryptString, which turn UTF-8 text into GB18030 bytes, encipher these
// one by one with Blowfish and write the result as Base64. ToBase64 and ExpectedCiphertext compute
// the expected text independently, and the parameterized cases compare with it before reading
// back; Hex serves the known answer of the primitive. The remaining tests cover empty text, a
// wrong phrase, line breaks and damaged Base64.
std::string Hex(const byte* data, std::size_t size)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        hex += kDigits[data[i] >> 4];
        hex += kDigits[data[i] & 0x0F];
    }
    return hex;
}

// RFC 4648 Base64, written out here so that the expected values do not depend on the code under test.
std::string ToBase64(const std::string& bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The last group may hold only one or two bytes.
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // Missing bytes count as zeros, so the group always has 24 bits.
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0U);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n bytes need n + 1 digits, and = fills up the rest. The single byte x, 78 in
            // hexadecimal, gives the values 30 and 0 and so eA==.
            out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

// The text cipher computed one step at a time from the Blowfish and SHA-256 primitives: key = SHA-256 of
// the phrase, register = E(zero block), then for each byte: c = p xor E(register)[0], register <<= c.
std::string ExpectedCiphertext(const std::string& gbkText, const std::string& phrase)
{
    byte key[32];
    CryptoPP::SHA256().CalculateDigest(key, reinterpret_cast<const byte*>(phrase.data()), phrase.size());
    const CryptoPP::Blowfish::Encryption blowfish(key, sizeof key);
    byte reg[8] = {};
    blowfish.ProcessBlock(reg);
    std::string cipher;
    for (const char plainByte : gbkText) {
        byte out[8];
        // Writes to a separate block because the register itself must stay as it is for the shift
        // below.
        blowfish.ProcessBlock(reg, out);
        const auto c = static_cast<byte>(static_cast<byte>(plainByte) ^ out[0]);
        // Moves the register one byte to the left; the ranges overlap, which std::copy allows when
        // copying towards the front. The freed place takes the cipher byte, not the plain one,
        // since the reader has only that at hand.
        std::copy(reg + 1, reg + 8, reg);
        reg[7] = c;
        cipher += static_cast<char>(c);
    }
    return ToBase64(cipher);
}

TEST(TextCipherTest, BlowfishKnownAnswerOfZeroKeyAndZeroBlock)
{
    const byte key[8] = {};
    byte block[8] = {};
    // Checks the library primitive by itself, so a failure here points away from the text cipher.
    CryptoPP::Blowfish::Encryption(key, sizeof key).ProcessBlock(block);
    EXPECT_EQ(Hex(block, sizeof block), "4EF997456198DD78");
}

// Text and phrase are both UTF-8; the test converts them before computing the expected value.
struct TTextCase {
    const char* name;
    std::string text;
    std::string phrase;
};

void PrintTo(const TTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextCipherCaseTest : public testing::TestWithParam<TTextCase> {};

TEST_P(TextCipherCaseTest, EqualsTheStepByStepComputationAndRoundTrips)
{
    const TTextCase& c = GetParam();
    const std::string gbk = Utf8ToGb18030(c.text);
    const std::string enciphered = EncryptString(c.text, c.phrase);
    // The phrase is converted as well, so the key comes from its GB18030 bytes. ChinesePhrase is
    // the case that would notice a key made from UTF-8.
    EXPECT_EQ(enciphered, ExpectedCiphertext(gbk, Utf8ToGb18030(c.phrase)));
    // Four digits for each group of three bytes begun: one byte gives 4 * (3 / 3) = 4, and no
    // bytes give 4 * (2 / 3) = 0.
    EXPECT_EQ(enciphered.size(), 4 * ((gbk.size() + 2) / 3));
    EXPECT_EQ(EncryptString(c.text, c.phrase), enciphered) << "no random element";
    EXPECT_EQ(DecryptString(enciphered, c.phrase), c.text);
}

// Seven characters of two GBK bytes each, repeated 1000 times, make 14000 bytes.
std::string ManyChineseCharacters()
{
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += "农历正月初一，";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextCipherCaseTest,
    testing::Values(TTextCase{"Empty", "", TCipherPassPhrases{}.Text},
                    TTextCase{"OneByte", "x", TCipherPassPhrases{}.Text},
                    TTextCase{"AccountLines", "Pwd=secret\r\nisAutoLogin=1\r\n", TCipherPassPhrases{}.Text},
                    TTextCase{"ChineseAsGbk", "提醒：明天开会", TCipherPassPhrases{}.Text},
                    TTextCase{"ChinesePhrase", "abc", "口令"},
                    TTextCase{"SeveralThousandGbkCharacters", ManyChineseCharacters(), "another phrase"}),
    [](const testing::TestParamInfo<TTextCase>& info) { return info.param.name; });

TEST(TextCipherTest, EmptyTextGivesEmptyText)
{
    EXPECT_EQ(EncryptString("", "phrase"), "");
    EXPECT_EQ(DecryptString("", "phrase"), "");
}

TEST(TextCipherTest, WrongPhraseGivesOtherText)
{
    const std::string enciphered = EncryptString("Pwd=secret", "right");
    // A wrong phrase is not reported; here it only yields different text.
    EXPECT_NE(DecryptString(enciphered, "wrong"), "Pwd=secret");
}

TEST(TextCipherTest, LineBreaksInsideTheBase64TextAreSkipped)
{
    const std::string enciphered = EncryptString("一二三四五六七八九十", "phrase");
    // The ten characters are 20 bytes and so 28 digits; the first break falls between two groups
    // of four, the second after the end.
    const std::string wrapped = enciphered.substr(0, 8) + "\r\n" + enciphered.substr(8) + "\n";
    EXPECT_EQ(DecryptString(wrapped, "phrase"), "一二三四五六七八九十");
}

TEST(TextCipherTest, DamagedBase64Throws)
{
    // In order: a length that is no multiple of four, a character outside the alphabet, one digit
    // that cannot fill a byte, padding before a digit, padding alone, and a control character
    // after a complete group, which is not skipped as a line break is.
    for (const char* damaged : {"abc", "ab$d", "A===", "AB=C", "====", "QUJD\x05"}) {
        EXPECT_THROW(DecryptString(damaged, "phrase"), ElkError) << damaged;
    }
}

} // namespace
} // namespace almanest
