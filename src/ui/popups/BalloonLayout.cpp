// The geometry of the floating pop-up's speech balloon: which side of its picture it goes to, where its parts
// sit and the outline of a rounded box with an arrow pointing at the picture.
#include "ui/popups/BalloonLayout.h"

#include <QPolygonF>
#include <algorithm>

namespace almanest {

namespace {

constexpr int kCloseRightGap = 18;
constexpr int kRemindLaterGap = 10;

bool IsAbove(BalloonPlacement placement)
{
    return placement == BalloonPlacement::AboveLeft || placement == BalloonPlacement::AboveRight;
}

bool IsLeft(BalloonPlacement placement)
{
    return placement == BalloonPlacement::AboveLeft || placement == BalloonPlacement::BelowLeft;
}

// Leaves a strip of the window free for the arrow. The tip lies 20 from the right edge for the
// left placements and 20 from the left edge for the others, at y = height above and y = 2 below.
// LayoutBalloon positions the window by the same offsets, so both must change together.
QPainterPath Outline(BalloonPlacement placement, int width, int height)
{
    constexpr int arrow = BalloonFrame::kArrowSize;
    QPainterPath box;
    // At height 98 the upper box ends at 80 while its arrow starts at 78; the lower box starts at
    // 22, where its arrow's base lies.
    if (IsAbove(placement))
        box.addRoundedRect(QRectF(0, 0, width, height - arrow + 2), BalloonFrame::kCornerRadius,
                           BalloonFrame::kCornerRadius);
    else
        box.addRoundedRect(QRectF(0, arrow + 2, width, height - arrow - 2), BalloonFrame::kCornerRadius,
                           BalloonFrame::kCornerRadius);
    QPolygonF triangle;
    switch (placement) {
    case BalloonPlacement::AboveLeft:
        triangle << QPointF(width - 40, height - 20) << QPointF(width - 20, height)
                 << QPointF(width - 20, height - 20);
        break;
    case BalloonPlacement::AboveRight:
        triangle << QPointF(20, height - 20) << QPointF(20, height) << QPointF(40, height - 20);
        break;
    case BalloonPlacement::BelowLeft:
        triangle << QPointF(width - 20, 2) << QPointF(width - 20, 22) << QPointF(width - 40, 22);
        break;
    case BalloonPlacement::BelowRight:
        triangle << QPointF(20, 2) << QPointF(20, 22) << QPointF(40, 22);
        break;
    }
    QPainterPath arrowPath;
    arrowPath.addPolygon(triangle);
    // addPolygon leaves the triangle open; once closed, the union merges it with the box into one
    // contour with no line between them.
    arrowPath.closeSubpath();
    return box.united(arrowPath).simplified();
}

} // namespace

BalloonAnchor ChooseBalloonAnchor(const QRect& picture, QSize balloon)
{
    const int left = picture.x();
    const int top = picture.y();
    const bool roomAbove = top >= balloon.height();
    // The window will start at left + 40 - width, so a balloon laid out 220 wide needs left >= 200
    // and then starts at 20 or more.
    const bool roomLeft = left >= balloon.width() - 20;
    if (!roomAbove && !roomLeft)
        return {{left + picture.width() - 20, top + picture.height()}, BalloonPlacement::BelowRight};
    if (!roomAbove)
        return {{left + 20, top + picture.height()}, BalloonPlacement::BelowLeft};
    if (!roomLeft)
        return {{left + picture.width() - 20, top}, BalloonPlacement::AboveRight};
    return {{left + 20, top}, BalloonPlacement::AboveLeft};
}

BalloonFrame LayoutBalloon(const BalloonAnchor& anchor, QSize title, int titleLine, QSize text)
{
    BalloonFrame frame;
    const bool above = IsAbove(anchor.placement);
    const int shift = above ? 0 : 20;
    frame.titleTop = 8 + shift;
    frame.iconTop = 4 + shift;
    frame.closeTop = 4 + shift;
    frame.textTop = frame.titleTop + title.height() + 8;

    // The wider row decides: a title of 100 needs 32 + 100 + 58 = 190, a text of 200 needs 8 + 200
    // + 14 = 222, so the width is 222.
    const int width =
        std::max(BalloonFrame::kTitleLeft + title.width() + 58, BalloonFrame::kTextLeft + text.width() + 14);
    frame.closeLeft = width - kCloseRightGap;
    frame.remindLater = {frame.closeLeft - kRemindLaterGap, frame.closeTop + 1};

    // The arrow's 20 comes in through titleTop below and through the last term above, so a
    // titleLine of 20 and a text of 40 give 98 either way.
    const int height = frame.titleTop + titleLine + text.height() + 10 + (above ? 20 : 0);
    // Puts the arrow's tip on the anchor: x = 220 with width 222 gives left = 18, and the tip at
    // 202 in the window is 220 on the screen.
    const int left = IsLeft(anchor.placement) ? anchor.point.x() - width + 20 : anchor.point.x() - 20;
    const int top = above ? anchor.point.y() - height : anchor.point.y() - 2;
    frame.window = QRect(left, top, width, height);
    frame.outline = Outline(anchor.placement, width, height);
    return frame;
}

} // namespace almanest
