// Tests of the picture button: its size from its pictures, which picture it draws for the mouse, the pressed
// state and being disabled, the properties that draw nothing, and its click.
#include "ui/widgets/PictureButton.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Gives each button pictures of one solid colour, renders it into an image and reads single
// pixels, so that the colour found tells which picture was drawn and where. Hover() stands in for
// the mouse by sending enter and leave events directly, and grab() paints without showing the
// button, so only the click test opens a window. Size, state and colour are set through the
// button's own setters before each rendering.
QImage Picture(QSize size, const QColor& color)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

// Renders the button as it is now and reads its middle pixel; at 9 x 11 that is (4, 5).
QColor CentreColour(TLKBtn& button)
{
    return button.grab().toImage().pixelColor(button.width() / 2, button.height() / 2);
}

// Sends the event straight to the button, so the result does not depend on where the real pointer
// is.
void Hover(TLKBtn& button, bool over)
{
    if (over) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(&button, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
    }
}

TEST(LKBtnTest, SizesItselfToItsPicturesAndIsNeverSmallerThanFive)
{
    TLKBtn button;
    EXPECT_EQ(button.size(), QSize(60, 60));
    EXPECT_EQ(button.Color(), QColor(Qt::black));
    EXPECT_EQ(button.HotColor(), QColor(Qt::blue));

    button.SetAutosize(true);
    // With nothing to measure, the size stops at the lower limit of 5 x 5 instead of collapsing to
    // zero.
    EXPECT_EQ(button.size(), QSize(5, 5)) << "no pictures";
    button.SetPicNormal(Picture({9, 11}, Qt::red));
    button.SetPicDown(Picture({9, 11}, Qt::green));
    EXPECT_EQ(button.size(), QSize(9, 11));
    button.SetPicDown(Picture({14, 3}, Qt::green));
    // Width and height are each the largest among the pictures: max(9, 14) = 14 and max(11, 3) =
    // 11, from two different pictures.
    EXPECT_EQ(button.size(), QSize(14, 11));

    button.SetCaption(QStringLiteral("过一会提醒我吧"));
    button.SetShowCaption(true);
    const QFontMetrics metrics(button.font());
    // The caption adds its font height and 2 pixels below the tallest picture, and widens the
    // button only if the text is wider than 14.
    EXPECT_EQ(button.height(), 11 + metrics.height() + 2);
    EXPECT_EQ(button.width(), std::max(14, metrics.horizontalAdvance(QStringLiteral("过一会提醒我吧"))));

    TLKBtn fixed;
    fixed.resize(30, 20);
    fixed.SetPicNormal(Picture({9, 11}, Qt::red));
    EXPECT_EQ(fixed.size(), QSize(30, 20)) << "without Autosize the size stays";
}

TEST(LKBtnTest, DrawsThePictureForTheMouseThePressedStateAndBeingDisabled)
{
    // Being pressed wins over both hovering and being disabled; hovering counts only while the
    // button is enabled, so a hovered, disabled button falls back to its normal picture.
    const struct {
        bool hovered, down, enabled;
        QColor expected;
    } cases[] = {
        {false, false, true, Qt::red}, {true, false, true, Qt::yellow}, {false, true, true, Qt::green},
        {true, true, true, Qt::green}, {true, false, false, Qt::red},   {true, true, false, Qt::green},
    };
    for (const auto& c : cases) {
        // A new button for each row keeps the hover and pressed state of one case out of the next.
        TLKBtn button;
        button.SetPicNormal(Picture({9, 11}, Qt::red));
        button.SetPicDown(Picture({9, 11}, Qt::green));
        button.SetPicOver(Picture({9, 11}, Qt::yellow));
        button.SetAutosize(true);
        button.SetDown(c.down);
        button.setEnabled(c.enabled);
        Hover(button, c.hovered);
        EXPECT_EQ(CentreColour(button), c.expected)
            << "hovered " << c.hovered << " down " << c.down << " enabled " << c.enabled;
    }
}

TEST(LKBtnTest, APressedButtonWithoutAPressedPictureShowsItsNormalPicture)
{
    TLKBtn button;
    button.SetPicNormal(Picture({9, 11}, Qt::red));
    button.SetAutosize(true);
    button.SetDown(true);
    EXPECT_EQ(CentreColour(button), QColor(Qt::red));
    // Without an over picture either, entering and leaving must still clear the hover state and
    // end on the normal picture.
    Hover(button, true);
    Hover(button, false);
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(CentreColour(button), QColor(Qt::red));
}

TEST(LKBtnTest, PicturesAreCentredAtTheTopOnTheButtonColour)
{
    TLKBtn button;
    button.resize(21, 21);
    button.SetColor(Qt::white);
    button.SetPicNormal(Picture({9, 11}, Qt::red));
    const QImage drawn = button.grab().toImage();
    // The picture starts at (21 - 9) / 2 = 6 and covers columns 6 to 14 and rows 0 to 10. Column 5
    // and row 12 are therefore button colour, and nothing is centred vertically.
    EXPECT_EQ(drawn.pixelColor(10, 0), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(6, 5), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(10, 12), QColor(Qt::white));
}

TEST(LKBtnTest, TransparentPicturesLetTheButtonColourShowThroughTheirKeyColour)
{
    QImage picture = Picture({9, 11}, Qt::magenta);
    // One red pixel in a magenta picture: the magenta must give way to the button's white while
    // the red stays.
    picture.setPixelColor(4, 5, Qt::red);
    TLKBtn button;
    button.SetColor(Qt::white);
    button.SetPicNormal(picture);
    button.SetAutosize(true);
    button.SetTransparent(true);
    const QImage drawn = button.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(4, 5), QColor(Qt::red));
}

TEST(LKBtnTest, CentreAndTheHotPropertiesDrawNothing)
{
    TLKBtn plain;
    plain.SetPicNormal(Picture({9, 11}, Qt::red));
    // Larger than the picture, so that centring it or drawing a hot rectangle would change some
    // pixels.
    plain.resize(20, 20);
    TLKBtn hot;
    hot.SetPicNormal(Picture({9, 11}, Qt::red));
    hot.resize(20, 20);
    hot.SetCenter(true);
    hot.SetHotColor(Qt::green);
    hot.SetHotRectangle(true);
    hot.SetHotText(true);
    EXPECT_EQ(hot.grab().toImage(), plain.grab().toImage());
    // Compared again while hovered, the state in which hot colours would be expected to show.
    Hover(hot, true);
    Hover(plain, true);
    EXPECT_EQ(hot.grab().toImage(), plain.grab().toImage());
}

TEST(LKBtnTest, AClickIsAReleaseOverTheButton)
{
    TLKBtn button;
    button.show();
    QSignalSpy clicks(&button, &TLKBtn::clicked);
    // (30, 30) is the middle of the default 60 x 60 button.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(30, 30));
    // Still 1: the right button adds no click.
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
} // namespace almanest
