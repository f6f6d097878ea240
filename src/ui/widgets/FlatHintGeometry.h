// The geometry of the flat hint window: its size for a text, where it goes beside the mouse, and the layout
// of its coloured strip, arrow and text area.
#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>

namespace almanest {

// The corner of the hint nearest the mouse, where the arrow points.
enum class HintCorner : int { TopRight = 0, TopLeft = 1, BottomRight = 2, BottomLeft = 3 };

// Width given to the text: the hint's maximum width less the strip and margins.
int FlatHintTextWidth(int maxHintWidth);
// The hint's size for a text measured word-wrapped within FlatHintTextWidth.
QSize FlatHintSize(const QSize& measuredText);

struct FlatHintPlacement {
    HintCorner corner;
    QRect rect;
};

// Places a hint of the given size beside the mouse, towards the screen's centre: in the top-left quarter
// 12 pixels right of and below the mouse, elsewhere 5 pixels off on the sides facing the centre.
FlatHintPlacement PlaceFlatHint(const QPoint& mouse, const QRect& screen, const QSize& hint);

struct FlatHintLayout {
    QRect strip;    // the coloured strip holding the arrow
    QRect textArea; // filled with the background colour
    QRect textRect; // where the text is drawn
    QPolygon arrow; // one polyline of 18 points
};

// The layout inside a client rectangle of the given size for the arrow corner.
FlatHintLayout LayOutFlatHint(const QSize& client, HintCorner corner);

} // namespace almanest
