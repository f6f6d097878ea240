// Tests of the diary's page cipher: the published AES vectors, the file layout, trimming and damaged text.
#include "foundation/crypto/AES.h"

#include "foundation/text/LibraryError.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Checks EncryptStringAES and DecryptStringAES, whose text is hexadecimal: eight bytes for the
// plain length, lowest byte first, then whole 16-byte blocks. CountingBytes makes the keys of the
// known answers, which fix the cipher for three key sizes; the later tests cover the length field,
// trimming on reading, the fitting of the key text and the errors raised for damaged input.
std::string CountingBytes(std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    return bytes;
}

// keyBytes has to suit keyKind, and cipherHex leaves out the length field that the test puts in
// front.
struct KnownAnswer {
    const char* name;
    int keyKind;
    std::size_t keyBytes;
    const char* cipherHex;
};

class AESKnownAnswerTest : public ::testing::TestWithParam<KnownAnswer> {};

// The example vectors of the AES standard: key 00 01 02 ..., plain text 00 11 22 ... FF.
TEST_P(AESKnownAnswerTest, EnciphersTheStandardsExample)
{
    const std::string plain = HexToBytes("00112233445566778899AABBCCDDEEFF");
    const std::string key = CountingBytes(GetParam().keyBytes);
    // The length 16 is 10 in hexadecimal, and its low byte comes first. A full block gets no
    // further padding block.
    const std::string expected = std::string("1000000000000000") + GetParam().cipherHex;
    EXPECT_EQ(EncryptStringAES(plain, key, GetParam().keyKind), expected);
    // Reading back trims the bytes 00 and 11 at the start as blanks.
    EXPECT_EQ(DecryptStringAES(expected, key, GetParam().keyKind), plain.substr(2));
}

INSTANTIATE_TEST_SUITE_P(
    KeySizes, AESKnownAnswerTest,
    ::testing::Values(KnownAnswer{"AES128", akk128, 16, "69C4E0D86A7B0430D8CDB78070B4C55A"},
                      KnownAnswer{"AES192", akk192, 24, "DDA97CA4864CDFE06EAF70A0EC0D7191"},
                      KnownAnswer{"AES256", akk256, 32, "8EA2B7CA516745BFEAFC49904B496089"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AESTest, TheEmptyTextIsItsLengthAlone)
{
    EXPECT_EQ(EncryptStringAES("", "tovelp"), "0000000000000000");
    EXPECT_EQ(DecryptStringAES("0000000000000000", "tovelp"), "");
}

TEST(AESTest, SeventeenBytesTakeTwoBlocksAndReadBack)
{
    const std::string text = "seventeen bytes!!";
    const std::string hex = EncryptStringAES(text, "tovelp");
    // 17 bytes fill two blocks, 32 bytes or 64 digits. The stored length, 11 in hexadecimal, lets
    // reading drop the 15 filler bytes.
    EXPECT_EQ(hex.size(), 16U + 64U);
    EXPECT_EQ(hex.substr(0, 16), "1100000000000000");
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(DecryptStringAES(hex, "tovelp"), text);
}

TEST(AESTest, BlanksAtEitherEndAreNotReadBack)
{
    EXPECT_EQ(DecryptStringAES(EncryptStringAES(" \t<p>x</p>\r\n  ", "tovelp"), "tovelp"), "<p>x</p>");
}

TEST(AESTest, TheKeyTextIsPaddedWithZerosOrCut)
{
    const std::string text = "same key";
    // The explicit size 8 keeps the two zero bytes, at which a plain C string would end.
    EXPECT_EQ(EncryptStringAES(text, "tovelp"), EncryptStringAES(text, std::string("tovelp\0\0", 8)));
    // The 19 characters are cut to the 16 bytes of the key.
    EXPECT_EQ(EncryptStringAES(text, "0123456789abcdefXYZ"), EncryptStringAES(text, "0123456789abcdef"));
    EXPECT_NE(EncryptStringAES(text, "tovelp"), EncryptStringAES(text, "tovelq"));
    // A wrong key raises no error here; it only gives other text.
    EXPECT_NE(DecryptStringAES(EncryptStringAES(text, "tovelp"), "other"), text);
}

TEST(AESTest, HexadecimalTextBothWays)
{
    EXPECT_EQ(BytesToHex(std::string("\x00\x0A\xFF", 3)), "000AFF");
    EXPECT_EQ(HexToBytes("0a1B"), "\x0A\x1B");
    // A last single digit becomes a byte of its own, so C reads as 0C.
    EXPECT_EQ(HexToBytes("ABC"), "\xAB\x0C");
    EXPECT_THROW(HexToBytes("0G"), ElkError);
}

struct DamagedText {
    const char* name;
    const char* hex;
    const char* message;
};

class AESDamagedTextTest : public ::testing::TestWithParam<DamagedText> {};

TEST_P(AESDamagedTextTest, RaisesAClearError)
{
    try {
        DecryptStringAES(GetParam().hex, "tovelp");
        // Reached only when nothing was thrown; FAIL also leaves the test body.
        FAIL() << "no error";
    } catch (const ElkError& error) {
        // The message need only contain the expected words.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// The second case has 14 digits, seven bytes, one short of the length field. The third announces
// one byte of text but holds a single cipher byte where a block of 16 is needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, AESDamagedTextTest,
    ::testing::Values(DamagedText{"NotHexadecimal", "00000000000000zz", "not a valid hexadecimal number"},
                      DamagedText{"ShorterThanTheLength", "00000000000000", "Stream read error"},
                      DamagedText{"NoWholeBlock", "0100000000000000AB",
                                  "Invalid buffer size for decryption"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AESTest, UnknownKeyKindIsRefused)
{
    EXPECT_THROW(EncryptStringAES("x", "tovelp", 3), ElkError);
}

} // namespace
} // namespace almanest
