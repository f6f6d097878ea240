// The geometry of the flat hint window: its size for a text, where it goes beside the mouse, and the layout
// of its coloured strip, arrow and text area.
#include "ui/widgets/FlatHintGeometry.h"

#include <array>

namespace almanest {

namespace {

constexpr int kStripWidth = 14;
constexpr int kHorizontalExtra = 22;
constexpr int kVerticalExtra = 6;

// The arrow for the top-right corner, as offsets from its anchor; the other corners mirror it.
constexpr std::array<QPoint, 18> kArrowTopRight = {
    QPoint(0, 0),  QPoint(0, 6),  QPoint(-1, 6), QPoint(-1, 0), QPoint(-6, 0), QPoint(-6, 1),
    QPoint(-2, 1), QPoint(-2, 4), QPoint(-5, 7), QPoint(-6, 7), QPoint(-3, 4), QPoint(-3, 3),
    QPoint(-6, 6), QPoint(-7, 6), QPoint(-3, 2), QPoint(-4, 2), QPoint(-7, 5), QPoint(-7, 6)};

bool ArrowOnLeft(HintCorner corner)
{
    return corner == HintCorner::TopLeft || corner == HintCorner::BottomLeft;
}

bool ArrowAtBottom(HintCorner corner)
{
    return corner == HintCorner::BottomRight || corner == HintCorner::BottomLeft;
}

} // namespace

int FlatHintTextWidth(int maxHintWidth)
{
    return maxHintWidth - kHorizontalExtra;
}

QSize FlatHintSize(const QSize& measuredText)
{
    return {measuredText.width() + kHorizontalExtra, measuredText.height() + kVerticalExtra};
}

FlatHintPlacement PlaceFlatHint(const QPoint& mouse, const QRect& screen, const QSize& hint)
{
    const QPoint centre(screen.x() + screen.width() / 2, screen.y() + screen.height() / 2);
    const bool left = mouse.x() < centre.x();
    const bool top = mouse.y() < centre.y();
    const HintCorner corner = top ? (left ? HintCorner::TopLeft : HintCorner::TopRight)
                                  : (left ? HintCorner::BottomLeft : HintCorner::BottomRight);
    const int offset = corner == HintCorner::TopLeft ? 12 : 5;
    const int x = left ? mouse.x() + offset : mouse.x() - hint.width() - offset;
    const int y = top ? mouse.y() + offset : mouse.y() - hint.height() - offset;
    return {corner, QRect(QPoint(x, y), hint)};
}

FlatHintLayout LayOutFlatHint(const QSize& client, HintCorner corner)
{
    const int w = client.width();
    const int h = client.height();
    FlatHintLayout layout;
    if (ArrowOnLeft(corner)) {
        layout.strip = QRect(1, 1, kStripWidth, h - 2);
        layout.textArea = QRect(1 + kStripWidth, 1, w - kStripWidth - 2, h - 2);
    } else {
        layout.strip = QRect(w - 1 - kStripWidth, 1, kStripWidth, h - 2);
        layout.textArea = QRect(1, 1, w - kStripWidth - 2, h - 2);
    }
    layout.textRect = layout.textArea.adjusted(3, 1, -3, -1);

    // The strip's right and bottom as exclusive coordinates, as the anchor rules count them.
    const int stripRight = layout.strip.x() + layout.strip.width();
    const int stripBottom = layout.strip.y() + layout.strip.height();
    const QPoint anchor(ArrowOnLeft(corner) ? layout.strip.x() + 2 : stripRight - 3,
                        ArrowAtBottom(corner) ? stripBottom - 3 : layout.strip.y() + 2);
    const int dx = ArrowOnLeft(corner) ? -1 : 1;
    const int dy = ArrowAtBottom(corner) ? -1 : 1;
    for (const QPoint& offset : kArrowTopRight)
        layout.arrow << anchor + QPoint(offset.x() * dx, offset.y() * dy);
    return layout;
}

} // namespace almanest
