// Offscreen tests of the magic emoticon pop-up: its params, finding its animated picture, playing it in the
// middle of the screen for the display time, one window per reminder, and the pop-up adapter's kinds.
#include "ui/popups/MagicFlashPopup.h"

#include "ui/popups/FloatingPopup.h"
#include "ui/popups/NotePopup.h"
#include "ui/popups/PopupReminderWindows.h"
#include "ui/popups/ShapedPopupFixture.h"

#include <QMovie>
#include <QPointer>
#include <fstream>

namespace almanest {
namespace {

// An animated GIF of one pixel: white for the first frame, black for the second (Qt writes no GIF).
constexpr unsigned char kBlinkingGif[] = {
    'G',  'I',  'F',  '8', '9', 'a', 1,   0,   1,    0,   0x80, 0,   0, // screen 1 x 1, two colours
    0xff, 0xff, 0xff, 0,   0,   0,                                      // white, black
    0x21, 0xff, 11,   'N', 'E', 'T', 'S', 'C', 'A',  'P', 'E',  '2', '.', '0', 3, 1, 0, 0, 0, // loop
    0x21, 0xf9, 4,    0,   10,  0,   0,   0,   0x2c, 0,   0,    0,   0,   1,   0, 1, 0, 0, 2,
    2,    0x44, 1,    0, // frame: white
    0x21, 0xf9, 4,    0,   10,  0,   0,   0,   0x2c, 0,   0,    0,   0,   1,   0, 1, 0, 0, 2,
    2,    0x4c, 1,    0, // frame: black
    0x3b};

void WriteBlinkingGif(const std::filesystem::path& file)
{
    // Binary mode matters on Windows, where text mode would turn a byte of value 10 into two bytes
    // and break the picture. The table is an array and not a pointer, so sizeof gives its full
    // length; the temporary stream closes the file at the end of the statement.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(kBlinkingGif), sizeof kBlinkingGif);
}

struct ParamsCase {
    const char* params;
    int width, height, delaySeconds;
};

class MagicFlashParamsTest : public testing::TestWithParam<ParamsCase> {};

TEST_P(MagicFlashParamsTest, BadNumbersGiveTheDefaults)
{
    // Parsing has no way to report an error here: unusable values must come back as the defaults
    // 500, 400 and 15.
    const MagicFlashParams params = MagicFlashParams::Parse(GetParam().params);
    EXPECT_EQ(params.width, GetParam().width);
    EXPECT_EQ(params.height, GetParam().height);
    EXPECT_EQ(params.delaySeconds, GetParam().delaySeconds);
}

// Width and height count as a pair: a width of 300 without a height, or with the height "abc",
// gives 500 x 400 and not 300 x 400. Negative sizes and a time of 0 are as bad as text. A literal
// is split before DelayTimes because the hex escape \x01 would take in the D as another digit; H
// is no hex digit, so Height can follow directly.
INSTANTIATE_TEST_SUITE_P(Numbers, MagicFlashParamsTest,
                         testing::Values(ParamsCase{"", 500, 400, 15},
                                         ParamsCase{"Width=300\x01Height=200\x01"
                                                    "DelayTimes=5\x01",
                                                    300, 200, 5},
                                         ParamsCase{"Width=300\x01", 500, 400, 15},
                                         ParamsCase{"Width=300\x01Height=abc\x01"
                                                    "DelayTimes=x\x01",
                                                    500, 400, 15},
                                         ParamsCase{"Width=-3\x01Height=200\x01"
                                                    "DelayTimes=0\x01",
                                                    500, 400, 15}));

class MagicFlashPopupTest : public ShapedPopupFixture {
protected:
    // Opens the window for reminder_ as it stands. The check for a window that is already open
    // calls ShowMagicFlash itself, since that gives a null pointer.
    TFrmAct_Win_MagicFlash* Show(const std::string& params)
    {
        return Keep(ShowMagicFlash(reminder_, params, context_));
    }

    // Set up after the base fixture, which is complete before members are initialised. Tests put
    // their pictures here for the window to find.
    const std::filesystem::path folder_ = SkinFolder("Action_Win_MagicFlash");
};

TEST_F(MagicFlashPopupTest, FindsThePictureByItsNameOrTheFallback)
{
    // With neither the named picture nor the fallback in the folder the result is an empty path.
    EXPECT_EQ(FindMagicFlashMovie(folder_, "笑脸"), std::filesystem::path());
    WriteBlinkingGif(folder_ / "笑脸.GIF");
    // Same name but another ending: it must be passed over in favour of the GIF, whose upper-case
    // ending is accepted.
    std::ofstream(folder_ / "笑脸.swf") << "an old movie";
    EXPECT_EQ(FindMagicFlashMovie(folder_, "笑脸"), folder_ / "笑脸.GIF");
    EXPECT_EQ(FindMagicFlashMovie(folder_, "哭脸"), std::filesystem::path());
    // From here on the fallback picture exists, so an unknown name and an empty one both lead to
    // it.
    WriteBlinkingGif(folder_ / "休息一会01.gif");
    EXPECT_EQ(FindMagicFlashMovie(folder_, "哭脸"), folder_ / "休息一会01.gif");
    EXPECT_EQ(FindMagicFlashMovie(folder_, ""), folder_ / "休息一会01.gif");
    // A folder that does not exist gives an empty path instead of an exception.
    EXPECT_EQ(FindMagicFlashMovie(folder_ / "none", "笑脸"), std::filesystem::path());
}

TEST_F(MagicFlashPopupTest, PlaysThePictureInTheMiddleOfTheScreenAndClosesAfterTheDisplayTime)
{
    WriteBlinkingGif(folder_ / "眨眼.gif");
    // No size is given, so the window has the default 500 x 400, while the time of 3 seconds is
    // still taken: the size and the time are read independently.
    QPointer<TFrmAct_Win_MagicFlash> window = Show(PopupParams({"SkinFile=眨眼", "DelayTimes=3"}));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("提醒:7"));
    EXPECT_EQ(window->size(), QSize(500, 400));
    EXPECT_EQ(window->geometry().center(), QRect(QPoint(), ScreenSize()).center());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window->isCounting());
    EXPECT_EQ(window->displayMilliseconds(), 3000);

    QMovie* movie = window->movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->frameCount(), 2);
    // Paused first, or the movie's own timer could move on to the next frame between the jump and
    // the grab.
    movie->setPaused(true);
    ASSERT_TRUE(movie->jumpToFrame(0));
    // Pixels run from 0, so a one-pixel picture in the centre of 500 x 400 is at (249, 199), both
    // halves rounded down.
    const QPoint middle((500 - 1) / 2, (400 - 1) / 2);
    EXPECT_EQ(window->grab().toImage().pixelColor(middle), QColor(Qt::white));
    ASSERT_TRUE(movie->jumpToFrame(1));
    EXPECT_EQ(window->grab().toImage().pixelColor(middle), QColor(Qt::black));

    EXPECT_EQ(ShowMagicFlash(reminder_, PopupParams({"SkinFile=眨眼"}), context_), nullptr) << "already open";
    // Calls the handler of the display time directly instead of waiting three seconds.
    window->tmrTimer();
    ProcessDeletions();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(openPopups_.Count(), 0u);
}

TEST_F(MagicFlashPopupTest, WithoutAPictureItPlaysTheBuiltInClockForItsTime)
{
    // The file is there and has the right name, but cannot be decoded. That must end in the
    // built-in clock just as a missing picture does.
    std::ofstream(folder_ / "坏的.gif") << "not a picture";
    QPointer<TFrmAct_Win_MagicFlash> window = Show(PopupParams({"SkinFile=坏的", "Width=300", "Height=250"}));
    EXPECT_EQ(window->movie(), nullptr);
    EXPECT_EQ(window->size(), QSize(300, 250));
    EXPECT_TRUE(window->isVisible());
    const QImage first = window->grab().toImage();
    EXPECT_EQ(first.pixelColor(150, 125).alpha(), 255) << "the clock in the middle";
    // One step of the clock's movement, made by hand, has to change the painted picture.
    window->ringStep();
    EXPECT_NE(window->grab().toImage(), first) << "the clock rocks";
    window->tmrTimer();
    ProcessDeletions();
    EXPECT_TRUE(window.isNull());
}

TEST_F(MagicFlashPopupTest, ThePopupAdapterOpensNoteFloatingAndMagicEmoticonWindows)
{
    TPopupReminderWindows windows(context_);
    for (const TReminderWindowKind kind :
         {TReminderWindowKind::Note, TReminderWindowKind::Flat, TReminderWindowKind::MagicFlash}) {
        EXPECT_TRUE(windows.ShowReminderWindow(kind, reminder_, {}));
        // The adapter answers true for a reminder whose window is open already, while
        // ShowMagicFlash returns null in that case. Callers of the adapter thus cannot tell a new
        // window from an old one.
        EXPECT_TRUE(windows.ShowReminderWindow(kind, reminder_, {})) << "already open";
    }
    // Open windows are kept by kind and title together, so three kinds can share the title of one
    // reminder.
    EXPECT_TRUE(openPopups_.Contains(TFrmAct_Win_Note::kWindowKind, "提醒:7"));
    EXPECT_TRUE(openPopups_.Contains(TFrmAct_Win_Flat::kWindowKind, "提醒:7"));
    EXPECT_TRUE(openPopups_.Contains(TFrmAct_Win_MagicFlash::kWindowKind, "提醒:7"));

    // The adapter hands back no window, so these never went through Keep and the test has to find
    // them by title and close them.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == QStringLiteral("提醒:7"))
            window->close();
    }
}

} // namespace
} // namespace almanest
