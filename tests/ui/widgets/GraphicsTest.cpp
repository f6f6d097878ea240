// Tests of the colour texts and values and the font line height.
#include "ui/widgets/Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace almanest {
namespace {

// No colour text below stands for this value, so getting it back shows that the default was used.
const QColor kDefault(1, 2, 3);
// The three channels differ, so swapping red and blue would be noticed.
const QColor kOrange(0xFF, 0x80, 0x00);

// A test name for a colour text: letters and digits kept, "$" and "#" spelt out.
std::string Token(std::string_view text)
{
    // A test name may not be empty, hence the word for the empty text.
    std::string token = text.empty() ? "Empty" : "";
    for (const char c : text) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        token += c == '$'                                      ? std::string("Dollar")
                 : c == '#'                                    ? std::string("Hash")
                 : std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c)
                                                               : std::string("_");
    }
    return token;
}

struct ColorCase {
    const char* text;
    QColor color;
    // As a friend in the struct this is found by GoogleTest through the argument type, so failures
    // show the readable token.
    friend void PrintTo(const ColorCase& c, std::ostream* out) { *out << Token(c.text); }
};

class StringToColor : public testing::TestWithParam<ColorCase> {};

// For these texts both functions must agree, including the rows that yield the default without an
// error.
TEST_P(StringToColor, ReadsEveryNotation)
{
    EXPECT_EQ(StringToColorEx(GetParam().text, kDefault), GetParam().color) << GetParam().text;
    EXPECT_EQ(StringToColorDef(GetParam().text, kDefault), GetParam().color) << GetParam().text;
}

// After $ or 0x the digits run blue, green, red, so $0080FF is orange; after # they run red,
// green, blue, so the same colour is #FF8000. A # or 0x text of another length, or a number
// without a prefix, gives the default. clNone and $1FFFFFFF give an invalid QColor.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringToColor,
    testing::Values(ColorCase{"clRed", QColor(255, 0, 0)}, ColorCase{"CLRED", QColor(255, 0, 0)},
                    ColorCase{"clBlue", QColor(0, 0, 255)}, ColorCase{"clGreen", QColor(0, 0x80, 0)},
                    ColorCase{"clMoneyGreen", QColor(0xC0, 0xDC, 0xC0)}, ColorCase{"$000080FF", kOrange},
                    ColorCase{"$0080FF", kOrange}, ColorCase{"#FF8000", kOrange},
                    ColorCase{"#ff8000", kOrange}, ColorCase{"0x0080FF", kOrange},
                    ColorCase{"$00CC6600", QColor(0x00, 0x66, 0xCC)}, ColorCase{"FF8000", kDefault},
                    ColorCase{"#FF80", kDefault}, ColorCase{"0x80FF", kDefault},
                    ColorCase{"9203026", kDefault}, ColorCase{"", kDefault}, ColorCase{"clDefault", kDefault},
                    ColorCase{"clNone", QColor()}, ColorCase{"$1FFFFFFF", QColor()}));

struct BadText {
    const char* text;
    friend void PrintTo(const BadText& c, std::ostream* out) { *out << Token(c.text); }
};

class BadColorText : public testing::TestWithParam<BadText> {};

// The same text raises an error in one function and quietly gives the default in the other.
TEST_P(BadColorText, RaisesOrGivesTheDefault)
{
    EXPECT_THROW(StringToColorEx(GetParam().text, kDefault), ColorConversionError);
    EXPECT_EQ(StringToColorDef(GetParam().text, kDefault), kDefault);
}

// The # and 0x rows have the right length but a wrong digit, which is what separates them from the
// short texts above that only give the default. $123456789 has nine digits, one too many for a
// 32-bit value.
INSTANTIATE_TEST_SUITE_P(Texts, BadColorText,
                         testing::Values(BadText{"$"}, BadText{"$GG"}, BadText{"a$12"}, BadText{"$123456789"},
                                         BadText{"#GG0000"}, BadText{"#12 456"}, BadText{"0xZZ00FF"}));

TEST(StringToColorEx, SystemColoursFollowThePalette)
{
    // The expected colours are read from the palette at run time, since they depend on the
    // platform. $FF00000F is the numeric form of clBtnFace and must give the same colour.
    EXPECT_EQ(StringToColorEx("clBtnFace", kDefault), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(StringToColorEx("$FF00000F", kDefault), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(StringToColorEx("clWindowText", kDefault), QGuiApplication::palette().color(QPalette::Text));
}

TEST(ColorToString, WritesNamesOrBlueGreenRed)
{
    EXPECT_EQ(ColorToString(QColor(255, 0, 0)), "clRed");
    EXPECT_EQ(ColorToString(QColor(0xC0, 0xDC, 0xC0)), "clMoneyGreen");
    // Colours without a name are written as eight digits: 00, then blue 00, green 80 and red FF.
    EXPECT_EQ(ColorToString(kOrange), "$000080FF");
    EXPECT_EQ(ColorToString(QColor(0x00, 0x66, 0xCC)), "$00CC6600");
    EXPECT_EQ(ColorToString(QColor()), "clNone");
}

TEST(ColorToString, ReadsBackAsTheSameColour)
{
    // Black and the invalid colour are both included, because they must not turn into each other
    // on the way through text.
    for (const QColor& color :
         {QColor(255, 0, 0), kOrange, QColor(0x12, 0x34, 0x56), QColor(), QColor(0, 0, 0)}) {
        EXPECT_EQ(StringToColorEx(ColorToString(color), kDefault), color) << ColorToString(color);
    }
}

TEST(ColorValue, IsBlueGreenRed)
{
    EXPECT_EQ(ColorToValue(kOrange), 0x000080FFu);
    // 9203026 is 0x8C6D52: the low byte 52 is red, 6D is green and 8C is blue. As a number it is
    // accepted, while the same digits as text give the default.
    EXPECT_EQ(ColorFromValue(9203026, kDefault), QColor(0x52, 0x6D, 0x8C));
    EXPECT_EQ(ColorFromValue(ColorToValue(QColor(9, 8, 7)), kDefault), QColor(9, 8, 7));
}

TEST(FontLineHeight, IsTheCellHeightPlusOne)
{
    QFont font;
    font.setPixelSize(20);
    // The expected height is taken from the font in use, so the test holds whichever font the
    // platform picks.
    EXPECT_EQ(FontLineHeight(font), QFontMetrics(font).height() + 1);
}

} // namespace
} // namespace almanest
