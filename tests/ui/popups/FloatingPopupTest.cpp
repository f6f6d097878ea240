// Offscreen tests of the floating pop-up: the picture's skins, the balloon's side and shape, its texts and
// colours, dragging the picture, the countdown, remind-later and closing.
#include "ui/popups/FloatingPopup.h"

#include "ui/popups/BalloonLayout.h"
#include "ui/popups/FloatingPopupImage.h"
#include "ui/popups/ShapedPopupFixture.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/PictureButton.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <fstream>

namespace almanest {
namespace {

// Integer division drops the part below a minute, so a difference of 5 min 59 s counts as 5, and
// anything under a minute either way counts as 0.
long long MinutesLater(TDateTime later, TDateTime earlier)
{
    return (DateTimeToMSecs(later) - DateTimeToMSecs(earlier)) / 60'000;
}

struct AnchorCase {
    QRect picture;
    BalloonAnchor expected; // for a 200 x 100 balloon
};

class ChooseBalloonAnchorTest : public testing::TestWithParam<AnchorCase> {};

TEST_P(ChooseBalloonAnchorTest, GoesAboveWhenThereIsRoomElseBelowAndLeftWhenThereIsRoomElseRight)
{
    // The balloon size is fixed here, so a case varies nothing but the picture's rectangle.
    EXPECT_EQ(ChooseBalloonAnchor(GetParam().picture, QSize(200, 100)), GetParam().expected);
}

// The anchor lies 20 in from a side edge of the picture, on its top or bottom edge. For the
// picture at (20, 20), 60 x 40, there is no room above or left, so x = 20 + 60 - 20 = 60 and y =
// 20 + 40 = 60. For the one at (500, 20) the left side is used: x = 500 + 20 = 520. The last case
// is the limit: the anchor (200, 100) leaves exactly the balloon's width and height, and that
// still counts as room.
INSTANTIATE_TEST_SUITE_P(
    Corners, ChooseBalloonAnchorTest,
    testing::Values(AnchorCase{{20, 20, 60, 40}, {{60, 60}, BalloonPlacement::BelowRight}},
                    AnchorCase{{500, 20, 60, 40}, {{520, 60}, BalloonPlacement::BelowLeft}},
                    AnchorCase{{20, 500, 60, 40}, {{60, 500}, BalloonPlacement::AboveRight}},
                    AnchorCase{{700, 500, 60, 40}, {{720, 500}, BalloonPlacement::AboveLeft}},
                    AnchorCase{{180, 100, 60, 40}, {{200, 100}, BalloonPlacement::AboveLeft}}));

TEST(BalloonLayoutTest, TheArrowTipIsAtTheAnchorAndTheBoxAvoidsIt)
{
    const QSize title(40, 14);
    const QSize text(120, 30);
    for (const BalloonPlacement placement : {BalloonPlacement::AboveLeft, BalloonPlacement::AboveRight,
                                             BalloonPlacement::BelowLeft, BalloonPlacement::BelowRight}) {
        // The 16 is the height of the title line, kept apart from the title's own height of 14;
        // the window's height is built from the first and the text's place from the second.
        const BalloonFrame frame = LayoutBalloon({{400, 300}, placement}, title, 16, text);
        const bool above =
            placement == BalloonPlacement::AboveLeft || placement == BalloonPlacement::AboveRight;
        const bool left =
            placement == BalloonPlacement::AboveLeft || placement == BalloonPlacement::BelowLeft;
        // Width from the text: 8 + 120 + 14; height: title top + line + text + 10, 20 more above.
        EXPECT_EQ(frame.window.width(), 142);
        // Both sums come to 84. The 20 for the arrow lies under the box when the balloon is above
        // the picture, and over it when the balloon is below, which is why the title then starts
        // at 28 instead of 8.
        EXPECT_EQ(frame.window.height(), above ? 8 + 16 + 30 + 10 + 20 : 28 + 16 + 30 + 10);
        // The tip is 20 in from the side nearest the anchor, on the bottom edge for a balloon
        // above and 2 down from the top for one below. AboveLeft gives (122, 84), so the window
        // starts at (400 - 122, 300 - 84) = (278, 216); BelowRight gives (20, 2), so it starts at
        // (380, 298).
        const QPoint tipInWindow(left ? frame.window.width() - 20 : 20, above ? frame.window.height() : 2);
        EXPECT_EQ(frame.window.topLeft() + tipInWindow, QPoint(400, 300)) << int(placement);
        // The outline reaches towards the tip, and the box's far corners are cut round.
        EXPECT_TRUE(frame.outline.contains(QPointF(tipInWindow) + QPointF(left ? -1 : 1, above ? -3 : 3)));
        // With the arrow on top, the point checked moves down to 22.5, past the strip that the
        // arrow takes.
        EXPECT_FALSE(frame.outline.contains(QPointF(0.5, above ? 0.5 : 22.5)));
        EXPECT_EQ(frame.textTop, frame.titleTop + 14 + 8);
        EXPECT_EQ(frame.closeLeft, 142 - 18);
        // The remind-later button starts at 114, ten to the left of the close button at 124, and
        // one row lower.
        EXPECT_EQ(frame.remindLater, QPoint(142 - 28, frame.closeTop + 1));
    }
}

TEST(BalloonColoursTest, CustomColoursAreReadAndBadOnesKeepTheDesignColour)
{
    const BalloonColours design = BalloonColours::Design();
    EXPECT_EQ(design.hotFont, QColor(Qt::blue));
    // The literals are split after each \x01 because a hex escape takes in all hex digits that
    // follow it. Written in one piece, "\x01BackgroundColor" would read the B and the a as part of
    // the escape and spoil both the separator and the key.
    const BalloonColours notCustom = BalloonColours::Parse("ColorProject=Default\x01"
                                                           "BackgroundColor=clRed\x01");
    // A colour is given, but without ColorProject=Custom it must have no effect.
    EXPECT_EQ(notCustom.background, design.background);
    const BalloonColours custom = BalloonColours::Parse("ColorProject=Custom\x01"
                                                        "BackgroundColor=clYellow\x01"
                                                        "FontColor=$zz\x01"
                                                        "HotFontColor=#FF0000\x01"
                                                        "FrameColor=clGreen\x01");
    EXPECT_EQ(custom.background, QColor(Qt::yellow));
    EXPECT_EQ(custom.font, design.font) << "an unreadable colour keeps its design colour";
    EXPECT_EQ(custom.hotFont, QColor(Qt::red));
    // clGreen is the half-bright green (0, 128, 0), not Qt::green, which is (0, 255, 0).
    EXPECT_EQ(custom.frame, QColor(0, 128, 0)) << "the rest are still applied";
}

class FlatSkinTest : public ShapedPopupFixture {};

TEST_F(FlatSkinTest, BitmapsLoseTheirCornerColourPngsKeepTheirAlphaAndAnythingElseGivesTheFigure)
{
    const std::filesystem::path folder = SkinFolder("Action_Win_Flat");
    QImage bitmap(30, 20, QImage::Format_RGB32);
    bitmap.fill(QColor(255, 0, 255));
    // One black pixel in the coloured ground shows that just the corner's colour becomes
    // transparent and not the whole picture.
    bitmap.setPixelColor(10, 10, Qt::black);
    // The upper-case ending also checks that the kind of picture is told without regard to case.
    ASSERT_TRUE(bitmap.save(QString::fromStdString((folder / "figure.BMP").string())));
    const QImage fromBitmap = LoadFlatSkin(folder / "figure.BMP");
    EXPECT_EQ(fromBitmap.size(), QSize(30, 20));
    EXPECT_EQ(fromBitmap.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(fromBitmap.pixelColor(10, 10), QColor(Qt::black));

    QImage png(40, 40, QImage::Format_ARGB32);
    // Half transparent on purpose: an alpha of 0 or 255 after loading would mean the corner-colour
    // treatment or a flattening had reached the PNG.
    png.fill(QColor(0, 0, 255, 128));
    ASSERT_TRUE(png.save(QString::fromStdString((folder / "soft.png").string())));
    EXPECT_EQ(LoadFlatSkin(folder / "soft.png").pixelColor(5, 5).alpha(), 128);

    // The size of the built-in figure. It differs from the sizes of the pictures saved here, so
    // the size alone tells which picture was loaded.
    const QSize figure(96, 104);
    EXPECT_EQ(LoadFlatSkin({}).size(), figure);
    EXPECT_EQ(LoadFlatSkin(folder / "missing.png").size(), figure);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next line reads the file.
    std::ofstream(folder / "broken.png") << "not a picture";
    EXPECT_EQ(LoadFlatSkin(folder / "broken.png").size(), figure);
    EXPECT_EQ(LoadFlatSkin(folder / "figure.jpg").size(), figure);
}

class FloatingPopupTest : public ShapedPopupFixture {
protected:
    // Opens a balloon for reminder_ as it stands at the call, so a test changes the ID, times or
    // texts first. A second balloon for an ID that is still open is refused with a null pointer;
    // the test of that refusal calls ShowActWinFlat directly.
    TFrmAct_Win_Flat* Show(const std::string& params)
    {
        return Keep(ShowActWinFlat(reminder_, params, context_));
    }
};

TEST_F(FloatingPopupTest, SkinsInSubFoldersLoadAndNamesLeadingOutGiveTheFigure)
{
    const std::filesystem::path folder = SkinFolder("Action_Win_Flat");
    std::filesystem::create_directories(folder / "Sub");
    QImage png(40, 30, QImage::Format_ARGB32);
    png.fill(Qt::blue);
    // Saved as Sub/Cat.png but asked for as sub\cat.PNG, so the lookup has to accept a backslash
    // as separator and ignore case in both the folder and the file name.
    ASSERT_TRUE(png.save(QString::fromStdString((folder / "Sub" / "Cat.png").string())));
    // This file really exists one folder up. The figure's size below therefore proves that the
    // name was refused, not that nothing was found.
    ASSERT_TRUE(png.save(QString::fromStdString((folder.parent_path() / "outside.png").string())));
    EXPECT_EQ(Show(PopupParams({"SkinFileName=sub\\cat.PNG"}))->picture()->size(), QSize(40, 30));
    // The first balloon is still open, so the same ID would get a null pointer and the next line
    // would crash.
    reminder_.ID = 8;
    EXPECT_EQ(Show(PopupParams({"SkinFileName=..\\outside.png"}))->picture()->size(), QSize(96, 104));
}

TEST_F(FloatingPopupTest, ShowsPictureAndBalloonWithTitleAndText)
{
    TFrmAct_Win_Flat* balloon = Show(PopupParams({"isTestAction=1"}));
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->windowTitle(), QStringLiteral("提醒:7"));
    EXPECT_EQ(balloon->lblTitle()->text(), QStringLiteral("部门周会(测试)"));
    EXPECT_EQ(balloon->lblText()->text(), QStringLiteral("带上资料"));
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_TRUE(balloon->picture()->isVisible());
    // The balloon and its picture are two separate top-level windows, so both need the flags that
    // keep them in front, out of the task bar and away from the keyboard focus.
    for (QWidget* window : {static_cast<QWidget*>(balloon), static_cast<QWidget*>(balloon->picture())}) {
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    }
    // Bottom right by default, so the balloon goes above and left of the picture.
    const QRect picture = balloon->picture()->geometry();
    // The figure of 96 x 104 stands 20 away from the right and bottom edges of the screen.
    EXPECT_EQ(picture.topLeft(), QPoint(ScreenSize().width() - 96 - 20, ScreenSize().height() - 104 - 20));
    EXPECT_EQ(balloon->anchor().placement, BalloonPlacement::AboveLeft);
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below the
    // balloon. It must equal the picture's top, which makes the arrow's tip touch the picture.
    EXPECT_EQ(balloon->geometry().bottom() + 1, picture.top());
    EXPECT_FALSE(balloon->mask().isEmpty());
    EXPECT_FALSE(balloon->isCountingDown()) << "no countdown without AutoCloseSec";
}

TEST_F(FloatingPopupTest, OutsideATestRunTheTitleTellsTheTimeLeftAndTheCustomNoteMayReplaceTheText)
{
    // TDateTime counts in days and a day has 1440 minutes, so this is five minutes from now_.
    reminder_.NextTrigger = now_ + 5.0 / 1440;
    TFrmAct_Win_Flat* balloon = Show(PopupParams({"isCustomNote=1", "CustomNote=别忘了"}));
    EXPECT_EQ(balloon->lblTitle()->text(), QStringLiteral("部门周会(还差5分钟)"));
    EXPECT_EQ(balloon->lblText()->text(), QStringLiteral("别忘了"));
}

TEST_F(FloatingPopupTest, APictureInTheTopLeftCornerHasItsBalloonBelowAndRight)
{
    TFrmAct_Win_Flat* balloon = Show(PopupParams({"ShowPos=TopLeft"}));
    const QRect picture = balloon->picture()->geometry();
    EXPECT_EQ(picture.topLeft(), QPoint(20, 20));
    EXPECT_EQ(balloon->anchor().placement, BalloonPlacement::BelowRight);
    // The tip lies 2 rows below the window's top. The picture takes rows 20 to 123, so the tip is
    // at 124 and the window starts at 122, overlapping the picture by two rows.
    EXPECT_EQ(balloon->geometry().top() + 2, picture.bottom() + 1);
    // The same reminder is shown again below, which is refused while its first balloon is open.
    balloon->close();
    ProcessDeletions();

    TFrmAct_Win_Flat* centred = Show(PopupParams({"ShowPos=Center"}));
    EXPECT_EQ(centred->picture()->geometry().center(), QRect(QPoint(), ScreenSize()).center());
}

TEST_F(FloatingPopupTest, ATextWiderThanHalfTheScreenWrapsAtHalfTheScreen)
{
    // The fixture's short text is removed and forty copies of a phrase are put in, far more than
    // fits in half the screen's width on one line.
    reminder_.Descript.clear();
    for (int word = 0; word < 40; ++word)
        reminder_.Descript += " 很长的提醒内容";
    TFrmAct_Win_Flat* balloon = Show({});
    EXPECT_TRUE(balloon->lblText()->wordWrap());
    EXPECT_LE(balloon->lblText()->width(), ScreenSize().width() / 2);
    // More than one line high, so the text has really wrapped and is not just cut off at the
    // limit.
    EXPECT_GT(balloon->lblText()->height(), balloon->lblText()->fontMetrics().height());
    // A new ID, because the balloon with the long text stays open.
    reminder_.ID = 8;
    reminder_.Descript = "短";
    EXPECT_FALSE(Show({})->lblText()->wordWrap());
}

TEST_F(FloatingPopupTest, DraggingThePictureHidesTheBalloonUntilItIsDropped)
{
    TFrmAct_Win_Flat* balloon =
        Show(PopupParams({"AutoCloseSec=5", "ShowPos=Custom", "ShowPosX=400", "ShowPosY=300"}));
    TFrmAct_Win_FlatImage* picture = balloon->picture();
    // One tick before the drag brings the count from 5 to 4, so the check after the drop can tell
    // a countdown that goes on from one that starts again.
    balloon->tmrExitTimer();
    EXPECT_EQ(balloon->anchor().placement, BalloonPlacement::AboveLeft);

    // Pressing at (10, 10) fixes the point at which the picture is held; it keeps that distance to
    // the mouse while it moves.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_TRUE(picture->isDragging());
    // The position is relative to the picture at (400, 300): (-370, -270) is (30, 30) on the
    // screen. Less the hold point of (10, 10) this puts the picture at (20, 20).
    QTest::mouseMove(picture, QPoint(10 - 380, 10 - 280));
    EXPECT_EQ(picture->pos(), QPoint(20, 20));
    // The picture has moved, so (10, 10) inside it is again (30, 30) on the screen and the release
    // does not shift it further.
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(balloon->isVisible());
    // The side is chosen anew on dropping: above and left fitted at (400, 300), but there is no
    // room for that in the corner.
    EXPECT_EQ(balloon->anchor().placement, BalloonPlacement::BelowRight);
    EXPECT_EQ(balloon->anchor().point, QPoint(20 + 96 - 20, 20 + 104));

    // The countdown goes on from where it was.
    balloon->tmrExitTimer();
    // A countdown started afresh by the drop would show 4 here.
    EXPECT_EQ(balloon->lblTitle()->text(), QStringLiteral("部门周会(3)"));
}

TEST_F(FloatingPopupTest, CountsDownInTheTitleAndClosesBothWindowsOnTheLastTick)
{
    // QPointer turns null when its window is deleted, which lets the test look at both windows
    // after the last tick without touching freed memory.
    QPointer<TFrmAct_Win_Flat> balloon = Show(PopupParams({"AutoCloseSec=3", "isTestAction=1"}));
    QPointer<QWidget> picture = balloon->picture();
    ASSERT_TRUE(balloon->isCountingDown());
    // The timer's handler is called directly, so the test does not wait for real seconds.
    balloon->tmrExitTimer();
    EXPECT_EQ(balloon->lblTitle()->text(), QStringLiteral("部门周会(测试)(2)"));
    balloon->tmrExitTimer();
    EXPECT_EQ(balloon->lblTitle()->text(), QStringLiteral("部门周会(测试)(1)"));
    balloon->tmrExitTimer();
    // Closing leaves the deletion to a posted event. Until that is processed the pointers below
    // would not be null yet.
    ProcessDeletions();
    EXPECT_TRUE(balloon.isNull());
    EXPECT_TRUE(picture.isNull());
    // The entry must go from the list of open pop-ups too, or this reminder could not show a
    // balloon again.
    EXPECT_EQ(openPopups_.Count(), 0u);
}

TEST_F(FloatingPopupTest, OneBalloonPerReminderClosedByItsButtonOrADoubleClickOnThePicture)
{
    QPointer<TFrmAct_Win_Flat> first = Show({});
    EXPECT_EQ(ShowActWinFlat(reminder_, {}, context_), nullptr) << "already open";
    QTest::mouseDClick(first->picture(), Qt::LeftButton);
    ProcessDeletions();
    EXPECT_TRUE(first.isNull());

    // That a second balloon opens for the same ID also shows that the double click gave the
    // reminder free.
    QPointer<TFrmAct_Win_Flat> second = Show({});
    QLabel* close = nullptr;
    // The close button is looked up by its tooltip among the balloon's labels.
    for (QLabel* label : second->findChildren<QLabel*>()) {
        if (label->toolTip() == QStringLiteral("关闭"))
            close = label;
    }
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    ProcessDeletions();
    EXPECT_TRUE(second.isNull());
}

TEST_F(FloatingPopupTest, ClickingTheTitleOpensTheEditor)
{
    TFrmAct_Win_Flat* balloon = Show({});
    QTest::mouseClick(balloon->lblTitle(), Qt::LeftButton);
    // Delivers queued calls for all receivers without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); // the editor opens once the click is over
    EXPECT_EQ(editorsOpened_, std::vector<int32_t>{7});
}

// Finds an entry of the remind-later menu by its text, so the tests do not depend on the order of
// the entries. It returns null when no entry has that text, and callers use the result directly
// unless they check it first.
QAction* Choice(const TFrmAct_Win_Flat& balloon, const QString& text)
{
    for (QAction* item : balloon.pmRemindLater()->actions()) {
        if (item->text() == text)
            return item;
    }
    return nullptr;
}

TEST_F(FloatingPopupTest, ARemindLaterChoiceMovesTheAlertAndClosesTheBalloon)
{
    QPointer<TFrmAct_Win_Flat> balloon = Show({});
    EXPECT_EQ(balloon->btnRemindLater()->toolTip(), QStringLiteral("过期提醒"));
    EXPECT_EQ(balloon->pmRemindLater()->actions().size(), 8);
    QAction* later = Choice(*balloon, QStringLiteral("5分钟"));
    ASSERT_NE(later, nullptr);
    // Triggering the action runs what a click on it would, without opening the menu.
    later->trigger();
    ProcessDeletions();
    EXPECT_TRUE(balloon.isNull());
    ASSERT_EQ(todayList_.refreshed.size(), 1u);
    EXPECT_TRUE(todayList_.refreshed[0].isSnooze);
    // The new alert is counted from now_, the time of the choice, and lands exactly five minutes
    // later.
    EXPECT_EQ(MinutesLater(todayList_.refreshed[0].NextAdvanceTrigger, now_), 5);
}

TEST_F(FloatingPopupTest, ATestRunNeverPostponesAndAStoreFailureIsShownNotThrown)
{
    QPointer<TFrmAct_Win_Flat> test = Show(PopupParams({"isTestAction=1"}));
    // The balloon closes as it does after a real choice, but nothing may reach the list.
    Choice(*test, QStringLiteral("1小时"))->trigger();
    ProcessDeletions();
    EXPECT_TRUE(test.isNull());
    EXPECT_TRUE(todayList_.refreshed.empty());

    // Makes the list fail with this text on the next change. The earlier balloon has closed, so
    // the same reminder can be shown again.
    todayList_.failure = "磁盘已满";
    QPointer<TFrmAct_Win_Flat> failing = Show({});
    // The choice is handled in a slot, and Qt does not support exceptions that leave a slot, so
    // the failure has to be caught there and turned into a message.
    EXPECT_NO_THROW(Choice(*failing, QStringLiteral("1小时"))->trigger());
    ProcessDeletions();
    EXPECT_TRUE(failing.isNull());
    QStringList shown;
    // The message is a top-level window of its own and outlives the balloon. It is closed here so
    // that it is not left open for later tests; the final comparison demands exactly one, with the
    // failure's text.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* message = qobject_cast<TFrmMsnMsg*>(widget); message && message->isVisible()) {
            shown << message->messageText();
            message->close();
        }
    }
    ProcessDeletions();
    EXPECT_EQ(shown, QStringList{QStringLiteral("磁盘已满")});
}

TEST_F(FloatingPopupTest, EachBalloonOpensItsOwnMenuUnderItsOwnButton)
{
    TFrmAct_Win_Flat* first = Show(PopupParams({"ShowPos=TopLeft"}));
    // Two balloons can be open at once only for different reminders.
    reminder_.ID = 8;
    TFrmAct_Win_Flat* second = Show(PopupParams({"ShowPos=Custom", "ShowPosX=300", "ShowPosY=300"}));
    ASSERT_NE(first->pmRemindLater(), second->pmRemindLater());
    for (TFrmAct_Win_Flat* balloon : {first, second}) {
        QTest::mouseClick(balloon->btnRemindLater(), Qt::LeftButton);
        const QRect button = balloon->btnRemindLater()->geometry();
        EXPECT_TRUE(balloon->pmRemindLater()->isVisible());
        // The button's geometry is in the balloon's coordinates, so it is mapped to the screen.
        // The row after bottom() puts the menu directly under the button.
        EXPECT_EQ(balloon->pmRemindLater()->pos(),
                  balloon->mapToGlobal(QPoint(button.left(), button.bottom() + 1)));
        // An open menu takes the mouse in Qt, so it is hidden before the other balloon's button is
        // clicked.
        balloon->pmRemindLater()->hide();
    }
}

TEST_F(FloatingPopupTest, TheBalloonIsDrawnInItsColoursInsideItsOutline)
{
    TFrmAct_Win_Flat* balloon = Show(PopupParams(
        {"ColorProject=Custom", "BackgroundColor=clYellow", "FrameColor=clRed", "ShowPos=Center"}));
    // grab() paints the window into a picture, so the colours can be read without a real screen.
    const QImage picture = balloon->grab().toImage();
    const QPainterPath& outline = balloon->outline();
    // Inside the outline away from the text: the background; on its left edge: the frame.
    const int middle = picture.height() / 2;
    // At half height, three pixels in, the point is clear of the rounded corners and of the texts;
    // column 0 at that height is the frame.
    EXPECT_EQ(picture.pixelColor(3, middle), QColor(Qt::yellow));
    EXPECT_EQ(picture.pixelColor(0, middle).red(), 255);
    EXPECT_EQ(picture.pixelColor(0, middle).green(), 0);
    EXPECT_TRUE(outline.contains(QPointF(3, middle)));
    // The remind-later picture button sits on the same background, its picture's ground let through.
    const TLKBtn& button = *balloon->btnRemindLater();
    EXPECT_EQ(button.size(), QSize(9, 11));
    // The button's bottom left pixel belongs to the ground of its picture. Yellow there means the
    // balloon shows through, where an opaque button would leave a patch of another colour.
    EXPECT_EQ(picture.pixelColor(button.geometry().bottomLeft()), QColor(Qt::yellow));
}

} // namespace
} // namespace almanest
