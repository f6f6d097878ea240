// Tests of the number clock's logic: the digit row for a time, skin descriptions, NumberClock.ini as the
// clock and the settings dialog read and write it, and the face drawn from a skin and a digit strip.
#include "foundation/settings/IniFile.h"
#include "support/TestData.h"
#include "ui/numberclock/NumberClockFace.h"
#include "ui/numberclock/NumberClockFixture.h"
#include "ui/numberclock/NumberClockFolder.h"
#include "ui/numberclock/NumberClockLayout.h"
#include "ui/numberclock/NumberClockSettings.h"
#include "ui/numberclock/NumberClockSkin.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

using test::NumberClockFolderMaker;
using test::ScratchDir;
using test::SkinGround;
using test::SkinRim;
using test::StripCellColour;
using Cells = std::array<int, numberclock::kPlaces>;
// Follows the number clock from its inputs to its picture. A time becomes eight strip cells, a
// skin description gives the row's position and the see-through rule, and the face draws those
// cells over the skin. NumberClock.ini has two readers, one for the clock and one for the settings
// dialog, with different defaults, and the tests hold them to the same result for what the dialog
// writes. The plain-coloured test pictures let a single pixel tell which cell was drawn where.
constexpr int C = numberclock::kColonCell;

struct CellsCase {
    int hour, minute, second;
    Cells cells;
};

class NumberClockCellsTest : public testing::TestWithParam<CellsCase> {};

// Always the 24-hour form: the afternoon shows 13 and 23, not 01 and 11.
TEST_P(NumberClockCellsTest, ShowsTheTimeOfDayAsHhMmSs)
{
    const CellsCase& c = GetParam();
    EXPECT_EQ(NumberClockCells(c.hour, c.minute, c.second), c.cells);
    // The overload taking a moment must agree with the one taking numbers and ignore the date.
    EXPECT_EQ(NumberClockCells(EncodeDateTime(2026, 12, 17, c.hour, c.minute, c.second, 0)), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Times, NumberClockCellsTest,
                         testing::Values(CellsCase{9, 5, 7, {0, 9, C, 0, 5, C, 0, 7}},
                                         CellsCase{0, 0, 0, {0, 0, C, 0, 0, C, 0, 0}},
                                         CellsCase{12, 30, 45, {1, 2, C, 3, 0, C, 4, 5}},
                                         CellsCase{13, 0, 9, {1, 3, C, 0, 0, C, 0, 9}},
                                         CellsCase{23, 59, 59, {2, 3, C, 5, 9, C, 5, 9}}));

// A digit advances the row by 15 and a colon by only 10, so the place after a colon starts at 30 +
// 10 = 40 and covers the rest of the colon's cell. The first argument shifts the whole row.
TEST(NumberClockLayoutTest, PlacesOverlapTheColonsLastColumns)
{
    const std::array<int, 8> fromZero{0, 15, 30, 40, 55, 70, 80, 95};
    const std::array<int, 8> fromTen{10, 25, 40, 50, 65, 80, 90, 105};
    for (int i = 0; i < numberclock::kPlaces; ++i) {
        EXPECT_EQ(NumberClockPlaceX(0, i), fromZero[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(NumberClockPlaceX(10, i), fromTen[static_cast<std::size_t>(i)]) << i;
    }
}

// The name becomes part of the test's name through the generator at the end of the instantiation,
// so it must be unique and hold only letters, digits or underscores.
struct DescriptionCase {
    const char* name;
    const char* text;
    NumberClockSkinDescription expected;
};

class SkinDescriptionTest : public testing::TestWithParam<DescriptionCase> {};

TEST_P(SkinDescriptionTest, ReadsTheClockSection)
{
    EXPECT_EQ(ReadSkinDescription(IniFile::FromText(GetParam().text)), GetParam().expected);
}

// Section and key names match in any case. A number that cannot be read as an integer, such as
// abc, an empty value or 1.5, gives that key's default: 5 for the position, 0 for the key pixel.
// An unknown Transparent value is different: it gives no value at all, which leaves the choice to
// the face.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, SkinDescriptionTest,
    testing::Values(DescriptionCase{"Missing", "", {5, 5, SkinTransparency::OwnColour, 0, 0}},
                    DescriptionCase{"Full",
                                    "[clock]\nleft=10\nTop=20\nTransparent=1\nTransPos_X=3\nTransPos_Y=4\n",
                                    {10, 20, SkinTransparency::KeyPixel, 3, 4}},
                    DescriptionCase{
                        "Opaque", "[Clock]\nTransparent=2\n", {5, 5, SkinTransparency::None, 0, 0}},
                    DescriptionCase{"BadNumbersFallBack",
                                    "[Clock]\nLeft=abc\nTop=\nTransparent=x\nTransPos_X=1.5\n",
                                    {5, 5, SkinTransparency::OwnColour, 0, 0}},
                    DescriptionCase{"UnknownTransparencyKeepsTheWayBefore",
                                    "[Clock]\nTransparent=7\nLeft=12\n",
                                    {12, 5, std::nullopt, 0, 0}}),
    [](const testing::TestParamInfo<DescriptionCase>& info) { return info.param.name; });

// The previous settings supply what a file with Default=1 leaves unread; without them the clock
// counts as having loaded nothing.
NumberClockSettings Clock(const char* text, const NumberClockSettings& previous = {})
{
    return ReadClockSettings(IniFile::FromText(text), previous);
}

TEST(NumberClockSettingsTest, MissingFileGivesTheClocksDefaults)
{
    const NumberClockSettings s = Clock("");
    EXPECT_EQ(s.Skin, "");
    EXPECT_EQ(s.Number, "");
    EXPECT_TRUE(s.ShowFront);
    EXPECT_TRUE(s.AutoSavePosition);
    EXPECT_FALSE(s.isBlend);
    EXPECT_EQ(s.BlendValue, 255);
    EXPECT_FALSE(s.RandomSkin || s.RandomNumber || s.MousePenetrate || s.EmbeddedDesktop || s.Default);
}

// Without blending the result is 255 whatever is stored. With blending, a missing, unreadable or
// too large value gives 160, while 0 is a valid value and is kept.
TEST(NumberClockSettingsTest, OpacityComesFromBlendValueOnlyWhenBlended)
{
    EXPECT_EQ(Clock("[NumberClock]\nisBlend=0\nBlendValue=100\n").BlendValue, 255);
    EXPECT_EQ(Clock("[NumberClock]\nisBlend=1\nBlendValue=100\n").BlendValue, 100);
    EXPECT_EQ(Clock("[NumberClock]\nisBlend=1\n").BlendValue, 160);
    EXPECT_EQ(Clock("[NumberClock]\nisBlend=1\nBlendValue=abc\n").BlendValue, 160);
    EXPECT_EQ(Clock("[NumberClock]\nisBlend=1\nBlendValue=300\n").BlendValue, 160);
    EXPECT_EQ(Clock("[NumberClock]\nisBlend=1\nBlendValue=0\n").BlendValue, 0);
}

TEST(NumberClockSettingsTest, DefaultIgnoresEveryOtherKeyAndKeepsTheUnreadOnes)
{
    // Each key here differs from what Default=1 should give, so a key that was read by mistake
    // shows up.
    const char* text = "[NumberClock]\nDefault=1\nSkin=x\nNumber=y\nShowFront=0\nRandomSkin=1\n"
                       "AutoSavePosition=1\nMousePenetrate=1\nEmbeddedDesktop=1\n";
    const NumberClockSettings first = Clock(text);
    EXPECT_TRUE(first.Default);
    EXPECT_EQ(first.Skin, "鱼骨头");
    EXPECT_EQ(first.Number, "桔黄");
    EXPECT_TRUE(first.ShowFront);
    EXPECT_TRUE(first.isBlend);
    EXPECT_EQ(first.BlendValue, 160);
    EXPECT_FALSE(first.RandomSkin);
    // A clock that had loaded nothing keeps all three off; a loaded one keeps what it had.
    EXPECT_FALSE(first.AutoSavePosition || first.MousePenetrate || first.EmbeddedDesktop);
    // AutoSavePosition is not in this text and is on by the clock's default, which is why it is
    // expected to be on below.
    const NumberClockSettings loaded = Clock("[NumberClock]\nMousePenetrate=1\n");
    const NumberClockSettings again = Clock(text, loaded);
    EXPECT_TRUE(again.AutoSavePosition);
    EXPECT_TRUE(again.MousePenetrate);
    // The text says EmbeddedDesktop=1, but the loaded settings had it off, and they win.
    EXPECT_FALSE(again.EmbeddedDesktop);
}

TEST(NumberClockSettingsTest, RandomChoiceDrawsFromTheNamesFoundOrKeepsTheNameRead)
{
    NumberClockSettings s = Clock("[NumberClock]\nSkin=a\nNumber=n\nRandomSkin=1\nRandomNumber=0\n");
    std::vector<std::size_t> asked;
    // Takes the number of names and returns an index below it. Always choosing the last makes the
    // result predictable, and the recorded counts show which lists were drawn from.
    const RandomPick lastOne = [&](std::size_t count) {
        asked.push_back(count);
        return count - 1;
    };
    PickRandomNames(s, {"a", "b", "c"}, {"m", "n"}, lastOne);
    EXPECT_EQ(s.Skin, "c");
    EXPECT_EQ(s.Number, "n");
    // A single draw, from the three skins. The number name n is also the last of its list, so only
    // this line shows that it was not drawn.
    EXPECT_EQ(asked, std::vector<std::size_t>{3});

    s.RandomNumber = true;
    // Both choices are random now, but an empty list has no valid index: count - 1 would wrap
    // round to a huge number. The names must stay as they were.
    PickRandomNames(s, {}, {}, lastOne);
    EXPECT_EQ(s.Skin, "c");
    EXPECT_EQ(s.Number, "n");
    // Checks only that the index stays in range, not how evenly it is spread.
    for (int i = 0; i < 50; ++i) {
        EXPECT_LT(UniformRandomPick(3), 3u);
    }
}

// With the same empty file the dialog starts from named styles, blending and random choice, where
// the clock starts with empty names and all of these off.
TEST(NumberClockSettingsTest, DialogReadsItsOwnDefaults)
{
    const NumberClockSettings s = ReadDialogSettings(IniFile::FromText(""));
    EXPECT_EQ(s.Skin, "Lumenkai");
    EXPECT_EQ(s.Number, "桔黄");
    EXPECT_TRUE(s.ShowFront && s.AutoSavePosition && s.isBlend && s.RandomSkin && s.RandomNumber);
    EXPECT_EQ(s.BlendValue, 160);
    EXPECT_FALSE(s.MousePenetrate || s.EmbeddedDesktop);
    // As in the clock's reader, a stored 90 does not count while blending is off.
    EXPECT_EQ(ReadDialogSettings(IniFile::FromText("[NumberClock]\nisBlend=0\nBlendValue=90\n")).BlendValue,
              255);
}

TEST(NumberClockSettingsTest, DialogWritesWhatTheClockReadsBack)
{
    // The old BlendValue differs from both values written below, so it can be told whether it was
    // replaced. Default=0 matters too: with 1 the clock would ignore the other keys.
    IniFile ini = IniFile::FromText("[NumberClock]\nBlendValue=90\nDefault=0\n");
    NumberClockSettings s = DialogDefaultSettings();
    s.Skin = "石墨";
    s.BlendValue = 200;
    s.isBlend = true;
    s.MousePenetrate = true;
    WriteDialogSettings(ini, s);
    EXPECT_EQ(ReadDialogSettings(ini), s);
    // Empty previous settings make sure that each value compared comes from the file.
    NumberClockSettings read = ReadClockSettings(ini, {});
    EXPECT_EQ(read, s);

    // Fully opaque: isBlend off, the stored BlendValue stays for the next time blending is switched on.
    s.BlendValue = 255;
    // Both fields have to change together: a reader turns isBlend=0 into 255, so any other
    // BlendValue would not survive the comparison at the end.
    s.isBlend = false;
    WriteDialogSettings(ini, s);
    EXPECT_EQ(ini.ReadString("NumberClock", "isBlend", ""), "0");
    // 200 is from the first write; the 255 was not stored over it.
    EXPECT_EQ(ini.ReadString("NumberClock", "BlendValue", ""), "200");
    EXPECT_EQ(ini.ReadString("NumberClock", "Default", ""), "0");
    EXPECT_EQ(ReadDialogSettings(ini), s);
}

TEST(NumberClockFolderTest, ListsSkinsAndDigitStylesByNameWithoutRegardToCase)
{
    ScratchDir scratch;
    const NumberClockFolderMaker maker(scratch.path());
    maker.AddSkin("鱼骨头");
    maker.AddSkin("Lumenkai");
    maker.AddNumber("桔黄");
    // The extension counts in any case, and a file is listed by its name alone: this one is no
    // picture. The text file and the directory named like a picture must both be left out.
    test::WriteTextFile(scratch / "Skin" / "Upper.BMP", "x");
    test::WriteTextFile(scratch / "Skin" / "notes.txt", "x");
    std::filesystem::create_directories(scratch / "Skin" / "folder.bmp");

    const NumberClockFolder folder(scratch.path().string());
    EXPECT_EQ(folder.Path().back(), '/');
    EXPECT_EQ(folder.SkinNames(), (std::vector<std::string>{"Lumenkai", "Upper", "鱼骨头"}));
    EXPECT_EQ(folder.NumberNames(), std::vector<std::string>{"桔黄"});
    // The lookup ignores case but returns the name as it is on disk.
    EXPECT_EQ(folder.SkinFile("upper").filename(), "Upper.BMP");
    // Surrounding blanks are trimmed, backslashes become slashes and a closing slash is added. A
    // path of blanks alone stays blank and lists nothing.
    EXPECT_EQ(NumberClockFolder(" C:\\clock ").Path(), "C:/clock/");
    EXPECT_TRUE(NumberClockFolder("  ").IsBlank());
    EXPECT_TRUE(NumberClockFolder("  ").SkinNames().empty());
}

// Starts each test with a digit strip but no skin, so a test that needs a skin sets its own. At
// 9:05:07 the first place shows cell 0, which lets a test recolour the strip's pixel (0, 0) and
// find it again at the row's corner.
class NumberClockFaceTest : public testing::Test {
protected:
    NumberClockFaceTest() { face.SetDigitStrip(test::TestDigitStrip()); }

    QColor At(const QImage& image, int x, int y) const { return image.pixelColor(x, y); }

    const TDateTime nineOFive = EncodeTime(9, 5, 7, 0);
    NumberClockFace face;
};

TEST_F(NumberClockFaceTest, DrawsEachPlaceFromItsStripCellAtTheDescribedRow)
{
    face.SetSkin(test::TestSkin(), ReadSkinDescription(IniFile::FromText("[Clock]\nLeft=10\nTop=20\n")));
    const QImage shown = face.Render(nineOFive);
    ASSERT_EQ(shown.size(), QSize(140, 60));
    const Cells cells{0, 9, C, 0, 5, C, 0, 7};
    // The same positions as in the layout test for a row starting at 10.
    const std::array<int, 8> xs{10, 25, 40, 50, 65, 80, 90, 105};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The first and the last column of each place's visible part.
        const int visible = cells[i] == C ? 10 : 15;
        EXPECT_EQ(At(shown, xs[i], 20), StripCellColour(cells[i])) << i;
        // Row 44 is the last of a cell 25 pixels high that starts at 20. For the second place this
        // expects the colour of cell 9, (190, 60, 85), at x 25 and at x 39.
        EXPECT_EQ(At(shown, xs[i] + visible - 1, 44), StripCellColour(cells[i])) << i;
    }
    // One pixel to the left of the row, to its right (105 + 15 = 120) and below it: the skin must
    // show there untouched.
    EXPECT_EQ(At(shown, 9, 20), SkinGround());
    EXPECT_EQ(At(shown, 120, 20), SkinGround());
    EXPECT_EQ(At(shown, 10, 45), SkinGround());
}

TEST_F(NumberClockFaceTest, SkinsOwnColourIsSeeThroughOnlyInTheSkin)
{
    QImage skin = test::TestSkin();
    face.SetSkin(skin, {});
    // A digit of the rim's colour stays visible: only the skin is keyed.
    QImage strip = test::TestDigitStrip();
    strip.setPixelColor(0, 0, SkinRim());
    face.SetDigitStrip(strip);
    const QImage shown = face.Render(nineOFive);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(139, 59)), 0);
    // The row lies at the default (5, 5) and ends at y 29, so this pixel belongs to the skin.
    EXPECT_EQ(At(shown, 30, 30), SkinGround());
    EXPECT_EQ(At(shown, 5, 5), SkinRim()); // hour tens shows cell 0, whose first pixel is magenta
    EXPECT_EQ(face.SeeThroughColour(), SkinRim());
}

TEST_F(NumberClockFaceTest, KeyPixelColourIsSeeThroughEverywhere)
{
    // Pixel (30, 30) is grey, so the skin's ground becomes the key instead of its rim.
    face.SetSkin(test::TestSkin(), ReadSkinDescription(IniFile::FromText(
                                       "[Clock]\nTransparent=1\nTransPos_X=30\nTransPos_Y=30\n")));
    QImage strip = test::TestDigitStrip();
    strip.setPixelColor(0, 0, SkinGround());
    face.SetDigitStrip(strip);
    const QImage shown = face.Render(nineOFive);
    EXPECT_EQ(face.SeeThroughColour(), SkinGround());
    EXPECT_EQ(qAlpha(shown.pixel(30, 30)), 0);
    // The recoloured digit pixel. Unlike with the skin's own colour, the key applies to the digits
    // as well, while the magenta rim now stays visible.
    EXPECT_EQ(qAlpha(shown.pixel(5, 5)), 0);
    EXPECT_EQ(At(shown, 0, 0), SkinRim());
}

TEST_F(NumberClockFaceTest, OpaqueSkinAndUnknownValueKeepingTheWayBefore)
{
    face.SetSkin(test::TestSkin(), ReadSkinDescription(IniFile::FromText("[Clock]\nTransparent=2\n")));
    EXPECT_EQ(qAlpha(face.Render(nineOFive).pixel(0, 59)), 255);
    EXPECT_FALSE(face.SeeThroughColour().isValid());

    // The value 9 is unknown, so the face keeps None from the skin set just before; the order of
    // these two calls is what is tested.
    face.SetSkin(test::TestSkin(), ReadSkinDescription(IniFile::FromText("[Clock]\nTransparent=9\n")));
    EXPECT_EQ(face.Transparency(), SkinTransparency::None);
    // A key pixel outside the picture keys nothing.
    face.SetSkin(test::TestSkin(),
                 ReadSkinDescription(IniFile::FromText("[Clock]\nTransparent=1\nTransPos_X=500\n")));
    EXPECT_EQ(qAlpha(face.Render(nineOFive).pixel(0, 0)), 255);
}

TEST_F(NumberClockFaceTest, MissingOrDamagedFilesChangeNothing)
{
    ScratchDir scratch;
    const NumberClockFolderMaker maker(scratch.path());
    // Taken before the failed loads, to compare whole pictures after them.
    const QImage before = face.Render(nineOFive);
    EXPECT_FALSE(face.LoadSkinFile(scratch / "Skin" / "none.bmp"));
    EXPECT_FALSE(face.LoadDigitStripFile(scratch / "Number" / "none.bmp"));
    test::WriteTextFile(scratch / "Skin" / "broken.bmp", "not a picture");
    EXPECT_FALSE(face.LoadSkinFile(scratch / "Skin" / "broken.bmp"));
    // This file is a readable picture but too small for a digit strip, so it is refused by its
    // size.
    EXPECT_FALSE(face.LoadDigitStripFile(maker.AddNumber("tiny", QImage(10, 10, QImage::Format_RGB32))));
    EXPECT_EQ(face.Render(nineOFive), before);

    // Only the picture's path is passed. The row at (0, 0) instead of the default (5, 5) shows
    // that the description of the same name beside it was read.
    EXPECT_TRUE(face.LoadSkinFile(maker.AddSkin("plain", test::TestSkin(), "[Clock]\nLeft=0\nTop=0\n")));
    EXPECT_EQ(face.size(), QSize(140, 60));
    EXPECT_EQ(face.DigitRowPosition(), QPoint(0, 0));
}

TEST(NumberClockPreviewTest, DrawsTheSkinWithTheTimeKeyedByItsColour)
{
    ScratchDir scratch;
    const NumberClockFolderMaker maker(scratch.path());
    const auto skin = maker.AddSkin("plain", test::TestSkin(), "[Clock]\nLeft=10\nTop=20\n");
    const auto strip = maker.AddNumber("plain");
    QImage target(3, 3, QImage::Format_RGB32);
    EXPECT_FALSE(
        DrawNumberClockPreview(scratch / "Skin" / "none.bmp", strip, EncodeTime(9, 5, 7, 0), target));
    EXPECT_FALSE(
        DrawNumberClockPreview(skin, scratch / "Number" / "none.bmp", EncodeTime(9, 5, 7, 0), target));
    // A failed preview leaves the caller's picture as it was, even when only the strip is missing.
    EXPECT_EQ(target.size(), QSize(3, 3));

    ASSERT_TRUE(DrawNumberClockPreview(skin, strip, EncodeTime(23, 4, 5, 0), target));
    EXPECT_EQ(target.size(), QSize(140, 60));
    // At 23:04:05 the first place shows 2, the last one 5 and the third the colon.
    EXPECT_EQ(target.pixelColor(10, 20), StripCellColour(2));
    EXPECT_EQ(target.pixelColor(105, 44), StripCellColour(5));
    EXPECT_EQ(target.pixelColor(40, 20), StripCellColour(C));
    // The target began as RGB32, which has no alpha, so a see-through corner shows that the
    // picture was replaced, not drawn into.
    EXPECT_EQ(qAlpha(target.pixel(0, 59)), 0);
}

TEST(NumberClockAssetsTest, ShippedSkinsAndStripsLoad)
{
    const NumberClockFolder shipped(test::ShippedAssetPath("NumberClock").string());
    EXPECT_EQ(shipped.SkinNames(), (std::vector<std::string>{"Lumenkai", "石墨", "鱼骨头"}));
    EXPECT_EQ(shipped.NumberNames(), (std::vector<std::string>{"冰蓝", "桔黄", "翠绿"}));
    NumberClockFace face;
    for (const std::string& name : shipped.SkinNames()) {
        EXPECT_TRUE(face.LoadSkinFile(shipped.SkinFile(name))) << name;
        // The described position must leave room for the whole digit row, or digits would be cut
        // off at the skin's edge.
        const QRect row(face.DigitRowPosition(), QSize(numberclock::kRowWidth, numberclock::kCellHeight));
        EXPECT_TRUE(QRect(QPoint(0, 0), face.size()).contains(row)) << name;
    }
    for (const std::string& name : shipped.NumberNames()) {
        EXPECT_TRUE(face.LoadDigitStripFile(shipped.NumberFile(name))) << name;
    }
    // The shipped settings must name a skin and a digit style that are in the lists checked above.
    const NumberClockSettings settings = ReadClockSettings(IniFile(shipped.SettingsFile()), {});
    EXPECT_EQ(settings.Skin, "鱼骨头");
    EXPECT_EQ(settings.Number, "桔黄");
}

} // namespace
} // namespace almanest
