// Tests of the file cipher reader against files made by the test writer and built step by step.
#include "foundation/crypto/FileCipher.h"

#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/text/TextEncoding.h"
#include "support/FileCipherWriter.h"
#include "support/TestData.h"

#include <cryptopp/sha.h>
#include <cryptopp/twofish.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace almanest {
namespace {

using CryptoPP::byte;
using CryptoPP::Twofish;
using test::TSalt;

// Checks the reading of Twofish-enciphered files, which hold eight salt bytes followed by cipher
// text as long as the content. The test writer EncipherFileBytes makes the files, ExpectedFile
// computes the same bytes block by block, and the Decrypt functions read them back. Comparing the
// writer with that computation first keeps an error shared by writer and reader from passing
// unnoticed. The salt is fixed so that both computations give equal bytes.
const TSalt kSalt = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};

// Printable content of a given length, so that it reads back unchanged through the GBK conversion.
std::string AsciiContent(std::size_t length)
{
    std::string content;
    for (std::size_t i = 0; i < length; ++i) {
        // The remainder is at most 93, so the characters run from 33 to 126, all printable. 7 and
        // 94 have no common factor, so 94 different characters pass before the sequence repeats.
        content += static_cast<char>('!' + (i * 7) % 94);
    }
    return content;
}

// The file built one block at a time from the primitives: key = SHA-512(salt + phrase)[0..32],
// chain = E(zero block); each full block c = E(p xor chain), chain = c; tail: p xor E(chain).
std::string ExpectedFile(const std::string& plain, const std::string& phrase, const TSalt& salt)
{
    std::string hashed(salt.begin(), salt.end());
    hashed += phrase;
    byte digest[64];
    CryptoPP::SHA512().CalculateDigest(digest, reinterpret_cast<const byte*>(hashed.data()), hashed.size());
    const Twofish::Encryption twofish(digest, 32);
    byte chain[16] = {};
    twofish.ProcessBlock(chain);
    std::string file(salt.begin(), salt.end());
    std::size_t offset = 0;
    // Takes whole blocks only: 15 bytes give none, 16 give one and leave no tail.
    for (; offset + 16 <= plain.size(); offset += 16) {
        for (std::size_t i = 0; i < 16; ++i) {
            chain[i] ^= static_cast<byte>(plain[offset + i]);
        }
        // Enciphers in place, so chain is at once the block written to the file and the value
        // mixed into the next one.
        twofish.ProcessBlock(chain);
        file.append(reinterpret_cast<const char*>(chain), 16);
    }
    byte keyStream[16];
    twofish.ProcessBlock(chain, keyStream);
    // The tail uses only as many key stream bytes as remain, which keeps the length unchanged: 17
    // bytes give one block and one byte. After a last full block the loop does not run.
    for (std::size_t i = 0; offset + i < plain.size(); ++i) {
        file += static_cast<char>(static_cast<byte>(plain[offset + i]) ^ keyStream[i]);
    }
    return file;
}

TEST(FileCipherTest, TwofishKnownAnswerOfZeroKeyAndZeroBlock)
{
    const byte key[32] = {};
    byte block[16] = {};
    // Checks the library primitive on which ExpectedFile rests; the size of 32 bytes selects the
    // 256-bit key.
    Twofish::Encryption(key, sizeof key).ProcessBlock(block);
    std::string hex;
    for (const byte b : block) {
        hex += "0123456789ABCDEF"[b >> 4];
        hex += "0123456789ABCDEF"[b & 0x0F];
    }
    EXPECT_EQ(hex, "57FF739D4DC92C1BD7FC01700CC8216F");
}

class FileCipherLengthTest : public testing::TestWithParam<std::size_t> {};

TEST_P(FileCipherLengthTest, WriterMatchesTheStepByStepFileAndReaderRoundTrips)
{
    const std::string content = AsciiContent(GetParam());
    const std::string phrase = TCipherPassPhrases{}.File;
    const std::string file = test::EncipherFileBytes(content, phrase, kSalt);
    // Stops here on a mismatch, since reading back a wrong file would tell nothing about the
    // reader.
    ASSERT_EQ(file, ExpectedFile(content, phrase, kSalt));
    ASSERT_EQ(file.size(), 8 + content.size());

    std::istringstream stream(file);
    // Starts with other text so that the case of length 0 shows the reader really empties it.
    std::string text = "unchanged";
    ASSERT_TRUE(DecryptStreamToString(stream, text, phrase));
    EXPECT_EQ(text, content);
}

// Empty content, one byte, a tail only, one block, a block and a tail, one whole piece, and a second
// piece that ends in a tail.
INSTANTIATE_TEST_SUITE_P(ContentLengths, FileCipherLengthTest, testing::Values(0, 1, 15, 16, 17, 8192, 8213));

TEST(FileCipherTest, ChineseTextReadsBackFromItsGbkBytes)
{
    test::ScratchDir dir;
    // The literal is UTF-8 while the file holds GBK bytes, so equality covers the conversion in
    // both directions.
    const std::string text = "[城市]\r\n北京=101010100\r\n上海=101020100\r\n";
    test::WriteEncipheredFile(dir / "cities.dat", text, TCipherPassPhrases{}.CityCodeList, kSalt);
    EXPECT_EQ(DecryptFileToString(dir / "cities.dat", TCipherPassPhrases{}.CityCodeList), text);

    // Binary mode keeps cipher bytes that look like line ends from being altered on Windows.
    std::ifstream stream(dir / "cities.dat", std::ios::binary);
    std::string wide;
    ASSERT_TRUE(DecryptStreamToWideString(stream, wide, TCipherPassPhrases{}.CityCodeList));
    EXPECT_EQ(wide, text);
}

TEST(FileCipherTest, WrongPhraseSucceedsWithUnreadableText)
{
    const std::string content = AsciiContent(40);
    std::istringstream stream(test::EncipherFileBytes(content, "right", kSalt));
    std::string text;
    // Success does not mean that the phrase was right: the format carries nothing to check it
    // against, so callers have to judge the text itself.
    EXPECT_TRUE(DecryptStreamToString(stream, text, "wrong"));
    EXPECT_NE(text, content);
}

TEST(FileCipherTest, ReadsFromTheStartOfTheStream)
{
    std::istringstream stream(test::EncipherFileBytes("hello", "phrase", kSalt));
    // Position 5 lies inside the salt; a reader that went on from there would take the wrong eight
    // bytes as salt.
    stream.seekg(5);
    std::string text;
    ASSERT_TRUE(DecryptStreamToString(stream, text, "phrase"));
    EXPECT_EQ(text, "hello");
}

// deciphered is the expected return value, which also decides what the output text must hold.
struct TShortStreamCase {
    const char* name;
    std::string bytes;
    bool deciphered;
};

void PrintTo(const TShortStreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileCipherShortStreamTest : public testing::TestWithParam<TShortStreamCase> {};

TEST_P(FileCipherShortStreamTest, SaltAloneIsEmptyContentAndLessFails)
{
    std::istringstream stream(GetParam().bytes);
    std::string text = "unchanged";
    EXPECT_EQ(DecryptStreamToString(stream, text, "phrase"), GetParam().deciphered);
    // A failed read leaves the caller's text untouched, while a salt without content empties it.
    EXPECT_EQ(text, GetParam().deciphered ? "" : "unchanged");
}

// Seven bytes are one short of the salt; eight are a complete file with empty content.
INSTANTIATE_TEST_SUITE_P(Streams, FileCipherShortStreamTest,
                         testing::Values(TShortStreamCase{"Empty", "", false},
                                         TShortStreamCase{"ShorterThanTheSalt", "1234567", false},
                                         TShortStreamCase{"SaltOnly", "12345678", true}),
                         [](const auto& info) { return info.param.name; });

TEST(FileCipherTest, MissingOrEmptyFileGivesEmptyText)
{
    test::ScratchDir dir;
    // The function has no separate failure result, so a missing file looks the same as one with
    // empty content.
    EXPECT_EQ(DecryptFileToString(dir / "missing.dat", "phrase"), "");
    // Opening for output creates the file, and closing it at once leaves it with no bytes, not
    // even a salt.
    std::ofstream(dir / "empty.dat").close();
    EXPECT_EQ(DecryptFileToString(dir / "empty.dat", "phrase"), "");
    EXPECT_EQ(DecryptFileToString(dir.path(), "phrase"), "") << "a folder is no file";
}

} // namespace
} // namespace almanest
