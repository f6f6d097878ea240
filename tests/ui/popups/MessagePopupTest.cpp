// Tests of the skinned message reminder toast: choosing and reading the skin, font texts, the effects and the
// mouse holding the toast, the places of several toasts, and the window itself offscreen: its texts, the
// countdown in the title, closing, remind-later, the built-in look and bad skin values.
#include "ui/popups/MessagePopup.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/settings/IniFile.h"
#include "store/accounts/SessionPaths.h"
#include "support/TestData.h"
#include "ui/popups/PopupReminderWindows.h"
#include "ui/popups/PopupTestContext.h"
#include "ui/widgets/HoverImage.h"
#include "ui/widgets/MsnMsgForm.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace almanest {
namespace {

using test::ScratchDir;

// Deletes the objects that were handed to deleteLater. Normally the event loop does that, but
// these tests run none, so without this call closed windows would stay alive and their QPointers
// would not turn null.
void ProcessDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A failed ASSERT leaves this function but not its caller, so a test goes on without the picture,
// though it is marked as failed.
void SavePicture(const std::filesystem::path& file, QSize size, const QColor& color)
{
    std::filesystem::create_directories(file.parent_path());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
}

// A skin "blue": a 220 x 110 background, its own close button, no remind-later pictures, and the given
// [skin] values on top.
std::filesystem::path WriteSkin(const std::filesystem::path& folder,
                                std::initializer_list<std::pair<const char*, const char*>> values = {})
{
    // Saved as pics/Blue.png but named PICS\blue.png in the ini file, so each skin read from here
    // also checks that case is ignored and a backslash is accepted.
    SavePicture(folder / "pics" / "Blue.png", {220, 110}, QColor(40, 90, 200));
    SavePicture(folder / "pics" / "close.png", {12, 12}, Qt::red);
    IniFile ini(folder / "blue.ini");
    ini.WriteString("skin", "FileName", "PICS\\blue.png");
    ini.WriteString("skin", "CloseButtonFile", "pics\\close.png");
    ini.WriteString("skin", "CloseButton_X", "200");
    ini.WriteString("skin", "Title_X", "40");
    ini.WriteString("skin", "Title_Y", "6");
    ini.WriteString("skin", "Text_X", "10");
    ini.WriteString("skin", "Text_Y", "36");
    ini.WriteString("skin", "Text_W", "200");
    ini.WriteString("skin", "Text_H", "60");
    ini.WriteString("skin", "TextFont", "宋体/10/$00FF0000/0/1/0/0/");
    // Written last, so a given value replaces the standard one of the same key.
    for (const auto& [key, value] : values)
        ini.WriteString("skin", key, value);
    // EXPECT and not ASSERT, because ASSERT can be used only in functions that return nothing.
    EXPECT_TRUE(ini.Save());
    return folder / "blue.ini";
}

// ---- choosing and reading a skin ----

TEST(MsgWindowSkinTest, TheSkinFileFallsBackToQqWhenMissingBlankOrOutsideItsFolder)
{
    ScratchDir scratch;
    const std::filesystem::path folder = scratch / "Action_Win_Msg";
    // Three real skins: one in the folder, one in a sub-folder and one outside. The one outside
    // exists, so getting qq.ini for it proves that the way out is barred and not that the file is
    // missing.
    WriteSkin(folder);
    WriteSkin(folder / "Sub");
    WriteSkin(scratch / "other");
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"blue", "blue.ini"},
        {"  Blue ", "blue.ini"},
        {"", "qq.ini"},
        {"nothing", "qq.ini"},
        {"../other/blue", "qq.ini"},
        {"/etc/passwd", "qq.ini"},
        {"sub\\blue", "Sub/blue.ini"},
        {"SUB/Blue", "Sub/blue.ini"},
        {"..\\..\\x", "qq.ini"},
        {"..\\other\\blue", "qq.ini"},
        {"Sub\\..\\..\\other\\blue", "qq.ini"},
    };
    // No qq.ini is ever written here: the fallback path is returned whether or not the file
    // exists. Names are trimmed and matched without regard to case, and the result has the
    // spelling on disk, so "SUB/Blue" gives Sub/blue.ini.
    for (const auto& c : cases)
        EXPECT_EQ(MsgSkinFile(folder, c.name), folder / c.file) << c.name;
}

TEST(MsgWindowSkinTest, ReadsTheSkinSectionWithDefaultsForWhatIsMissingOrNoNumber)
{
    ScratchDir scratch;
    // Icon_X is no number and LaterButton_X is missing, so both take their defaults, 8 and 166,
    // while the given LaterButton_Y of 4 is kept. Each coordinate falls back on its own.
    const std::optional<TMsgWindowSkin> skin =
        TMsgWindowSkin::Read(WriteSkin(scratch.path(), {{"Icon_X", "x"}, {"LaterButton_Y", "4"}}));
    ASSERT_TRUE(skin.has_value());
    EXPECT_EQ(skin->background.size(), QSize(220, 110));
    EXPECT_EQ(skin->closeButton, QPoint(200, 1));
    EXPECT_EQ(skin->closeButtonPicture.size(), QSize(12, 12));
    EXPECT_TRUE(skin->closeOverButtonPicture.isNull()) << "a missing picture keeps the window's own";
    EXPECT_EQ(skin->laterButton, QPoint(166, 4));
    EXPECT_EQ(skin->icon, QPoint(8, 8));
    EXPECT_EQ(skin->title, QPoint(40, 6));
    EXPECT_EQ(skin->text, QRect(10, 36, 200, 60));
    // The skin names no title font, so this is the default text; the reader hands font texts on as
    // they are and leaves their parts to ApplySkinFontText.
    EXPECT_EQ(skin->titleFont, "宋体/9/clWindowText/1/0/0/0/");
    EXPECT_EQ(skin->textFont, "宋体/10/$00FF0000/0/1/0/0/");
}

TEST(MsgWindowSkinTest, PicturesOutsideTheSkinsFolderAreNotLoaded)
{
    ScratchDir scratch;
    // A readable picture just outside the skin's folder, so that a null result can only come from
    // refusing the path.
    SavePicture(scratch / "outside.png", {30, 30}, Qt::green);
    const std::filesystem::path skinFile =
        WriteSkin(scratch / "skins", {{"CloseButtonFile", "..\\outside.png"}});
    const std::optional<TMsgWindowSkin> skin = TMsgWindowSkin::Read(skinFile);
    ASSERT_TRUE(skin.has_value());
    EXPECT_TRUE(skin->closeButtonPicture.isNull());
    // The same path for the background costs the whole skin, while a bad button picture costs just
    // that picture.
    EXPECT_FALSE(TMsgWindowSkin::Read(WriteSkin(scratch / "skins", {{"FileName", "..\\outside.png"}})));
}

TEST(MsgWindowSkinTest, ASkinWithoutItsBackgroundPictureIsNoSkin)
{
    ScratchDir scratch;
    EXPECT_FALSE(TMsgWindowSkin::Read(WriteSkin(scratch.path(), {{"FileName", "gone.bmp"}})));
    EXPECT_FALSE(TMsgWindowSkin::Read(scratch / "missing.ini"));
    // The built-in look has to bring its own pictures, since it is used when no skin file can be
    // read.
    const TMsgWindowSkin builtIn = TMsgWindowSkin::BuiltIn();
    EXPECT_FALSE(builtIn.background.isNull());
    EXPECT_FALSE(builtIn.closeButtonPicture.isNull());
    EXPECT_FALSE(builtIn.laterOverButtonPicture.isNull());
}

TEST(MsgWindowSkinTest, FontTextsSetNameSizeColourAndStylesAndBadPartsFallBack)
{
    // A size of 20 and green occur in none of the font texts, so they show which parts were left
    // as they came in.
    QFont base(QStringLiteral("Base"));
    base.setPointSize(20);
    const QColor windowText = QGuiApplication::palette().color(QPalette::WindowText);
    const struct {
        const char* text;
        const char* family;
        int pointSize;
        QColor color;
        bool bold, italic, underline, strikeOut;
    } cases[] = {
        {"宋体/9/clBlue/1/0/1/0/", "宋体", 9, Qt::blue, true, false, true, false},
        {"黑体/12/#FF0000/0/1/0/1/", "黑体", 12, Qt::red, false, true, false, true},
        {"宋体/9/$zz/1/0/0/0/", "宋体", 9, windowText, true, false, false, false},
        {"宋体/big/clBlue/1/0/0/0/", "宋体", 20, Qt::green, true, false, false, false},
        {"宋体/9/clBlue/1/0/0/", "Base", 20, Qt::green, false, false, false, false},
        {"", "Base", 20, Qt::green, false, false, false, false},
    };
    // A text needs seven parts; the fifth one has six and changes nothing at all. A colour that
    // cannot be read gives the window text colour, not the green passed in. A size that cannot be
    // read keeps both the old size and the old colour, though the name and the bold style are
    // still taken.
    for (const auto& c : cases) {
        // A fresh font for each text, so that no style carries over from the case before.
        TSkinFont font{base, Qt::green};
        ApplySkinFontText(c.text, font);
        EXPECT_EQ(font.font.family(), QString::fromUtf8(c.family)) << c.text;
        EXPECT_EQ(font.font.pointSize(), c.pointSize) << c.text;
        EXPECT_EQ(font.color, c.color) << c.text;
        EXPECT_EQ(font.font.bold(), c.bold) << c.text;
        EXPECT_EQ(font.font.italic(), c.italic) << c.text;
        EXPECT_EQ(font.font.underline(), c.underline) << c.text;
        EXPECT_EQ(font.font.strikeOut(), c.strikeOut) << c.text;
    }
}

// ---- effects and places ----

TEST(MsgWindowMotionTest, FadeKindsFromTheirNames)
{
    EXPECT_EQ(FadeKindOf("fkFade"), TFadeKind::Fade);
    EXPECT_EQ(FadeKindOf("fkNormal"), TFadeKind::Normal);
    // The curtain is the default for an empty or unknown name. Case counts, so "fkfade" is
    // unknown.
    EXPECT_EQ(FadeKindOf("fkPullCurtain"), TFadeKind::PullCurtain);
    EXPECT_EQ(FadeKindOf(""), TFadeKind::PullCurtain);
    EXPECT_EQ(FadeKindOf("fkfade"), TFadeKind::PullCurtain);
}

TEST(MsgWindowMotionTest, ACurtainGrowsUpwardsAndShrinksDownwards)
{
    // A curtain for a toast 12 high that starts with no height at 500, its bottom edge. It grows
    // by 5 a step: the top goes to 495 and 490, then the last step takes the remaining 2 to 488
    // instead of overshooting.
    MsgWindowMotion motion(TFadeKind::PullCurtain, 500, 12, true, 255);
    EXPECT_EQ(motion.height(), 0);
    EXPECT_EQ(motion.AppearStep(), MsgWindowMotion::Result::Running);
    EXPECT_EQ(motion.top(), 495);
    EXPECT_EQ(motion.AppearStep(), MsgWindowMotion::Result::Running);
    EXPECT_EQ(motion.AppearStep(), MsgWindowMotion::Result::Done);
    EXPECT_EQ(motion.height(), 12);
    EXPECT_EQ(motion.top(), 488) << "the bottom edge stays put";
    EXPECT_FALSE(motion.isTranslucent());

    // Without a request the first disappearing step would turn back. On the way down the top goes
    // from 488 to 493 and 498, and the third step reports Closed.
    motion.RequestClose();
    EXPECT_EQ(motion.DisappearStep(), MsgWindowMotion::Result::Running);
    EXPECT_EQ(motion.top(), 493);
    EXPECT_EQ(motion.DisappearStep(), MsgWindowMotion::Result::Running);
    EXPECT_EQ(motion.DisappearStep(), MsgWindowMotion::Result::Closed);
}

TEST(MsgWindowMotionTest, AFadeRisesFromTenInStepsOfFiveToTheTargetAndFallsTheSameWay)
{
    MsgWindowMotion motion(TFadeKind::Fade, 100, 50, false, 200);
    EXPECT_EQ(motion.opacity(), 10);
    EXPECT_TRUE(motion.isTranslucent());
    int ticks = 0;
    // Counts the steps that answer Running; the one that reaches the target is not among them.
    while (motion.AppearStep() == MsgWindowMotion::Result::Running)
        ++ticks;
    EXPECT_EQ(ticks, 37); // 10 -> 195 in steps of 5, then the target
    EXPECT_EQ(motion.opacity(), 200);

    motion.RequestClose();
    ticks = 0;
    while (motion.DisappearStep() == MsgWindowMotion::Result::Running)
        ++ticks;
    // 39 steps of 5 lead from 200 to 5. The fortieth reports Closed and leaves the opacity at 5.
    EXPECT_EQ(ticks, 39);
    EXPECT_EQ(motion.opacity(), 5);
}

TEST(MsgWindowMotionTest, PlainAppearsAndGoesAtOnce)
{
    MsgWindowMotion motion(TFadeKind::Normal, 100, 50, false, 128);
    // The plain kind has no steps in between: one call brings it to its target opacity, and after
    // a request one call closes it.
    EXPECT_EQ(motion.AppearStep(), MsgWindowMotion::Result::Done);
    EXPECT_EQ(motion.opacity(), 128);
    EXPECT_EQ(motion.DisappearStep(), MsgWindowMotion::Result::TurnedBack) << "no close was requested";
    motion.RequestClose();
    EXPECT_EQ(motion.DisappearStep(), MsgWindowMotion::Result::Closed);
}

TEST(MsgWindowMotionTest, TheMouseHoldsTheToastUnlessItWasClicked)
{
    MsgWindowMotion motion(TFadeKind::Fade, 100, 50, false, 200);
    motion.RequestClose();
    // The mouse makes the toast fully opaque and withdraws the request, so the next disappearing
    // step turns back instead of going on.
    motion.MouseEntered();
    EXPECT_EQ(motion.opacity(), 255);
    EXPECT_FALSE(motion.isCloseRequested());
    EXPECT_EQ(motion.DisappearStep(), MsgWindowMotion::Result::TurnedBack);

    motion.MouseLeft(false);
    // Once the mouse has gone the toast has its own opacity of 200 again, and a new request is
    // honoured.
    EXPECT_EQ(motion.opacity(), 200);
    motion.RequestClose();
    EXPECT_EQ(motion.DisappearStep(), MsgWindowMotion::Result::Running);

    MsgWindowMotion clicked(TFadeKind::Normal, 100, 50, false, 255);
    clicked.MouseEntered();
    // A forced close, unlike a plain request, is not withdrawn when the mouse enters afterwards.
    // Otherwise a click on a toast, which is bound to be under the mouse, could never make it go.
    clicked.ForceClose();
    clicked.MouseEntered();
    EXPECT_EQ(clicked.DisappearStep(), MsgWindowMotion::Result::Closed);
}

TEST(MsgWindowPlaceTest, ToastsStackUpwardsFromTheBottomRightOfTheWorkArea)
{
    MsnMsgSlots toastSlots;
    const QRect workArea(0, 0, 1024, 738);
    const QSize toast(200, 100);
    // Each call takes the next free slot and moves up by one toast height: the tops are 637, 537
    // and 437. The left edge is 1024 - 200 - 2 = 822 throughout.
    for (int slot = 1; slot <= 3; ++slot) {
        const TMsgWindowPlace fade = PlaceMsgWindow(workArea, toast, TFadeKind::Fade, toastSlots);
        EXPECT_EQ(fade.slot, slot);
        EXPECT_EQ(fade.topLeft, QPoint(1024 - 200 - 2, 738 - (slot - 1) * 100 - 1 - 100));
        EXPECT_FALSE(fade.collapsed);
    }
    // Fourth slot. A curtain starts with no height, so its top is given at its bottom edge, 738 -
    // 300 - 1 = 437, which is the top of the third toast; the 100 is not taken off yet.
    const TMsgWindowPlace curtain = PlaceMsgWindow(workArea, toast, TFadeKind::PullCurtain, toastSlots);
    EXPECT_EQ(curtain.topLeft, QPoint(822, 738 - 3 * 100 - 1));
    EXPECT_TRUE(curtain.collapsed);

    // take() answers 0 when no slot is left, so this uses up the rest.
    while (toastSlots.take() != 0) {
    }
    // With no slot left the toast is still shown, in slot 0 and over the place of the first one,
    // at 637.
    const TMsgWindowPlace extra = PlaceMsgWindow(workArea, toast, TFadeKind::Normal, toastSlots);
    EXPECT_EQ(extra.slot, 0);
    EXPECT_EQ(extra.topLeft, QPoint(822, 737 - 100)) << "seen where the first toast is";
}

// ---- the window ----

class MsgPopupTest : public testing::Test, protected PopupTestContext {
protected:
    // The note contains markup so that a label which took it for rich text would be noticed.
    MsgPopupTest()
    {
        reminder_.ID = 7;
        reminder_.Caption = "部门周会";
        reminder_.Descript = "带上<i>资料</i>";
        reminder_.NextTrigger = now_;
        reminder_.NextAdvanceTrigger = now_;
        todayList_.Store(reminder_);
        // A global that the windows read their skin folder from; the destructor puts the old value
        // back for other tests.
        g_ResPath = resFolder_.path().string() + "/";
        WriteSkin(resFolder_ / "Action_Win_Msg");
    }

    // Closes what a test left open and deletes it at once, because the windows were opened with
    // context_ and must not outlive this fixture. Windows that have gone already are null and are
    // skipped.
    ~MsgPopupTest() override
    {
        for (const QPointer<TFrmAct_Win_Msg>& window : windows_) {
            if (window)
                window->close();
        }
        ProcessDeletions();
        g_ResPath = savedResPath_;
    }

    // Remembers the window for the destructor, a null result included, which is harmless there.
    // Null comes back when the reminder has a toast already.
    TFrmAct_Win_Msg* Show(const TScheduleInfo& info, const std::string& params)
    {
        TFrmAct_Win_Msg* window = ShowActWinMsg(info, params, context_);
        windows_.emplace_back(window);
        return window;
    }

    // Runs the appearing effect to its end by calling the timer's handler. The limit of 200 keeps
    // a broken effect from hanging the test; a curtain of 110 needs 22 steps of 5, a fade from 10
    // to 255 needs 49.
    static void Appear(TFrmAct_Win_Msg& window)
    {
        for (int tick = 0; tick < 200 && window.isAppearing(); ++tick)
            window.tmrFadeInTimer();
    }

    // Runs the disappearing effect to its end; true when the window closed.
    static bool Disappear(QPointer<TFrmAct_Win_Msg> window)
    {
        // A window that is not disappearing gets no tick at all, so the result is false then: the
        // caller has to start the closing first.
        for (int tick = 0; tick < 200 && window && window->isDisappearing(); ++tick)
            window->tmrFadeOutTimer();
        ProcessDeletions();
        return window.isNull();
    }

    // Initialised before the constructor's body changes g_ResPath, so it holds the old value.
    std::string savedResPath_ = g_ResPath;
    ScratchDir resFolder_;
    TScheduleInfo reminder_;
    std::vector<QPointer<TFrmAct_Win_Msg>> windows_;
};

TEST_F(MsgPopupTest, ShowsTitleAndNoteAsPlainTextInItsSkin)
{
    TFrmAct_Win_Msg* window = Show(reminder_, "SkinFile=blue\x01");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->usesBuiltInSkin());
    EXPECT_EQ(window->caption(), QStringLiteral("提醒:7"));
    EXPECT_EQ(window->lblTitle()->text(), QStringLiteral("部门周会"));
    EXPECT_EQ(window->lblText()->text(), QStringLiteral("带上<i>资料</i>"));
    EXPECT_EQ(window->lblText()->textFormat(), Qt::PlainText);
    EXPECT_EQ(window->lblText()->geometry(), QRect(10, 36, 200, 60));
    // The font text says $00FF0000, and that notation has blue in the high byte and red in the low
    // one, so the colour is pure blue.
    EXPECT_EQ(window->lblText()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(window->lblText()->font().italic());
    EXPECT_EQ(window->lblTitle()->pos(), QPoint(40, 6));
    // The left edge comes from the skin, the top of 1 is the default, and the size is that of the
    // skin's picture.
    EXPECT_EQ(window->imgClose()->geometry(), QRect(200, 1, 12, 12));
    EXPECT_FALSE(window->imgLater()->pixmap().isNull()) << "the window's own remind-later picture";
    EXPECT_EQ(window->imgClose()->toolTip(), QStringLiteral("关闭"));
    EXPECT_EQ(window->imgLater()->toolTip(), QStringLiteral("过一会提醒"));

    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));

    // The default effect is the curtain, so size and place are final only once it has finished.
    Appear(*window);
    EXPECT_EQ(window->size(), QSize(220, 110));
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    // right() and bottom() are the last pixels inside the work area. The toast ends 2 before the
    // right edge and 1 before the bottom one.
    EXPECT_EQ(window->x(), workArea.right() + 1 - 220 - 2);
    EXPECT_EQ(window->geometry().bottom(), workArea.bottom() - 1);
}

TEST_F(MsgPopupTest, CountsDownInItsTitleAndDisappearsWithItsEffect)
{
    // Split after each \x01, since F and A are hex digits and would become part of the escape.
    QPointer<TFrmAct_Win_Msg> window = Show(reminder_, "SkinFile=blue\x01"
                                                       "FadeKind=fkFade\x01"
                                                       "AutoCloseSec=15\x01");
    Appear(*window);
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
    ASSERT_TRUE(window->isCountingDown());
    // Fourteen ticks show 14 down to 1. The fifteenth shows no 0 but starts the disappearing
    // effect.
    for (int shown = 14; shown >= 1; --shown) {
        window->tmrDelayTimer();
        EXPECT_EQ(window->lblTitle()->text(), QStringLiteral("部门周会(%1)").arg(shown));
        EXPECT_FALSE(window->isDisappearing());
    }
    window->tmrDelayTimer();
    EXPECT_TRUE(window->isDisappearing());
    window->tmrFadeOutTimer();
    // The first step takes 5 off the full 255.
    EXPECT_NEAR(window->windowOpacity(), 250 / 255.0, 0.001);
    EXPECT_TRUE(Disappear(window));
    // The first slot has to be given back, or later toasts would stack above an empty place.
    EXPECT_FALSE(TFrmAct_Win_Msg::Slots().isTaken(1));
    EXPECT_EQ(openPopups_.Count(), 0u);
}

TEST_F(MsgPopupTest, TheMouseOverTheToastBringsItBackAndLeavingLetsItGoAtTheNextTick)
{
    QPointer<TFrmAct_Win_Msg> window = Show(reminder_, "AutoCloseSec=1\x01");
    Appear(*window);
    // With one second the first tick already ends the countdown.
    window->tmrDelayTimer();
    ASSERT_TRUE(window->isDisappearing());
    window->tmrFadeOutTimer();
    const int shrunk = window->height();

    window->OnMouseEnter();
    // Entering alone does not turn the effect round; the next disappearing tick notices it and
    // starts the appearing effect from the height reached.
    window->tmrFadeOutTimer();
    EXPECT_FALSE(window->isDisappearing());
    EXPECT_TRUE(window->isAppearing());
    Appear(*window);
    EXPECT_GT(window->height(), shrunk);

    window->OnMouseLeave();
    // The time was used up before, so the first tick after the mouse has left lets the toast go.
    window->tmrDelayTimer();
    EXPECT_TRUE(Disappear(window));
}

TEST_F(MsgPopupTest, AClickMakesItGoEvenUnderTheMouse)
{
    QPointer<TFrmAct_Win_Msg> window = Show(reminder_, "FadeKind=fkNormal\x01");
    Appear(*window);
    // The mouse is over the toast before the click, as with a real one, and would hold it if the
    // click did not force the closing.
    window->OnMouseEnter();
    QTest::mouseClick(window->lblText(), Qt::LeftButton);
    EXPECT_TRUE(Disappear(window));
}

TEST_F(MsgPopupTest, TheCloseButtonSwapsToItsHoverPictureAndClosesAtOnce)
{
    QPointer<TFrmAct_Win_Msg> window = Show(reminder_, "SkinFile=blue\x01");
    Appear(*window);
    // The normal and the hover picture are two images of which one is visible. Their signals are
    // emitted by hand because no real mouse moves here.
    emit static_cast<TlkImage*>(window->imgClose())->mouseEntered();
    EXPECT_FALSE(window->imgClose()->isVisible());
    EXPECT_TRUE(window->imgCloseOver()->isVisible());
    emit static_cast<TlkImage*>(window->imgCloseOver())->mouseLeft();
    EXPECT_TRUE(window->imgClose()->isVisible());

    // Leaving has hidden the hover picture, so it has to be brought back before it can be clicked.
    emit static_cast<TlkImage*>(window->imgClose())->mouseEntered();
    QTest::mouseClick(window->imgCloseOver(), Qt::LeftButton);
    // No disappearing ticks are run: the close button closes without the effect.
    ProcessDeletions();
    EXPECT_TRUE(window.isNull());
}

TEST_F(MsgPopupTest, RemindLaterPostponesTheReminderAndTheToastDisappears)
{
    QPointer<TFrmAct_Win_Msg> window = Show(reminder_, {});
    Appear(*window);
    emit static_cast<TlkImage*>(window->imgLater())->mouseEntered();
    QTest::mouseClick(window->imgLaterOver(), Qt::LeftButton);
    EXPECT_TRUE(window->pmRemindLater()->isVisible());
    window->pmRemindLater()->close();

    // The choice has to make the toast go even while the mouse is over it.
    window->OnMouseEnter();
    window->pmRemindLater()->actions().at(2)->trigger(); // "10分钟"
    ASSERT_EQ(todayList_.refreshed.size(), 1u);
    EXPECT_EQ(DateTimeToMSecs(todayList_.refreshed.front().NextAdvanceTrigger) - DateTimeToMSecs(now_),
              10 * 60'000);
    EXPECT_TRUE(window->isDisappearing());
    EXPECT_TRUE(Disappear(window));
}

TEST_F(MsgPopupTest, ATestRunNeverPostponesAndAStoreFailureIsShown)
{
    TFrmAct_Win_Msg* test = Show(reminder_, "isTestAction=1\x01");
    test->pmRemindLater()->actions().at(0)->trigger();
    EXPECT_TRUE(todayList_.refreshed.empty());

    TScheduleInfo other = reminder_;
    // The first toast is not closed yet, so another ID is needed for a second one.
    other.ID = 8;
    todayList_.Store(other);
    todayList_.failure = "磁盘已满";
    TFrmAct_Win_Msg* failing = Show(other, {});
    failing->pmRemindLater()->actions().at(0)->trigger();
    // The toast goes although nothing was postponed; the failure is told in a window of its own.
    EXPECT_TRUE(failing->isDisappearing());
    bool errorShown = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* message = qobject_cast<TFrmMsnMsg*>(widget); message && message->isVisible()) {
            errorShown = errorShown || message->messageText() == QStringLiteral("磁盘已满");
            message->close();
        }
    }
    EXPECT_TRUE(errorShown);
}

TEST_F(MsgPopupTest, TheTitleOpensTheEditor)
{
    TFrmAct_Win_Msg* window = Show(reminder_, {});
    Appear(*window);
    QTest::mouseClick(window->lblTitle(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); // the editor opens once the click is over
    EXPECT_EQ(editorsOpened_, std::vector<int32_t>{7});
    // A click on the title opens the editor and leaves the toast in place, whereas a click on the
    // note makes it go.
    EXPECT_FALSE(window->isDisappearing());
}

TEST_F(MsgPopupTest, AMissingSkinFallsBackToQqAndWithoutThatTheWindowDrawsItsOwnLook)
{
    const std::filesystem::path folder = resFolder_ / "Action_Win_Msg";
    TScheduleInfo info = reminder_;
    const auto show = [&](const char* params) {
        // The toasts shown before stay open, so each call needs a new ID to get a window. The
        // changed copy is shared by all calls.
        ++info.ID;
        TFrmAct_Win_Msg* window = Show(info, params);
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible()) << params;
        EXPECT_EQ(window->lblText()->text(), QStringLiteral("带上<i>资料</i>"));
        return window;
    };
    EXPECT_TRUE(show("SkinFile=nothing\x01")->usesBuiltInSkin()) << "no qq skin either";

    // The copy works as a skin because the picture paths in it are relative to the folder it lies
    // in.
    std::filesystem::copy_file(folder / "blue.ini", folder / "qq.ini");
    for (const char* params : {"SkinFile=nothing\x01", "SkinFile=../../x\x01", ""}) {
        TFrmAct_Win_Msg* window = show(params);
        EXPECT_FALSE(window->usesBuiltInSkin()) << params;
        // 220 is the width of the background that WriteSkin saves, so the copied skin was really
        // used.
        EXPECT_EQ(window->size().width(), 220) << params;
    }

    // Takes away the qq skin as well, so there is nothing left to fall back to.
    std::filesystem::remove_all(folder);
    TFrmAct_Win_Msg* window = show("SkinFile=blue\x01");
    EXPECT_TRUE(window->usesBuiltInSkin());
    // The width alone is compared, because the curtain has not run and the height is not final.
    EXPECT_EQ(window->size().width(), TMsgWindowSkin::BuiltIn().background.width());
}

TEST_F(MsgPopupTest, BadSkinValuesStillShowTheWindow)
{
    // Writes over the good skin from the constructor. Each of these values is bad by itself, and
    // none of them may cost the rest of the skin.
    WriteSkin(resFolder_ / "Action_Win_Msg", {{"TextFont", "宋体/9/$GGHHII/1/0/0/0/"},
                                              {"TitleFont", "宋体/大/clBlue/0/0/0/0/"},
                                              {"Text_W", "宽"},
                                              {"CloseButtonFile", "buttons\\none.bmp"}});
    TFrmAct_Win_Msg* window = Show(reminder_, "SkinFile=blue\x01WinBlendValue=透明\x01");
    ASSERT_NE(window, nullptr);
    Appear(*window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->usesBuiltInSkin());
    EXPECT_EQ(window->lblText()->palette().color(QPalette::WindowText),
              QGuiApplication::palette().color(QPalette::WindowText));
    // The default width of the text, used because the given one is no number.
    EXPECT_EQ(window->lblText()->width(), 150);
    EXPECT_FALSE(window->imgClose()->pixmap().isNull());
    // An opacity that cannot be read leaves the window fully opaque.
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
}

TEST_F(MsgPopupTest, AnOverdueReminderHasNoCountdownAndTheAdapterOpensOneToastPerReminder)
{
    TScheduleInfo overdue = reminder_;
    overdue.isOverdueRemind = true;
    TFrmAct_Win_Msg* window = Show(overdue, {});
    EXPECT_FALSE(window->isCountingDown());
    // Called directly, as a second toast for the same reminder is refused with null.
    EXPECT_EQ(ShowActWinMsg(overdue, {}, context_), nullptr);

    TPopupReminderWindows windows(context_);
    TScheduleInfo second = reminder_;
    second.ID = 8;
    EXPECT_TRUE(windows.ShowReminderWindow(TReminderWindowKind::Msg, second, {}));
    EXPECT_TRUE(openPopups_.Contains(TFrmAct_Win_Msg::kWindowKind, "提醒:8"));
    // The adapter gives back no window, so its toast is searched for and added to windows_ for the
    // destructor to close. The first toast is left out because Show has added it already.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* toast = qobject_cast<TFrmAct_Win_Msg*>(widget); toast && toast != window)
            windows_.emplace_back(toast);
    }
}

} // namespace
} // namespace almanest
