// Offscreen tests of the note pop-up: its skin (layout rectangles, fonts, rotations, bad values), where it
// opens, where it snaps to, its countdown, the ways it closes and one note per reminder.
#include "ui/popups/NotePopup.h"

#include "ui/popups/PopupShowPosition.h"
#include "ui/popups/ShapedPopupFixture.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <fstream>

namespace almanest {
namespace {

TEST(NoteLayoutReaderTest, ReadsLeftTopAndWidthAndHeightGrownByLeftAndTop)
{
    // One reader serves three calls because it remembers its numbers. After 1.5/2/3/4, the text
    // 5/x replaces only the left value: the width becomes 3 + 5 = 8, while top 2 and height 4 + 2
    // = 6 stay.
    NoteLayoutReader reader;
    EXPECT_EQ(reader.Read("10/20/30/40"), QRectF(10, 20, 40, 60));
    EXPECT_EQ(reader.Read("1.5/2/3/4"), QRectF(1.5, 2, 4.5, 6));
    // Missing or unreadable numbers keep the ones read last.
    EXPECT_EQ(reader.Read("5/x"), QRectF(5, 2, 8, 6));
    // A new reader starts from zeros, so the lone 7 gives left 7 and width 0 + 7.
    EXPECT_EQ(NoteLayoutReader().Read("7"), QRectF(7, 0, 7, 0));
}

// One font text and what Parse must make of it. The fields from size on count only when read is
// true.
struct FontCase {
    const char* text;
    bool read;
    int size;
    QColor color;
    bool bold, italic, underline, strikeOut;
    double angle;
};

class NoteFontTest : public testing::TestWithParam<FontCase> {};

TEST_P(NoteFontTest, ReadsTheFieldsOrNothing)
{
    const FontCase& c = GetParam();
    const std::optional<NoteFont> font = NoteFont::Parse(c.text, Qt::darkGray);
    // Has to be an ASSERT, since the lines below dereference the optional.
    ASSERT_EQ(font.has_value(), c.read);
    if (!c.read)
        return;
    EXPECT_EQ(font->pixelSize, c.size);
    EXPECT_EQ(font->color, c.color);
    EXPECT_EQ(font->bold, c.bold);
    EXPECT_EQ(font->italic, c.italic);
    EXPECT_EQ(font->underline, c.underline);
    EXPECT_EQ(font->strikeOut, c.strikeOut);
    EXPECT_DOUBLE_EQ(font->angle, c.angle);
}

// The fields are name, size, colour, bold, italic, underline, strike-out and angle. The first
// seven are required and the size must be a whole number, so six fields or a size of 1.5 yield
// nothing. The angle may be absent or unreadable and is then 0.
INSTANTIATE_TEST_SUITE_P(
    Fonts, NoteFontTest,
    testing::Values(FontCase{"宋体/11/clBlack/0/0/0/0/", true, 11, Qt::black, false, false, false, false, 0},
                    FontCase{"黑体/16/clRed/1/1/1/1/12.5", true, 16, Qt::red, true, true, true, true, 12.5},
                    FontCase{"黑体/16/#00FF00/0/1/0/1/abc", true, 16, Qt::green, false, true, false, true, 0},
                    // A colour that cannot be read falls back to the default instead of failing the note.
                    FontCase{"黑体/16/$zz/0/0/0/0", true, 16, Qt::darkGray, false, false, false, false, 0},
                    FontCase{"黑体/16/clRed/0/0/0", false, 0, {}, false, false, false, false, 0},
                    FontCase{"黑体/1.5/clRed/0/0/0/0", false, 0, {}, false, false, false, false, 0},
                    FontCase{"", false, 0, {}, false, false, false, false, 0}));

TEST(NoteFontTest, TheWindowTextNameGivesTheWindowTextColour)
{
    const std::optional<NoteFont> font = NoteFont::Parse("宋体/11/clWindowText/0/0/0/0/", Qt::darkGray);
    ASSERT_TRUE(font);
    // Compared with the live palette because this colour depends on the platform and theme.
    EXPECT_EQ(font->color, QGuiApplication::palette().color(QPalette::WindowText));
}

struct PositionCase {
    const char* params;
    QPoint expected; // on a 1000 x 800 screen for a 100 x 50 window
};

class PopupShowPositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(PopupShowPositionTest, PlacesTheWindow)
{
    const PositionCase& c = GetParam();
    EXPECT_EQ(PopupShowPosition::Parse(c.params).Place(QSize(100, 50), QSize(1000, 800)), c.expected);
}

// The window keeps 20 pixels from the edges: right is 1000 - 100 - 20 = 880, bottom is 800 - 50 -
// 20 = 730. Unknown or missing names mean bottom right. With Custom, an unreadable Y becomes 0 and
// X is kept, but an unreadable X sets both to 0, even though 44 could be read.
INSTANTIATE_TEST_SUITE_P(
    Positions, PopupShowPositionTest,
    testing::Values(PositionCase{"ShowPos=TopLeft\x01", {20, 20}},
                    PositionCase{"ShowPos=BottomLeft\x01", {20, 730}},
                    PositionCase{"ShowPos=TopRight\x01", {880, 20}},
                    PositionCase{"ShowPos=Center\x01", {450, 375}},
                    PositionCase{"ShowPos=BottomRight\x01", {880, 730}},
                    PositionCase{"ShowPos=Somewhere\x01", {880, 730}}, PositionCase{"", {880, 730}},
                    PositionCase{"ShowPos=Custom\x01ShowPosX=33\x01ShowPosY=44\x01", {33, 44}},
                    PositionCase{"ShowPos=Custom\x01ShowPosX=33\x01ShowPosY=y\x01", {33, 0}},
                    PositionCase{"ShowPos=Custom\x01ShowPosX=x\x01ShowPosY=44\x01", {0, 0}}));

struct SnapCase {
    QPoint dragged;
    QPoint snapped; // a 100 x 50 note on the desktop (0, 0, 1000, 800)
};

class SnapNotePositionTest : public testing::TestWithParam<SnapCase> {};

TEST_P(SnapNotePositionTest, SticksToNearEdges)
{
    const SnapCase& c = GetParam();
    EXPECT_EQ(SnapNotePosition(c.dragged, QSize(100, 50), QRect(0, 0, 1000, 800)), c.snapped);
}

// The two axes snap independently. At x = 885 the right side lies at 985, 15 from the edge, and
// the note moves to 1000 - 100 = 900; at x = 870 the gap is 30 and it stays. A position past an
// edge is pulled back to it.
INSTANTIATE_TEST_SUITE_P(Snaps, SnapNotePositionTest,
                         testing::Values(SnapCase{{300, 15}, {300, 0}},    // 15 below the top edge
                                         SnapCase{{300, -40}, {300, 0}},   // above the desktop
                                         SnapCase{{870, 300}, {870, 300}}, // 30 from the right edge
                                         SnapCase{{885, 300}, {900, 300}}, // 15 from the right edge
                                         SnapCase{{905, 300}, {900, 300}}, // partly past the right edge
                                         SnapCase{{10, 735}, {0, 750}},    // near the bottom left corner
                                         SnapCase{{300, 300}, {300, 300}}));

class NotePopupTest : public ShapedPopupFixture {
protected:
    // Opens a note for the fixture's reminder. As long as that note is open, a second one for the
    // same ID is refused with null, so a test must first close it and process the deletions, or
    // change reminder_.ID.
    TFrmAct_Win_Note* Show(const std::string& params)
    {
        return Keep(ShowActWinNote(reminder_, params, context_));
    }

    // A skin "test" with a 120 x 80 picture, opaque in its left half only.
    void WriteSkin(const std::string& lines)
    {
        const std::filesystem::path folder = SkinFolder("Action_Win_Note");
        QImage picture(120, 80, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so without this fill the right half would not be
        // reliably transparent.
        picture.fill(Qt::transparent);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 60; ++x)
                picture.setPixelColor(x, y, Qt::white);
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(picture.save(QString::fromStdString((folder / "paper.png").string())));
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a note reads it. The extra lines fall into the [skin] section, and a second call
        // replaces the file.
        std::ofstream(folder / "test.ini") << "[skin]\nFileName=paper.png\n" << lines;
    }
};

TEST_F(NotePopupTest, ShowsTheBuiltInNoteWithTitleAndTextWithoutTakingTheFocus)
{
    // In a test run the note's own text is shown whatever the trigger time, which keeps the
    // expected text fixed.
    TFrmAct_Win_Note* note = Show(PopupParams({"isTestAction=1"}));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->windowTitle(), QStringLiteral("提醒:7"));
    EXPECT_EQ(note->title(), QStringLiteral("部门周会"));
    EXPECT_EQ(note->text(), QStringLiteral("带上资料"));
    EXPECT_EQ(note->picture().size(), QSize(245, 125));
    EXPECT_EQ(note->size(), QSize(245, 125));
    EXPECT_TRUE(note->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(note->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(note->testAttribute(Qt::WA_ShowWithoutActivating));
    // Bottom right by default; the corners of the picture are transparent.
    EXPECT_EQ(note->pos(), QPoint(ScreenSize().width() - 245 - 20, ScreenSize().height() - 125 - 20));
    // The corner must be fully transparent and a point near the middle of the 245 x 125 picture
    // fully opaque.
    EXPECT_EQ(note->picture().pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(note->picture().pixelColor(120, 60).alpha(), 255);
}

TEST_F(NotePopupTest, TheCustomNoteAndTheStatusTextTakeThePlaceOfTheNote)
{
    TFrmAct_Win_Note* custom = Show(PopupParams({"isTestAction=1", "isCustomNote=1", "CustomNote=别忘了"}));
    EXPECT_EQ(custom->text(), QStringLiteral("别忘了"));
    // The next note belongs to the same reminder, so this one has to be gone first.
    custom->close();
    ProcessDeletions();

    reminder_.NextTrigger = now_ + 2; // two days ahead: outside a test run the distance is shown
    TFrmAct_Win_Note* status = Show({});
    EXPECT_EQ(status->text(), QStringLiteral("离 部门周会 还有 2 天！"));
}

TEST_F(NotePopupTest, FormStateSetsWhereTheNoteLivesAmongTheWindows)
{
    const struct {
        const char* state;
        NoteFormState expected;
        Qt::WindowType flag;
    } cases[] = {{"1", NoteFormState::InDesktop, Qt::WindowStaysOnBottomHint},
                 {"2", NoteFormState::OnTop, Qt::WindowStaysOnTopHint},
                 {"0", NoteFormState::Normal, Qt::Widget}};
    for (const auto& c : cases) {
        TFrmAct_Win_Note* note = Show(PopupParams({std::string("FormState=") + c.state}));
        EXPECT_EQ(note->formState(), c.expected) << c.state;
        // Qt::Widget is 0 and stands here for "no flag to look for". testFlag(0) is true only when
        // no flags are set at all, so it would fail on a tool window.
        if (c.flag != Qt::Widget) {
            EXPECT_TRUE(note->windowFlags().testFlag(c.flag)) << c.state;
        }
        // Checked for all three states, so neither the desktop nor the normal state may leave the
        // note on top.
        EXPECT_EQ(note->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.expected == NoteFormState::OnTop);
        note->close();
        ProcessDeletions();
    }
}

TEST_F(NotePopupTest, CentreAndCustomPositions)
{
    TFrmAct_Win_Note* centred = Show(PopupParams({"ShowPos=Center"}));
    // Both centres go through QRect::center(), so odd sizes are rounded alike on the two sides.
    EXPECT_EQ(centred->geometry().center(), QRect(QPoint(), ScreenSize()).center());
    centred->close();
    ProcessDeletions();
    TFrmAct_Win_Note* custom = Show(PopupParams({"ShowPos=Custom", "ShowPosX=40", "ShowPosY=60"}));
    EXPECT_EQ(custom->pos(), QPoint(40, 60));
}

TEST_F(NotePopupTest, CountsDownInTheTitleAndClosesOnTheLastTick)
{
    QPointer<TFrmAct_Win_Note> note = Show(PopupParams({"AutoCloseSec=3"}));
    ASSERT_TRUE(note->isCountingDown());
    // This is a copy that keeps the old pixels while the note draws itself again.
    const QImage before = note->picture();
    // The tick counts down before it shows the number: of 3 seconds the title shows 2, then 1, and
    // the third tick closes the note, so a 0 never appears.
    note->tmrDelayTimer();
    EXPECT_EQ(note->title(), QStringLiteral("部门周会(2)"));
    EXPECT_NE(note->picture(), before) << "drawn again with the new title";
    note->tmrDelayTimer();
    EXPECT_EQ(note->title(), QStringLiteral("部门周会(1)"));
    note->tmrDelayTimer();
    ProcessDeletions();
    EXPECT_TRUE(note.isNull());
}

TEST_F(NotePopupTest, FifteenSecondsByDefaultAndNoCountdownWhenTheNoteWaits)
{
    QPointer<TFrmAct_Win_Note> note = Show({});
    // Fourteen ticks leave 15 - 14 = 1 in the title; the fifteenth closes the note.
    for (int tick = 1; tick < 15; ++tick)
        note->tmrDelayTimer();
    EXPECT_EQ(note->title(), QStringLiteral("部门周会(1)"));
    note->tmrDelayTimer();
    ProcessDeletions();
    EXPECT_TRUE(note.isNull());

    EXPECT_FALSE(Show(PopupParams({"isAutoClose=0"}))->isCountingDown());
    // The note that waits is still open under the old ID, so the overdue one needs another.
    reminder_.ID = 8;
    reminder_.isOverdueRemind = true;
    EXPECT_FALSE(Show({})->isCountingDown());
}

TEST_F(NotePopupTest, OneNotePerReminderAndEachClosesByDoubleClickOrMenu)
{
    QPointer<TFrmAct_Win_Note> first = Show({});
    // The refusal depends on the reminder's ID alone; with ID 8 a second note opens beside the
    // first.
    EXPECT_EQ(ShowActWinNote(reminder_, {}, context_), nullptr) << "already open";
    reminder_.ID = 8;
    QPointer<TFrmAct_Win_Note> second = Show({});
    ASSERT_NE(second, nullptr);

    QTest::mouseDClick(first, Qt::LeftButton);
    ProcessDeletions();
    EXPECT_TRUE(first.isNull());
    // Closing one note must leave the other open. It is an ASSERT because the note is used right
    // below.
    ASSERT_FALSE(second.isNull());

    // The menu entry is found by its object name, so renaming miClose breaks this lookup.
    QAction* close = second->pm()->findChild<QAction*>("miClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("关闭"));
    close->trigger();
    ProcessDeletions();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(openPopups_.Count(), 0u);
}

TEST_F(NotePopupTest, DraggingMovesTheNoteAndSnapsItToTheTopEdge)
{
    TFrmAct_Win_Note* note = Show(PopupParams({"ShowPos=Custom", "ShowPosX=300", "ShowPosY=300"}));
    // The grab point (10, 10) is the reference for the moves below. Mouse positions are relative
    // to the note, so moving to (60, 30) shifts it by (50, 20), from (300, 300) to (350, 320).
    QTest::mousePress(note, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(note, QPoint(60, 30));
    EXPECT_EQ(note->pos(), QPoint(350, 320));
    // Up to 15 pixels below the desktop's top edge.
    QTest::mouseMove(note, QPoint(10, 10 - 305));
    // The move by -305 takes y from 320 to 15, which is near enough to the top edge to snap to 0;
    // x stays at 350.
    EXPECT_EQ(note->pos(), QPoint(350, 0));
    QTest::mouseRelease(note, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(note, QPoint(100, 100));
    EXPECT_EQ(note->pos(), QPoint(350, 0)) << "no drag after the button is up";
}

TEST_F(NotePopupTest, ASkinFileGivesPictureRectanglesAndFonts)
{
    // By the layout rule width and height grow by left and top: the text gets 52 x 40 at (2, 30)
    // and the title 52 x 12 at (2, 2). The areas counted below are these same rectangles.
    WriteSkin("Text=2/30/50/10\nTextFont=宋体/20/clRed/1/0/0/0/\nTitle=2/2/50/10\nTitleFont=宋体/20/clBlue/1/"
              "0/0/0/\n");
    // Solid blocks give large areas of plain colour, so the pixel count hardly depends on the font
    // that is installed.
    reminder_.Caption = "■■■";
    reminder_.Descript = "■■■";
    // The blanks around the name are ignored, and the name is given without .ini.
    TFrmAct_Win_Note* note = Show(PopupParams({"isTestAction=1", "SkinFile= test "}));
    const QImage& picture = note->picture();
    ASSERT_EQ(picture.size(), QSize(120, 80));
    EXPECT_EQ(picture.pixelColor(100, 40).alpha(), 0) << "the picture's own transparency";

    const auto countColour = [&picture](QRect area, bool red) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // White paper is high in both red and blue and so counts as neither. The margins
                // leave room for slightly blended pixels at the glyph edges.
                if (red ? pixel.red() > 200 && pixel.blue() < 80 : pixel.blue() > 200 && pixel.red() < 80)
                    ++count;
            }
        }
        return count;
    };
    EXPECT_GT(countColour({2, 2, 52, 12}, false), 20) << "the title in blue at the top";
    EXPECT_GT(countColour({2, 30, 52, 40}, true), 20) << "the text in red below";
    // No red in the title's area: the text must neither reach into it nor pass its colour on to
    // the title.
    EXPECT_EQ(countColour({2, 2, 52, 12}, true), 0);
}

TEST_F(NotePopupTest, SkinsInSubFoldersLoadAndNamesLeadingOutAreRefused)
{
    WriteSkin("");
    const std::filesystem::path folder = SkinFolder("Action_Win_Note");
    std::filesystem::create_directories(folder / "Sub");
    // The copy is named Sub/Paper.ini but asked for as sub\paper, so letter case and the kind of
    // slash must not matter. The picture lies only in the skin folder itself, so its name is
    // resolved from there and not from the subfolder.
    std::filesystem::copy_file(folder / "test.ini", folder / "Sub" / "Paper.ini");
    EXPECT_EQ(Show(PopupParams({"SkinFile=sub\\paper"}))->picture().size(), QSize(120, 80));

    // A skin outside the skin folder, and a picture named outside it, give the built-in note.
    std::filesystem::copy_file(folder / "test.ini", folder.parent_path() / "outside.ini");
    // Earlier notes stay open in this test, so each further one gets its own ID.
    reminder_.ID = 8;
    EXPECT_EQ(Show(PopupParams({"SkinFile=..\\outside"}))->picture().size(), QSize(245, 125));
    // The picture really exists outside the folder. The built-in size of 245 x 125 therefore shows
    // that the path was refused, not that the file was missing.
    std::filesystem::copy_file(folder / "paper.png", folder.parent_path() / "paper.png");
    std::ofstream(folder / "escape.ini") << "[skin]\nFileName=..\\paper.png\n";
    reminder_.ID = 9;
    EXPECT_EQ(Show(PopupParams({"SkinFile=escape"}))->picture().size(), QSize(245, 125));
}

TEST_F(NotePopupTest, RotationsAddUpAndAnAngleOfZeroTurnsBackUpright)
{
    // The title's angle is added to the text's: 10 and 5 give 15. A title angle of 0 is not added
    // but resets the rotation, giving 0 and not 10. Unreadable or empty angles count as 0.
    const struct {
        const char* textAngle;
        const char* titleAngle;
        double expectedText;
        double expectedTitle;
    } cases[] = {{"10", "5", 10, 15}, {"10", "0", 10, 0}, {"0", "5", 0, 5}, {"x", "", 0, 0}};
    for (const auto& c : cases) {
        // A new renderer for each case keeps the angles of the previous one out of the result. It
        // is created before the skin is written, so the file has to be read in Render.
        NoteRenderer renderer(SkinFolder("Action_Win_Note"));
        WriteSkin(std::string("TextFont=宋体/12/clRed/0/0/0/0/") + c.textAngle +
                  "\nTitleFont=宋体/12/clRed/0/0/0/0/" + c.titleAngle + "\n");
        renderer.Render(SkinFolder("Action_Win_Note") / "test.ini", "标题", "正文");
        EXPECT_DOUBLE_EQ(renderer.textAngle(), c.expectedText) << c.textAngle << " " << c.titleAngle;
        EXPECT_DOUBLE_EQ(renderer.titleAngle(), c.expectedTitle) << c.textAngle << " " << c.titleAngle;
    }
}

TEST_F(NotePopupTest, BadSkinValuesFallBackAndTheNoteStillShows)
{
    // An unreadable size keeps the font in force, a bad colour the default, a missing picture the built-in
    // one.
    const std::filesystem::path folder = SkinFolder("Action_Win_Note");
    // The two fonts fail differently: the size "big" makes the whole TextFont unreadable, while
    // TitleFont has a valid size and loses only its colour. None of the four numbers in Text can
    // be read, so the rectangle keeps its former values.
    std::ofstream(folder / "broken.ini") << "[skin]\nFileName=missing.png\nTextFont=宋体/big/$zz/0/0/0/0/\n"
                                            "TitleFont=宋体/14/$zz/0/0/0/0/\nText=a/b/c/d\n";
    TFrmAct_Win_Note* note = Show(PopupParams({"SkinFile=broken"}));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->picture().size(), QSize(245, 125));

    // A skin that does not exist gives the built-in note.
    reminder_.ID = 8;
    // The size tells which picture was used: 245 x 125 is the built-in one, while the test skins
    // are 120 x 80.
    EXPECT_EQ(Show(PopupParams({"SkinFile=nothing"}))->picture().size(), QSize(245, 125));
}

} // namespace
} // namespace almanest
