// The geometry of the floating pop-up's speech balloon: which side of its picture it goes to, where its parts
// sit and the outline of a rounded box with an arrow pointing at the picture.
#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace almanest {

// Where the balloon sits against its anchor: above and left (0), above and right (1), below and left (2),
// below and right (3). The arrow's tip is at the anchor.
enum class BalloonPlacement { AboveLeft = 0, AboveRight = 1, BelowLeft = 2, BelowRight = 3 };

struct BalloonAnchor {
    QPoint point;
    BalloonPlacement placement = BalloonPlacement::AboveLeft;
    bool operator==(const BalloonAnchor&) const = default;
};

// The anchor for a picture in screen coordinates and a balloon of that size: the balloon goes above the
// picture when there is room above, else below; left of the anchor when there is room left, else right.
BalloonAnchor ChooseBalloonAnchor(const QRect& picture, QSize balloon);

struct BalloonFrame {
    static constexpr int kArrowSize = 20;
    static constexpr int kCornerRadius = 7;
    static constexpr int kIconLeft = 8;
    static constexpr int kTitleLeft = 32;
    static constexpr int kTextLeft = 8;

    QRect window; // screen coordinates
    int titleTop = 0;
    int iconTop = 0;
    int closeTop = 0;
    int closeLeft = 0;
    int textTop = 0;
    QPoint remindLater;   // the remind-later button's top left corner
    QPainterPath outline; // the box and the arrow, in window coordinates
};

// Lays the balloon out for the anchor with a title and a text of those sizes; the taller of the icon and the
// title counts as `titleLine`.
BalloonFrame LayoutBalloon(const BalloonAnchor& anchor, QSize title, int titleLine, QSize text);

} // namespace almanest
