// Tests of the flat hint: placement beside the mouse, wrapping, the strip and arrow layout, and the hint
// window taking the place of the application's tool tips.
#include "ui/widgets/FlatHint.h"

#include "ui/widgets/FlatHintGeometry.h"
#include "ui/widgets/PlainToolTip.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace almanest {
namespace {

// The centre is at 400,300; the cases below choose the quarter of the screen by it.
const QRect kScreen(0, 0, 800, 600);
const QSize kHint(100, 40);

// A mouse position, the corner of the hint that must face it, and the resulting top left point of
// the hint.
struct PlaceCase {
    QPoint mouse;
    HintCorner corner;
    QPoint topLeft;
};

void PrintTo(const PlaceCase& c, std::ostream* out)
{
    *out << "mouse " << c.mouse.x() << "," << c.mouse.y();
}

class PlaceFlatHintTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceFlatHintTest, LiesTowardsTheScreensCentre)
{
    const FlatHintPlacement placement = PlaceFlatHint(GetParam().mouse, kScreen, kHint);
    EXPECT_EQ(placement.corner, GetParam().corner);
    EXPECT_EQ(placement.rect, QRect(GetParam().topLeft, kHint));
}

// Below and right of the mouse the gap is 12 pixels, so 100 gives 112. Elsewhere it is 5, and a
// side that grows away from the mouse also subtracts the hint's size: 700 - 5 - 100 = 595 and 500
// - 5 - 40 = 455.
INSTANTIATE_TEST_SUITE_P(Quarters, PlaceFlatHintTest,
                         ::testing::Values(PlaceCase{{100, 100}, HintCorner::TopLeft, {112, 112}},
                                           PlaceCase{{700, 100}, HintCorner::TopRight, {595, 105}},
                                           PlaceCase{{100, 500}, HintCorner::BottomLeft, {105, 455}},
                                           PlaceCase{{700, 500}, HintCorner::BottomRight, {595, 455}},
                                           // The centre itself belongs to the bottom-right quarter.
                                           PlaceCase{{400, 300}, HintCorner::BottomRight, {295, 255}}));

TEST(FlatHintGeometry, SizeAddsStripAndMargins)
{
    // The text loses the same 22 pixels that the size below adds, 50 + 22 = 72. Text wrapped at
    // 178 therefore fits a hint of 200. The height grows by 6.
    EXPECT_EQ(FlatHintTextWidth(200), 178);
    EXPECT_EQ(FlatHintSize(QSize(50, 12)), QSize(72, 18));
}

TEST(FlatHintGeometry, StripAndArrowSitOnTheMousesSide)
{
    const FlatHintLayout left = LayOutFlatHint(QSize(100, 40), HintCorner::TopLeft);
    // Across the width a one-pixel frame, the 14-pixel strip, the 84-pixel text area and the other
    // frame pixel make up 100. The text rectangle lies 3 pixels inside the text area at the sides
    // and 1 at top and bottom.
    EXPECT_EQ(left.strip, QRect(1, 1, 14, 38));
    EXPECT_EQ(left.textArea, QRect(15, 1, 84, 38));
    EXPECT_EQ(left.textRect, QRect(18, 2, 78, 36));
    ASSERT_EQ(left.arrow.size(), 18);
    // The first point is the anchor the rest are laid out from, 3 pixels in from the corner
    // nearest the mouse.
    EXPECT_EQ(left.arrow.front(), QPoint(3, 3));
    EXPECT_EQ(left.arrow[4], QPoint(9, 3)); // mirrored: points right from the anchor

    const FlatHintLayout right = LayOutFlatHint(QSize(100, 40), HintCorner::BottomRight);
    EXPECT_EQ(right.strip, QRect(85, 1, 14, 38));
    EXPECT_EQ(right.textArea, QRect(1, 1, 84, 38));
    // The opposite corner counts from the last pixel: 99 - 3 = 96 and 39 - 3 = 36. From there the
    // offsets of 6 go left and up, giving 90 and 30.
    EXPECT_EQ(right.arrow.front(), QPoint(96, 36));
    EXPECT_EQ(right.arrow[1], QPoint(96, 30)); // mirrored: points up from the anchor
    EXPECT_EQ(right.arrow[4], QPoint(90, 36));
    for (const FlatHintLayout* layout : {&left, &right}) {
        // QRect::contains counts the edges as inside, so points may touch the strip's border but
        // not leave it.
        for (const QPoint& point : layout->arrow)
            EXPECT_TRUE(layout->strip.contains(point)) << point.x() << "," << point.y();
    }
}

class FlatHintTest : public ::testing::Test {
protected:
    FlatHintTest() { button.setToolTip("这是一个提示"); }

    // Sends the event that Qt raises when the mouse rests on a widget. It is delivered directly
    // and passes the application's event filters, so there is no delay to wait for and the hint
    // can be checked right after the call.
    void RequestHint(QWidget& control, const QPoint& global)
    {
        QHelpEvent event(QEvent::ToolTip, control.mapFromGlobal(global), global);
        QApplication::sendEvent(&control, &event);
    }

    TlkFlatHint hint;
    QPushButton button{"按钮"};
};

TEST_F(FlatHintTest, SetsTheHintTimingAndDefaults)
{
    // The delay is read from the application's style, so this checks what ordinary widgets will
    // see while the hint object exists.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    EXPECT_EQ(hint.maxHintWidth(), 200);
    EXPECT_EQ(hint.color(TlkFlatHint::ColorBackground), QColor(Qt::white));
    EXPECT_EQ(hint.color(TlkFlatHint::ColorBorder), QColor(Qt::black));
    EXPECT_EQ(hint.color(TlkFlatHint::ColorArrowBackground), QColor(255, 210, 83));
    EXPECT_EQ(hint.color(TlkFlatHint::ColorArrow), QColor(Qt::black));
}

TEST_F(FlatHintTest, ShowsTheControlsHintBesideTheMouseAndHidesOnAClick)
{
    button.show();
    const QPoint mouse(120, 90);
    RequestHint(button, mouse);
    TlkFlatHintWindow* window = hint.hintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->hintText(), "这是一个提示");
    EXPECT_EQ(window->arrowCorner(), HintCorner::TopLeft);
    // The offset of 12 in both directions belongs to the top left corner case.
    EXPECT_EQ(window->pos(), mouse + QPoint(12, 12));

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(FlatHintTest, AToolTipMadeToShowLiterallyShowsItsOwnText)
{
    button.setToolTip(PlainToolTip(QStringLiteral("<b>会议</b>\r\n地点：一楼")));
    RequestHint(button, QPoint(120, 90));
    ASSERT_NE(hint.hintWindow(), nullptr);
    // The hint shows the text as it was before PlainToolTip prepared it: the tags remain visible
    // characters, and the Windows line break becomes a single newline.
    EXPECT_EQ(hint.hintWindow()->hintText(), QStringLiteral("<b>会议</b>\n地点：一楼"));
}

TEST_F(FlatHintTest, WrapsLongHintsWithinTheMaximumWidth)
{
    // Each repetition ends in a space, which gives the wrapping a place to break.
    button.setToolTip(QString("很长的提示文字 ").repeated(20));
    button.show();
    RequestHint(button, QPoint(100, 100));
    const TlkFlatHintWindow* window = hint.hintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_LE(window->width(), hint.maxHintWidth());
    // A height of more than three text lines shows that the text was wrapped and not just cut to
    // the width.
    EXPECT_GT(window->height(), 3 * QFontMetrics(hint.font()).height());

    const QString word(60, QChar('W'));
    button.setToolTip(word);
    RequestHint(button, QPoint(100, 100));
    // The window pointer from the first request is still used here, so the second request must
    // reuse that window. A word without a break widens the hint past its limit instead of losing
    // letters.
    EXPECT_GT(window->width(), hint.maxHintWidth()) << "a single word wider than the hint is not cut";
}

TEST_F(FlatHintTest, PaintsStripBackgroundAndFrame)
{
    // Differs from the default strip colour, so the pixel check also proves that the setter takes
    // effect.
    hint.setColor(TlkFlatHint::ColorArrowBackground, QColor(66, 174, 231));
    button.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Fifty pixels in from the screen's far corner lies in the bottom right quarter, which puts
    // the strip on the right whatever the screen's size.
    RequestHint(button, screen.bottomRight() - QPoint(50, 50));
    TlkFlatHintWindow* window = hint.hintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->arrowCorner(), HintCorner::BottomRight);
    const QImage image = window->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    // The strip covers the columns from width - 15 to width - 2, so width - 5 falls inside it.
    EXPECT_EQ(image.pixelColor(image.width() - 5, 2), QColor(66, 174, 231)); // strip on the right
    EXPECT_EQ(image.pixelColor(2, image.height() - 2), QColor(Qt::white));   // text area
}

TEST_F(FlatHintTest, HidesWhenTheMouseLeavesTheControlAndIgnoresControlsWithoutHint)
{
    button.show();
    RequestHint(button, QPoint(100, 100));
    TlkFlatHintWindow* window = hint.hintWindow();
    ASSERT_NE(window, nullptr);
    // The leave event is sent by hand because the real mouse does not move in the test.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(window->isVisible());

    QPushButton plain("无提示");
    plain.show();
    RequestHint(plain, QPoint(100, 100));
    EXPECT_FALSE(window->isVisible());
    // The old text is still there, so a control without a hint did not just keep the window
    // hidden: the request did not touch its content.
    EXPECT_EQ(window->hintText(), "这是一个提示");
}

TEST_F(FlatHintTest, HidesOnItsOwnTimer)
{
    button.show();
    RequestHint(button, QPoint(100, 100));
    ASSERT_NE(hint.hintWindow(), nullptr);
    // The test checks that the timer runs and has the right interval, then calls its handler
    // directly instead of waiting. Hiding must also stop the timer.
    EXPECT_TRUE(hint.isHideTimerActive());
    EXPECT_EQ(hint.hideTimerInterval(), TlkFlatHint::kHintHidePause);
    hint.hideHint(); // what the timer calls when it fires
    EXPECT_FALSE(hint.hintWindow()->isVisible());
    EXPECT_FALSE(hint.isHideTimerActive());
}

} // namespace
} // namespace almanest
