// Tests of the shortcut codec: values, display texts and the keys of Qt and X11.
#include "platform/hotkey/ShortCut.h"

#include <Qt>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// PrintTo lets a failed case show its shortcut's number in place of the struct's raw bytes.
struct ShortCutCase {
    TShortCut shortCut;
    const char* text;
    friend void PrintTo(const ShortCutCase& c, std::ostream* out) { *out << "Value" << c.shortCut; }
};

class ShortCutText : public testing::TestWithParam<ShortCutCase> {};

// Each pair is checked in both directions, so a text must lead back to the very value it came
// from.
TEST_P(ShortCutText, ConvertsBothWays)
{
    EXPECT_EQ(ShortCutToText(GetParam().shortCut), GetParam().text);
    EXPECT_EQ(TextToShortCut(GetParam().text), GetParam().shortCut);
}

// A value is a virtual key code joined with modifier flags: F1 is 0x70, so F24 is 0x70 + 23 =
// 0x87. The text names the modifiers in the order Shift, Ctrl, Alt.
INSTANTIATE_TEST_SUITE_P(Keys, ShortCutText,
                         testing::Values(ShortCutCase{scCtrl | scAlt | 'R', "Ctrl+Alt+R"},
                                         ShortCutCase{scShift | scCtrl | scAlt | '7', "Shift+Ctrl+Alt+7"},
                                         ShortCutCase{0x70, "F1"}, ShortCutCase{scAlt | 0x87, "Alt+F24"},
                                         ShortCutCase{scCtrl | 0x20, "Ctrl+Space"},
                                         ShortCutCase{scShift | 0x2E, "Shift+Del"},
                                         ShortCutCase{scCtrl | 0x6B, "Ctrl+Num +"},
                                         ShortCutCase{scCtrl | 0xBA, "Ctrl+;"}));

TEST(ShortCutText, NoKeyGivesEmptyTextAndZero)
{
    EXPECT_EQ(ShortCutToText(0), "");
    // A key without a name empties the whole text; no lone "Ctrl+" is left over.
    EXPECT_EQ(ShortCutToText(scCtrl | 0xFF), "");
    EXPECT_EQ(TextToShortCut(""), 0);
    // Modifiers without a known key give 0, not a value made of modifier flags alone.
    EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
    EXPECT_EQ(TextToShortCut("Ctrl+Alt+Nothing"), 0);
}

TEST(ShortCutText, ReadsNamesWithoutRegardToCaseAndInAnyModifierOrder)
{
    EXPECT_EQ(TextToShortCut("alt+ctrl+r"), scCtrl | scAlt | 'R');
    // Only the spelling is free: pgdn still means Page Down, 0x22.
    EXPECT_EQ(TextToShortCut("SHIFT+pgdn"), scShift | 0x22);
}

TEST(ShortCutKeys, MapToQtAndX11Keys)
{
    EXPECT_EQ(VirtualKeyToQtKey('R'), Qt::Key_R);
    EXPECT_EQ(VirtualKeyToQtKey(0x71), Qt::Key_F2);
    EXPECT_EQ(QtKeyToVirtualKey(Qt::Key_Home), 0x24);
    EXPECT_EQ(QtKeyToVirtualKey(Qt::Key_5), '5') << "the main digit, not the keypad's";
    // A key without a counterpart yields no value, which tests as false.
    EXPECT_FALSE(QtKeyToVirtualKey(Qt::Key_VolumeUp));
    EXPECT_EQ(VirtualKeyToKeySym('R'), 0x72u) << "letters grab their lower-case key symbol";
    // 0xFFBE is the X11 key symbol of F1.
    EXPECT_EQ(VirtualKeyToKeySym(0x70), 0xFFBEu);
    EXPECT_FALSE(VirtualKeyToKeySym(0xFF));
}

} // namespace
} // namespace almanest
