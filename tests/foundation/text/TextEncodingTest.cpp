// Tests of the text encoding module: GB18030 in and out, GBK for HTML, GBK display width, UTF-8 checks.
#include "foundation/text/TextEncoding.h"

#include <gtest/gtest.h>
#include <optional>

namespace almanest {
namespace {

// The pair is used in both directions, so a row must hold the one form the encoder writes. A byte
// form that can only be read needs a test of its own.
struct RoundTripCase {
    std::string utf8;
    std::string gb18030;
};

class Gb18030RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(Gb18030RoundTripTest, EncodesAndDecodesLosslessly)
{
    const RoundTripCase& c = GetParam();
    EXPECT_EQ(Utf8ToGb18030(c.utf8), c.gb18030);
    EXPECT_EQ(Gb18030ToUtf8(c.gb18030), c.utf8);
}

// The last byte string is split before "b", which is a hexadecimal digit and would otherwise be
// read as part of \x36.
INSTANTIATE_TEST_SUITE_P(Cases, Gb18030RoundTripTest,
                         ::testing::Values(RoundTripCase{"", ""}, RoundTripCase{"abc\r\n", "abc\r\n"},
                                           RoundTripCase{"中文提醒", "\xD6\xD0\xCE\xC4\xCC\xE1\xD0\xD1"},
                                           // outside GBK: four-byte GB18030 sequences
                                           RoundTripCase{"😀", "\x94\x39\xFC\x36"},
                                           RoundTripCase{"a𠀀b", "a\x95\x32\x82\x36"
                                                                 "b"}));

// Characters the system's iconv alone would not carry through a file and back.
INSTANTIATE_TEST_SUITE_P(
    FixedMappings, Gb18030RoundTripTest,
    ::testing::Values(
        RoundTripCase{"€", "\x80"}, // as CP936 writes it
                                    // private-use characters of GB18030-2005 at their GB18030-2022 codes
        RoundTripCase{"\uE78D\uE796", "\x84\x31\x82\x36\x84\x31\x83\x35"},
        RoundTripCase{"\uE81E\uE864", "\x82\x35\x90\x37\x82\x35\x91\x34"},
        RoundTripCase{"\uE816\uE855", "\xFE\x51\xFE\x91"},
        // the characters that took their old two-byte codes in iconv
        RoundTripCase{"\U00020087\U000241FE", "\x95\x32\x90\x31\x96\x35\xB6\x30"},
        // the vertical forms and ideographs at the old private-use codes
        RoundTripCase{"\uFE10\u9FB4", "\xA6\xD9\xFE\x59"}));

TEST(Gb18030ToUtf8Test, ReadsTheEuroInBothForms)
{
    // The single byte 0x80 and the pair A2 E3 both decode to the euro sign. Encoding writes only
    // 0x80, so this pair cannot stand in the round-trip table.
    EXPECT_EQ(Gb18030ToUtf8("\x80\xA2\xE3"), "€€");
}

TEST(Gb18030WholeRangeTest, EveryCharacterOfTheGbkRangeAndThePrivateUseRangeComesBack)
{
    std::string text;
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        // The surrogate range is left out because its values are not characters and have no valid
        // UTF-8 form.
        if (c < 0xD800 || c > 0xDFFF) {
            text += CodePointToUtf8(c);
        }
    }
    // A sample from beyond the 16-bit range. It includes U+20087, one of the characters with a
    // special mapping in the table above.
    for (char32_t c = 0x20000; c < 0x20100; ++c) {
        text += CodePointToUtf8(c);
    }
    const std::string bytes = Utf8ToGb18030(text);
    // The encoder writes "?" for what it cannot encode. The text starts at 0x80 and so holds no
    // question mark itself, and no multi-byte GB18030 sequence contains the byte 0x3F, so any hit
    // would be a lost character.
    EXPECT_EQ(bytes.find('?'), std::string::npos);
    EXPECT_EQ(Gb18030ToUtf8(bytes), text);
}

// References are decimal: U+E78D becomes 59277 and U+20087 becomes 131207. U+E816 has the two-byte
// code FE 51 and is therefore written directly.
TEST(Utf8ToGbkHtmlTest, EveryCharacterReadsBackAsItself)
{
    // "€" is GBK's 0x80; private-use characters without a GBK code become references.
    EXPECT_EQ(Utf8ToGbkHtml("€\uE816\uE78D\U00020087"), "\x80\xFE\x51&#59277;&#131207;");
    // All these characters have GBK codes, so no references appear and the plain GB18030 decoder
    // can read the result back.
    EXPECT_EQ(Gb18030ToUtf8(Utf8ToGbkHtml("今天下雨 €")), "今天下雨 €");
}

struct CharsetDecodeCase {
    std::string bytes;
    const char* charset;
    // An empty optional means that the charset name was refused, which differs from a text that
    // decodes to nothing.
    std::optional<std::string> text;
};

class CharsetToUtf8Table : public ::testing::TestWithParam<CharsetDecodeCase> {};

TEST_P(CharsetToUtf8Table, DecodesEveryCharsetIconvKnows)
{
    EXPECT_EQ(CharsetToUtf8(GetParam().bytes, GetParam().charset), GetParam().text);
}

// Text labelled GB2312 may still hold 0x80 for the euro sign, so the label is read more widely
// than its strict table. Bytes that do not decode become U+FFFD and do not make the call fail. The
// UTF-16 bytes start with the mark FF FE for little-endian, so 74 66 is U+6674, and the mark
// itself is not in the result. iconv would take "//IGNORE" as an option, which is why only bare
// names are accepted.
INSTANTIATE_TEST_SUITE_P(Cases, CharsetToUtf8Table,
                         ::testing::Values(CharsetDecodeCase{"\xC7\xE7\x80", "GB2312", "晴€"},
                                           CharsetDecodeCase{"\xE6\x99\xB4\xFF", "UTF-8", "晴\uFFFD"},
                                           CharsetDecodeCase{"\xB4\xB8", "Big5", "晴"},
                                           CharsetDecodeCase{"\xE9", "iso-8859-1", "é"},
                                           CharsetDecodeCase{"\xFF\xFE\x74\x66", "UTF-16", "晴"},
                                           CharsetDecodeCase{"x", "no-such-charset", std::nullopt},
                                           CharsetDecodeCase{"x", "UTF-8//IGNORE",
                                                             std::nullopt}, // not a bare name
                                           CharsetDecodeCase{"x", "", std::nullopt}));

struct DecodeCase {
    std::string bytes;
    std::string expected;
};

class Gb18030DecodeFaultTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Gb18030DecodeFaultTest, UndecodableBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(Gb18030ToUtf8(GetParam().bytes), GetParam().expected);
}

// After a lead byte without a valid second byte, only the lead byte is replaced, so the blank
// after \x81 survives. A sequence cut off at the end gives one replacement however many bytes it
// had: 94 39 is two bytes and becomes a single U+FFFD.
INSTANTIATE_TEST_SUITE_P(Cases, Gb18030DecodeFaultTest,
                         ::testing::Values(DecodeCase{"\xFF", "\uFFFD"},
                                           DecodeCase{"a\xFF"
                                                      "b",
                                                      "a\uFFFD"
                                                      "b"},
                                           DecodeCase{"\x81 x", "\uFFFD x"},
                                           // truncated sequences at the end
                                           DecodeCase{"\xD6\xD0\xD6", "中\uFFFD"},
                                           DecodeCase{"a\x94\x39", "a\uFFFD"}));

TEST(Utf8ToGb18030Test, MalformedUtf8BecomesQuestionMarks)
{
    // The cut-off E4 B8 gives two question marks, while the valid 中 between the faults is still
    // encoded as D6 D0.
    EXPECT_EQ(Utf8ToGb18030("a\xFF中\xE4\xB8"), "a?\xD6\xD0??"); // one per byte
}

TEST(Utf8ToGbkHtmlTest, CharactersOutsideGbkBecomeCharacterReferences)
{
    // 笑 has a GBK code and is written as two bytes. The emoji has none and becomes the decimal
    // form of U+1F600.
    EXPECT_EQ(Utf8ToGbkHtml("笑😀"), "\xD0\xA6&#128512;");
    // A malformed byte has no code point to refer to, so it becomes a question mark and not a
    // reference.
    EXPECT_EQ(Utf8ToGbkHtml("a\xFF"), "a?");
    // Markup passes through unescaped. The input must already be HTML, and plain text with "<" or
    // "&" has to be escaped by the caller.
    EXPECT_EQ(Utf8ToGbkHtml("<p>中</p>"), "<p>\xD6\xD0</p>");
}

struct WidthCase {
    std::string utf8;
    std::size_t width;
};

class GbkByteWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(GbkByteWidthTest, CountsOneForAsciiAndTwoForOthers)
{
    EXPECT_EQ(GbkByteWidth(GetParam().utf8), GetParam().width);
}

// The width is counted per character, not per encoded byte: the emoji counts 2 although its
// GB18030 form has four bytes, and é counts 2 as well.
INSTANTIATE_TEST_SUITE_P(Cases, GbkByteWidthTest,
                         ::testing::Values(WidthCase{"", 0}, WidthCase{"abc", 3}, WidthCase{"a中", 3},
                                           WidthCase{"中文", 4}, WidthCase{"é", 2}, WidthCase{"😀", 2}));

struct Utf8Case {
    std::string text;
    bool valid;
};

class IsValidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(IsValidUtf8Test, AcceptsOnlyWellFormedUtf8)
{
    EXPECT_EQ(IsValidUtf8(GetParam().text), GetParam().valid);
}

// An empty text is valid. The refused cases include sequences that have the right bit pattern but
// a forbidden value, so checking lead and continuation bytes alone is not enough.
INSTANTIATE_TEST_SUITE_P(Cases, IsValidUtf8Test,
                         ::testing::Values(Utf8Case{"", true}, Utf8Case{"a中😀", true},
                                           Utf8Case{"\xC0\x80", false},         // overlong
                                           Utf8Case{"\xED\xA0\x80", false},     // surrogate
                                           Utf8Case{"\xF4\x90\x80\x80", false}, // above U+10FFFF
                                           Utf8Case{"\xE4\xB8", false},         // truncated
                                           Utf8Case{"\xB8", false}));           // stray continuation

TEST(Utf8CharLengthAtTest, GivesTheLengthOfTheCharacterOrOneForAStrayByte)
{
    // The characters start at byte offsets 0, 1 and 4, and the stray byte stands at 8. Offsets
    // count from 0 here, unlike the positions lkPos gives.
    const std::string text = "a中😀\xFF";
    EXPECT_EQ(Utf8CharLengthAt(text, 0), 1u);
    EXPECT_EQ(Utf8CharLengthAt(text, 1), 3u);
    // An offset inside a character gives 1 and not the bytes that remain, so a loop that adds the
    // result still moves forward.
    EXPECT_EQ(Utf8CharLengthAt(text, 2), 1u); // inside "中"
    EXPECT_EQ(Utf8CharLengthAt(text, 4), 4u);
    EXPECT_EQ(Utf8CharLengthAt(text, 8), 1u);
}

TEST(SanitizeUtf8Test, ReplacesEveryMalformedByte)
{
    EXPECT_EQ(SanitizeUtf8("a中"), "a中");
    // One replacement for each byte: the cut-off E4 B8 gives two, where the GB18030 decoder gives
    // one for a whole cut-off sequence.
    EXPECT_EQ(SanitizeUtf8("a\xFF\xE4\xB8"), "a\uFFFD\uFFFD\uFFFD");
}

// The first four values need one, two, three and four bytes.
TEST(CodePointToUtf8Test, EncodesEveryLengthAndReplacesWhatIsNoCharacter)
{
    EXPECT_EQ(CodePointToUtf8(U'A'), "A");
    EXPECT_EQ(CodePointToUtf8(0xE9), "\xC3\xA9");
    EXPECT_EQ(CodePointToUtf8(0x4E2D), "中");
    EXPECT_EQ(CodePointToUtf8(0x1F600), "\xF0\x9F\x98\x80");
    // A surrogate, like a value above 0x10FFFF in the next line, gives the three bytes of U+FFFD,
    // so the result is valid UTF-8 and never empty even for such input.
    EXPECT_EQ(CodePointToUtf8(0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(CodePointToUtf8(0x110000), "\xEF\xBF\xBD");
}

} // namespace
} // namespace almanest
