// Tests of the slide-in message window: titles and kinds, plain text, stacking in the work area, the slide
// and stay timers (driven step by step), clicks, focus and the painted gradient.
#include "ui/widgets/MsnMsgForm.h"

#include "ui/widgets/MsnMsgPlacement.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace almanest {
namespace {

// Checks the colour blend from a table of cases, then drives real message windows opened through
// ShowMsnMsg and its short forms. Most tests call the slide and stay steps themselves instead of
// waiting for the timers, which makes phases and positions predictable. The windows share the
// program-wide slots of MsnMsgSlots::Program(), and several tests expect particular slot numbers.
// The fixture therefore records the windows opened and closes those still alive after each test,
// so that the next one starts with free slots.
struct BlendCase {
    QColor from;
    QColor to;
    int steps;
    int index;
    QColor expected;
};

// Found by Google Test through the argument's type; a case reads like "#f08080 to #ffffff step 1
// of 150".
void PrintTo(const BlendCase& c, std::ostream* out)
{
    *out << c.from.name().toStdString() << " to " << c.to.name().toStdString() << " step " << c.index
         << " of " << c.steps;
}

class BlendColorTest : public ::testing::TestWithParam<BlendCase> {};

// Steps count from 1: index 1 gives the first colour and index == steps the second, so a channel
// moves by (to - from) * (index - 1) / (steps - 1). Falling from 255 to 0 at step 2 of 3 is
// -127.5, rounded to -128, which leaves 127.
TEST_P(BlendColorTest, InterpolatesEachChannelWithRounding)
{
    const BlendCase& c = GetParam();
    EXPECT_EQ(BlendColor(c.from, c.to, c.steps, c.index), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Gradient, BlendColorTest,
    ::testing::Values(BlendCase{QColor(240, 128, 128), Qt::white, 150, 1, QColor(240, 128, 128)},
                      BlendCase{QColor(240, 128, 128), Qt::white, 150, 150, QColor(255, 255, 255)},
                      // (255 - 153) * 1 / 2 = 51; (255 - 204) / 2 = 25.5 rounds up to 26.
                      BlendCase{QColor(153, 204, 255), Qt::white, 3, 2, QColor(204, 230, 255)},
                      // Falling channels round away from zero as well.
                      BlendCase{Qt::white, QColor(0, 1, 2), 3, 2, QColor(127, 128, 128)},
                      // Beyond the last step a channel wraps modulo 256: 200 + 2 * 55 = 310 -> 54.
                      BlendCase{QColor(200, 0, 0), QColor(255, 0, 0), 2, 3, QColor(54, 0, 0)}));

class MsnMsgFormTest : public ::testing::Test {
protected:
    // Closes what a test left open, then delivers the deferred deletions by hand, because no event
    // loop runs between tests to do it. Without this, slots would stay taken and upset the slot
    // numbers the next test expects.
    void TearDown() override
    {
        for (QPointer<TFrmMsnMsg>& window : windows) {
            // Null when the window has already freed itself during the test.
            if (window)
                window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a window and records it for TearDown. The returned pointer is not owned by the caller
    // and dangles once the window has closed and its deferred deletion has run.
    TFrmMsnMsg* Show(const QString& text, int kind = MsnMsgKindInfo, const QString& title = {})
    {
        TFrmMsnMsg* window = ShowMsnMsg(text, kind, title);
        windows.emplace_back(window);
        return window;
    }

    // Steps the window up until it stays. The limit of 100 ticks turns a slide that never ends
    // into a failed expectation instead of a hang.
    static void SlideIn(TFrmMsnMsg& window)
    {
        for (int tick = 0; tick < 100 && window.phase() == MsnMsgSlide::Phase::SlidingIn; ++tick)
            window.slideInStep();
    }

    static QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // QPointer turns null when its window is destroyed, which lets TearDown tell live windows from
    // those that freed themselves.
    std::vector<QPointer<TFrmMsnMsg>> windows;
};

TEST_F(MsnMsgFormTest, ShortFormsPickKindAndTitle)
{
    struct Case {
        TFrmMsnMsg* window;
        int kind;
        QString title;
    };
    // All six windows open while this array is built, before the loop records the first. The last
    // row shows that an unknown kind is kept as 7 but gets the title of an information message.
    const Case cases[] = {
        {MsnMsgInfo("a"), MsnMsgKindInfo, "提示"},
        {MsnMsgInfoTitled("b", "备份"), MsnMsgKindInfo, "备份"},
        {MsnMsgWarning("c"), MsnMsgKindWarning, "警告"},
        {MsnMsgWarning("d", "注意"), MsnMsgKindWarning, "注意"},
        {MsnMsgError("e"), MsnMsgKindError, "错误"},
        {ShowMsnMsg("f", 7, {}), 7, "提示"},
    };
    for (const Case& c : cases) {
        windows.emplace_back(c.window);
        EXPECT_EQ(c.window->kind(), c.kind);
        EXPECT_EQ(c.window->title(), c.title);
    }
}

TEST_F(MsnMsgFormTest, ShowsMarkupAsPlainText)
{
    TFrmMsnMsg* window = Show("<b>粗体</b> & <a href='x'>链接</a>", MsnMsgKindInfo, "<i>题</i>");
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            // A label left on Qt's automatic format would recognise the tags and render them as
            // rich text.
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
    EXPECT_EQ(window->messageText(), "<b>粗体</b> & <a href='x'>链接</a>");
    EXPECT_EQ(window->title(), "<i>题</i>");
}

// A two-day forecast of seven lines fits the window's text area; a short text keeps the window's own size.
TEST_F(MsnMsgFormTest, ALongTextIsDrawnSmallerUntilItFits)
{
    const QString forecast =
        QStringLiteral("今日：  3°C ~  12°C\n白天：晴\n晚上：多云\n\n明日：  5°C ~  14°C\n"
                       "白天：小雨，东北风3-4级\n晚上：阴，东北风3-4级");
    for (const QString& text : {QStringLiteral("短消息"), forecast}) {
        TFrmMsnMsg* window = Show(text);
        QLabel* label = nullptr;
        for (QLabel* child : window->findChildren<QLabel*>()) {
            if (child->text() == text)
                label = child;
        }
        ASSERT_NE(label, nullptr);
        // Measures the wrapped text at the label's real width. The rectangle's zero height does
        // not limit the result, which grows to the height the text needs.
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, label->width(), 0),
                                               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        EXPECT_LE(needed.height(), label->height()) << text.toStdString();
        // Compares two truth values: the short text must be drawn at exactly 12 pixels, and the
        // forecast at any other size.
        EXPECT_EQ(label->font().pixelSize() == 12, text == QStringLiteral("短消息"));
    }
}

TEST_F(MsnMsgFormTest, ThreeMessagesStackUpwardsAndAFreedSlotIsTakenAgain)
{
    const QRect area = WorkArea();
    TFrmMsnMsg* first = Show("一");
    TFrmMsnMsg* second = Show("二");
    TFrmMsnMsg* third = Show("三");
    EXPECT_EQ(first->slot(), 1);
    EXPECT_EQ(second->slot(), 2);
    EXPECT_EQ(third->slot(), 3);
    for (TFrmMsnMsg* window : {first, second, third}) {
        SlideIn(*window);
        EXPECT_TRUE(area.contains(window->geometry())) << window->messageText().toStdString();
        EXPECT_EQ(window->geometry().right(), area.right());
    }
    // Windows touch without a gap, and y falls as the stack grows upwards.
    EXPECT_EQ(second->y(), first->y() - TFrmMsnMsg::kClientHeight);
    EXPECT_EQ(third->y(), second->y() - TFrmMsnMsg::kClientHeight);

    // Closing must free the slot at once, before the window itself is deleted, since the next
    // message may arrive in between.
    second->close();
    EXPECT_FALSE(MsnMsgSlots::Program().isTaken(2));
    TFrmMsnMsg* fourth = Show("四");
    EXPECT_EQ(fourth->slot(), 2);
    // The start positions are compared rather than y, because the second window has slid in while
    // the fourth has not moved yet.
    EXPECT_EQ(fourth->startPosition(), second->startPosition());
}

TEST_F(MsnMsgFormTest, TheThirtyFirstWindowHasNoSlotAndUsesTheBottomRightCorner)
{
    // Fills the slots 1 to kCount, which works only if no earlier test left one taken.
    for (int i = 0; i < MsnMsgSlots::kCount; ++i)
        Show(QString::number(i));
    TFrmMsnMsg* extra = Show("extra");
    // Slot 0 means that none was free; the window still opens, starting where the holder of slot 1
    // did.
    EXPECT_EQ(extra->slot(), 0);
    EXPECT_EQ(extra->startPosition(), windows.front()->startPosition());
}

TEST_F(MsnMsgFormTest, SlidesInStaysThenSlidesOutAndCloses)
{
    QPointer<TFrmMsnMsg> window = Show("定时");
    // The window starts with only its top row on the last line of the work area: for one of 600
    // rows from y = 0 that is 599.
    EXPECT_EQ(window->startPosition().y(), WorkArea().y() + WorkArea().height() - 1);
    EXPECT_FALSE(window->isStayTimerActive());
    SlideIn(*window);
    EXPECT_EQ(window->phase(), MsnMsgSlide::Phase::Staying);
    EXPECT_TRUE(window->isStayTimerActive());
    EXPECT_EQ(window->stayTimerInterval(), TFrmMsnMsg::kStayTime);

    window->stayTimeOver();
    EXPECT_EQ(window->phase(), MsnMsgSlide::Phase::SlidingOut);
    // The pointer is tested before it is used, in case the window is destroyed during the slide.
    for (int tick = 0; tick < 100 && window && window->isVisible(); ++tick)
        window->slideOutStep();
    // Closing hides the window and frees its slot, but the object lives on until the deferred
    // deletion is delivered below.
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(MsnMsgSlots::Program().isTaken(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the window frees itself";
}

TEST_F(MsnMsgFormTest, RunsItsOwnTimersToTheEnd)
{
    QPointer<TFrmMsnMsg> window = Show("短");
    // Shortens only the stay; both slides still run on their own timers, hence the generous limit
    // of 20 seconds. The wait runs the event loop and also delivers the deferred deletion that
    // makes the pointer null.
    window->SetStayTime(std::chrono::milliseconds{1});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 20000));
}

TEST_F(MsnMsgFormTest, AClickStartsTheSlideOutAtOnce)
{
    TFrmMsnMsg* window = Show("点击");
    // One step leaves the window still sliding in, so the click has to turn it around before it
    // ever stayed.
    window->slideInStep();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_EQ(window->phase(), MsnMsgSlide::Phase::SlidingOut);
    EXPECT_FALSE(window->isStayTimerActive());
}

TEST_F(MsnMsgFormTest, AsksToShowWithoutTakingTheFocus)
{
    QWidget owner;
    auto* edit = new QLineEdit(&owner);
    owner.show();
    edit->setFocus();
    TFrmMsnMsg* window = Show("焦点");
    QCoreApplication::processEvents();
    // The offscreen platform activates every window it shows, so the test checks what the window asks of the
    // window system; under X11 these keep the focus where it was.
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    // The native window exists only after the widget has been created for showing; the flags below
    // are read from it, so a null handle ends the test.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_TRUE(window->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->windowHandle()->flags().testFlag(Qt::Tool));
    EXPECT_EQ(window->focusPolicy(), Qt::NoFocus);
    // focusWidget() gives the child that holds the focus within its own window, so this holds
    // whichever window is active.
    EXPECT_EQ(owner.focusWidget(), edit);
}

TEST_F(MsnMsgFormTest, AsksToStayWhereItPlacesItself)
{
    TFrmMsnMsg* window = Show("位置");
    // The offscreen platform has no window manager; the window asks to bypass it, so that none (the one of
    // XWayland under weston, say) puts it where new windows go instead of in its slot.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_TRUE(window->windowHandle()->flags().testFlag(Qt::BypassWindowManagerHint));
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is x + width - 1, so the first column past the area is right() + 1: 799 + 1 =
    // 565 + 235 for a width of 800.
    EXPECT_EQ(window->x() + window->width(), workArea.right() + 1);
}

TEST_F(MsnMsgFormTest, StaysEnabledWhenDisabledFromOutside)
{
    // A disabled widget gets no mouse clicks, so a message that let itself be disabled could no
    // longer be clicked away.
    TFrmMsnMsg* window = Show("可用");
    window->setEnabled(false);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(MsnMsgFormTest, PaintsTheKindsColourFadingToWhite)
{
    const struct {
        int kind;
        QColor color;
    } cases[] = {{MsnMsgKindError, QColor(240, 128, 128)},
                 {MsnMsgKindInfo, QColor(153, 204, 255)},
                 {MsnMsgKindWarning, QColor(224, 240, 128)}};
    for (const auto& c : cases) {
        const QImage image = Show("渐变", c.kind)->grab().toImage();
        const int h = TFrmMsnMsg::kClientHeight;
        // Row y is drawn with step y + 1 of h + 1, so row 20 has step 21 and row h - 12 has step h
        // - 11. The bottom row would be step h, one short of pure white.
        EXPECT_EQ(image.pixelColor(5, 20), BlendColor(c.color, Qt::white, h + 1, 21)) << c.kind;
        EXPECT_EQ(image.pixelColor(5, h - 12), BlendColor(c.color, Qt::white, h + 1, h - 11)) << c.kind;
        // The two corner pixels lie outside the gradient: at step 1 the top row would otherwise
        // show the kind's own colour.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(115, 109, 99));
    }
}

} // namespace
} // namespace almanest
