// Tests of the RTF reader and writer of reminder notes: round trips, notes other writers made, plain text
// and malformed input.
#include "ui/richtext/RtfReader.h"
#include "ui/richtext/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace almanest {
namespace {

// Gives the format of the character at a zero-based position. The position must hold a character,
// because the cursor is set one step past it.
QTextCharFormat FormatAt(const QTextDocument& document, int position)
{
    // QTextCursor takes only a non-const document. The cast is harmless here because the cursor is
    // moved and read, never used to edit.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1); // the format of the character before the cursor
    return cursor.charFormat();
}

// Reads into a new document each time, so nothing carries over from one input to the next.
// Paragraph breaks come back as "\n".
QString Text(std::string_view rtf)
{
    QTextDocument document;
    ReadRtf(rtf, document);
    return document.toPlainText();
}

// SetUp builds three paragraphs in source_, writes them to rtf_ and reads that into copy_. Each
// test then checks one of these stages, so a failure tells whether the writer or the reader lost
// something.
class RtfRoundTrip : public testing::Test {
protected:
    void SetUp() override
    {
        QTextCursor cursor(&source_);
        // No format is given, so these two characters carry no colour, size or weight. They take
        // positions 0 and 1, which puts the red text at 2.
        cursor.insertText(QStringLiteral("普通"));
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        red.setFontPointSize(14);
        red.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("红色"), red);

        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        QTextCharFormat song;
        song.setFontFamilies(QStringList{QStringLiteral("宋体")});
        song.setFontItalic(true);
        song.setFontUnderline(true);
        song.setBackground(QColor(0, 0x80, 0xFF));
        cursor.insertBlock(centred);
        cursor.insertText(QStringLiteral("斜体下划线"), song);

        cursor.insertBlock(QTextBlockFormat());
        // The empty character format is needed because the cursor would otherwise go on with the
        // italic, underlined one. The text mixes characters beyond GBK, RTF's own braces and
        // backslash, a tab, and a line separator that breaks the line without starting a new
        // paragraph.
        cursor.insertText(QStringLiteral("emoji 😀 한 a{b}\\c\td") + QChar(QChar::LineSeparator) + "e",
                          QTextCharFormat());
        rtf_ = WriteRtf(source_);
        ReadRtf(rtf_, copy_);
    }

    QTextDocument source_;
    QTextDocument copy_;
    std::string rtf_;
};

TEST_F(RtfRoundTrip, WritesPlainAsciiWithGbkEscapesAndUnicodeForTheRest)
{
    EXPECT_TRUE(
        std::all_of(rtf_.begin(), rtf_.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    EXPECT_TRUE(rtf_.starts_with("{\\rtf1\\ansi\\ansicpg936"));
    // One escape per GBK byte: 普 is C6 D5 and 通 is CD A8.
    EXPECT_NE(rtf_.find("\\'c6\\'d5\\'cd\\'a8"), std::string::npos) << "普通 in GBK";
    EXPECT_NE(rtf_.find("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;"), std::string::npos)
        << "宋体 in the font table";
    EXPECT_NE(rtf_.find("\\u-10179?\\u-8704?"), std::string::npos) << "😀 as a surrogate pair";
    EXPECT_NE(rtf_.find("\\u-10916?"), std::string::npos) << "한 is not in GBK";
    EXPECT_EQ(rtf_.back(), '}');
}

TEST_F(RtfRoundTrip, KeepsTextAndParagraphs)
{
    // Three, not four: the line separator in the last paragraph must not come back as a paragraph
    // break.
    EXPECT_EQ(copy_.blockCount(), 3);
    EXPECT_EQ(copy_.toPlainText(), source_.toPlainText());
    EXPECT_EQ(copy_.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // The centring of the second paragraph must not leak into the third.
    EXPECT_EQ(copy_.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(RtfRoundTrip, KeepsCharacterFormats)
{
    const QTextCharFormat plain = FormatAt(copy_, 0);
    EXPECT_FALSE(plain.fontWeight() >= QFont::DemiBold);
    // An unset colour has to stay unset instead of turning into explicit black.
    EXPECT_EQ(plain.foreground().style(), Qt::NoBrush);

    const QTextCharFormat red = FormatAt(copy_, 2);
    EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(red.fontPointSize(), 14);
    EXPECT_GE(red.fontWeight(), QFont::DemiBold);

    // Taken from the block, so the check doesn't depend on the length of the first paragraph.
    const int songStart = copy_.findBlockByNumber(1).position();
    const QTextCharFormat song = FormatAt(copy_, songStart);
    EXPECT_EQ(song.fontFamilies().toStringList().value(0), QStringLiteral("宋体"));
    EXPECT_TRUE(song.fontItalic());
    EXPECT_TRUE(song.fontUnderline());
    EXPECT_EQ(song.background().color(), QColor(0, 0x80, 0xFF));
}

// Compares the whole output, so it also catches a lost or added property that the tests above
// don't look at, such as the format of the last paragraph.
TEST_F(RtfRoundTrip, WritingTheCopyAgainGivesTheSameRtf)
{
    EXPECT_EQ(WriteRtf(copy_), rtf_);
}

TEST(RtfReader, ReadsANoteAsOtherWritersWriteIt)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052"
        "{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss Arial;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs18 "
        "\\'c4\\'e3\\'ba\\'c3\\cf1\\b red\\cf0\\b0\\par\r\n"
        "\\pard\\qr\\f1\\fs28\\cf2 blue \\u8364?\\par\r\n}\r\n";
    QTextDocument document;
    ReadRtf(rtf, document);

    // The generator group and the raw line ends add no text, and the final \par leaves no empty
    // third paragraph.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("你好red\nblue €"));
    const QTextCharFormat chinese = FormatAt(document, 0);
    EXPECT_EQ(chinese.fontFamilies().toStringList().value(0), QStringLiteral("宋体"));
    EXPECT_DOUBLE_EQ(chinese.fontPointSize(), 9);
    // Position 2 is the "r" of "red", after the two Chinese characters.
    EXPECT_EQ(FormatAt(document, 2).foreground().color(), QColor(255, 0, 0));
    EXPECT_GE(FormatAt(document, 2).fontWeight(), QFont::DemiBold);
    const QTextBlock second = document.findBlockByNumber(1);
    EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QTextCharFormat blue = FormatAt(document, second.position());
    EXPECT_EQ(blue.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(blue.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(blue.fontPointSize(), 14);
}

TEST(RtfReader, PlainTextLoadsAsPlainText)
{
    QTextDocument document;
    // Without an RTF header, braces and \par are ordinary characters, and only the line break
    // splits the text into blocks.
    ReadRtf("第一行\n{第二行} \\par", document);
    EXPECT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("第一行\n{第二行} \\par"));
    EXPECT_FALSE(IsRtfText("第一行"));
    // White space before the header doesn't stop the text from counting as RTF.
    EXPECT_TRUE(IsRtfText("  \r\n{\\rtf1 x}"));
}

TEST(RtfReader, ReplacesTheFormerContent)
{
    QTextDocument document;
    document.setPlainText("old");
    ReadRtf("{\\rtf1 new}", document);
    EXPECT_EQ(document.toPlainText(), "new");
}

struct MalformedCase {
    const char* name;
    // A std::string, since one input contains a zero byte and others are built by repetition.
    std::string rtf;
    QString text;
    // googletest finds this overload by argument type and prints the name for a failing case.
    // Without it, the raw bytes of the struct would be shown, and the generated test names hold
    // only an index.
    friend void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }
};

class RtfMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(RtfMalformed, LoadsWhatCanBeReadWithoutCrashing)
{
    EXPECT_EQ(Text(GetParam().rtf), GetParam().text);
}

const QString kReplacement = QString(QChar(QChar::ReplacementCharacter));

INSTANTIATE_TEST_SUITE_P(
    Inputs, RtfMalformed,
    testing::Values(
        MalformedCase{"Truncated", "{\\rtf1 abc", "abc"}, MalformedCase{"BareHeader", "{\\rtf", ""},
        MalformedCase{"TrailingBackslash", "{\\rtf1 a\\", "a"},
        MalformedCase{"TruncatedHexEscape", "{\\rtf1 a\\'", "a"},
        MalformedCase{"HalfHexEscape", "{\\rtf1 a\\'c", "a"},
        MalformedCase{"NonHexEscape", "{\\rtf1 \\'zz}", "zz"},
        MalformedCase{"HalfGbkCharacter", "{\\rtf1 \\'c4}", kReplacement},
        MalformedCase{"TextAfterTheOuterGroup", "{\\rtf1 a}}}}b", "a"},
        MalformedCase{"DeepNesting",
                      "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "y}", "xy"},
        MalformedCase{"UnclosedDeepNesting", "{\\rtf1 " + std::string(100000, '{') + "x", "x"},
        MalformedCase{"HugeBinaryCount", "{\\rtf1 a\\bin999999999 bcd}", "a"},
        MalformedCase{"NegativeBinaryCount", "{\\rtf1 a\\bin-5 b}", "ab"},
        MalformedCase{"HugeUnicodeValue", "{\\rtf1 \\u-99999999999?x}", kReplacement + "x"},
        MalformedCase{"LoneSurrogate", "{\\rtf1 \\u-10179?x}", kReplacement + "x"},
        MalformedCase{"HugeUnicodeSkip", "{\\rtf1 \\uc99999999 \\u65 abc}", "A"},
        MalformedCase{"NegativeUnicodeSkip", "{\\rtf1 \\uc-3 \\u65 bc}", "Abc"},
        MalformedCase{"LongControlWord", "{\\rtf1 \\" + std::string(1000, 'a') + " x}", "x"},
        MalformedCase{"LongParameter", "{\\rtf1 \\fs" + std::string(1000, '9') + " x}", "x"},
        MalformedCase{"UndefinedFontAndColours", "{\\rtf1 \\cf99\\f77\\fs-4\\highlight-1 a}", "a"},
        MalformedCase{"UnknownIgnorableDestination", "{\\rtf1 {\\*\\unknown secret}shown}", "shown"},
        MalformedCase{"TruncatedFontTable", "{\\rtf1 {\\fonttbl{\\f0 Arial;}", ""},
        MalformedCase{"RawUtf8", "{\\rtf1 中文}", "中文"}, MalformedCase{"RawGbk", "{\\rtf1 \xd6\xd0}", "中"},
        MalformedCase{"ControlBytes",
                      std::string("{\\rtf1 a\0\x01\x7f"
                                  "b}",
                                  13),
                      "ab"},
        MalformedCase{"ControlCharacters", "{\\rtf1 a\\u1?b\\'0cc\\u65532?d}", "abcd"},
        MalformedCase{"Empty", "", ""}));

} // namespace
} // namespace almanest
