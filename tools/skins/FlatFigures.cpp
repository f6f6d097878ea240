// The floating window's figures: a sitting cat and a rabbit holding a carrot (PNG, soft edges), and a
// penguin drawn without smoothing on a magenta ground (BMP: the corner pixel's colour is the see-through
// colour, so no edge pixel may be a blend with it).
#include "FlatFigures.h"

#include "SkinFiles.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

namespace {

// Paints three small figures and saves each through SavePicture. The two PNG figures are drawing
// functions handed to SmoothFigure, which runs them on an enlarged transparent canvas and shrinks
// the result. The bitmap figure is painted at its final size, straight onto the key colour. Shapes
// go from back to front, so a later ellipse hides the joins of earlier ones, and reordering the
// calls changes the picture.
constexpr int kScale = 4; // the PNG figures are drawn larger, then scaled down smoothly
const QColor kInk(60, 40, 30);

using Drawing = std::function<void(QPainter&)>;

// The drawing function works in final pixels, because the painter carries the scale. For 116 x 122
// the canvas is 464 x 488, and a pen 2 wide covers 8 canvas pixels, which shrink back to 2.
QImage SmoothFigure(int width, int height, const Drawing& draw)
{
    QImage large = TransparentPicture(width * kScale, height * kScale);
    QPainter p(&large);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    draw(p);
    // Painting has to be finished before the canvas is read for scaling.
    p.end();
    // The canvas holds premultiplied colours; the result is converted to plain ARGB after scaling,
    // so the soft edges are averaged without dark fringes.
    return large.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// With size 4.5 the dark ellipse has radii 4.5 and 5.4, and the highlight sits about 1.6 right and
// 1.8 up. Leaves a white brush and no pen, so the caller must set both again.
void Eyes(QPainter& p, QPointF left, QPointF right, double size)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(left, size, size * 1.2);
    p.drawEllipse(right, size, size * 1.2);
    p.setBrush(Qt::white);
    p.drawEllipse(left + QPointF(size * 0.35, -size * 0.4), size * 0.35, size * 0.35);
    p.drawEllipse(right + QPointF(size * 0.35, -size * 0.4), size * 0.35, size * 0.35);
}

void Cat(QPainter& p)
{
    const QColor fur(245, 170, 80);
    const QColor belly(255, 235, 205);
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tail, curling up beside the body.
    p.setBrush(Qt::NoBrush);
    QPainterPath tail;
    tail.moveTo(82, 112);
    tail.cubicTo(112, 112, 112, 78, 98, 70);
    // The same path is stroked twice: 9 wide in ink, then 6 wide in fur, which leaves an outline
    // of 1.5 on each side.
    p.setPen(QPen(kInk, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    p.setPen(QPen(fur, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fur);
    p.drawEllipse(QRectF(26, 62, 64, 56)); // body
    p.setBrush(belly);
    p.drawEllipse(QRectF(42, 76, 32, 40));
    p.setBrush(fur);
    // The ears mirror each other about x = 58, half the width of 116: 20 pairs with 96, 46 with
    // 70. Their lower corners lie inside the head ellipse, which is painted next and hides them.
    for (const QPolygonF& ear : {QPolygonF{QPointF(20, 30), QPointF(26, 4), QPointF(46, 18)},
                                 QPolygonF{QPointF(96, 30), QPointF(90, 4), QPointF(70, 18)}})
        p.drawPolygon(ear);
    p.drawEllipse(QRectF(14, 12, 88, 64)); // head
    p.setBrush(belly);
    p.drawEllipse(QRectF(44, 44, 28, 22));
    Eyes(p, QPointF(40, 38), QPointF(76, 38), 4.5);
    p.setBrush(QColor(240, 110, 120));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF{QPointF(54, 48), QPointF(62, 48), QPointF(58, 53)});
    p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock: 200 to 340 degrees
    // is the lower part of the circle, so the two arcs form the mouth.
    p.drawArc(QRectF(50, 50, 8, 8), 200 * 16, 140 * 16);
    p.drawArc(QRectF(58, 50, 8, 8), 200 * 16, 140 * 16);
    // For dy = -3 the whisker rises from y 49 to 44; for dy = 2 it stays level at 54.
    for (double dy : {-3.0, 2.0}) {
        p.drawLine(QPointF(34, 52 + dy), QPointF(16, 50 + dy * 2));
        p.drawLine(QPointF(82, 52 + dy), QPointF(100, 50 + dy * 2));
    }
    // Front paws.
    p.setPen(QPen(kInk, 2));
    p.setBrush(belly);
    p.drawEllipse(QRectF(38, 108, 16, 10));
    p.drawEllipse(QRectF(62, 108, 16, 10));
}

void Rabbit(QPainter& p)
{
    const QColor fur(250, 250, 250);
    const QColor pink(250, 180, 190);
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fur);
    // The ears reach down to y 54 and the head starts at 38, so the head must come later to cover
    // their ends.
    for (const QRectF& ear : {QRectF(28, 2, 18, 52), QRectF(54, 2, 18, 52)})
        p.drawEllipse(ear);
    p.setBrush(pink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(33, 10, 8, 36));
    p.drawEllipse(QRectF(59, 10, 8, 36));
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fur);
    p.drawEllipse(QRectF(22, 78, 56, 52)); // body
    p.drawEllipse(QRectF(16, 38, 68, 54)); // head
    Eyes(p, QPointF(38, 62), QPointF(62, 62), 4);
    p.setBrush(QColor(255, 150, 170, 150));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(28, 74), 6, 4);
    p.drawEllipse(QPointF(72, 74), 6, 4);
    p.setBrush(pink);
    p.drawEllipse(QPointF(50, 72), 3, 2.4);
    // A carrot held in front.
    QPainterPath carrot;
    carrot.moveTo(40, 100);
    carrot.lineTo(66, 92);
    carrot.lineTo(50, 126);
    carrot.closeSubpath();
    p.setPen(QPen(QColor(170, 80, 20), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(250, 140, 40));
    p.drawPath(carrot);
    p.setPen(QPen(QColor(50, 150, 50), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(56, 94), QPointF(62, 84));
    p.drawLine(QPointF(58, 95), QPointF(70, 88));
}

// The penguin for the bitmap figure: plain shapes on the magenta ground, no smoothing.
QImage Penguin()
{
    const QColor key(255, 0, 255);
    QImage picture(96, 120, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill comes first. No shape reaches the corners,
    // which keeps the corner pixel at the key colour.
    picture.fill(key);
    QPainter p(&picture);
    p.setPen(QPen(QColor(20, 20, 30), 2));
    p.setBrush(QColor(30, 40, 60));
    p.drawEllipse(QRect(14, 30, 68, 80)); // body
    p.drawEllipse(QRect(22, 4, 52, 46));  // head
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(26, 44, 44, 60)); // belly
    p.drawEllipse(QRect(30, 16, 14, 16));
    p.drawEllipse(QRect(52, 16, 14, 16));
    p.setBrush(QColor(20, 20, 30));
    // The pupils sit 2 pixels inwards from the centres of the white ellipses, towards the beak.
    p.drawEllipse(QRect(36, 21, 6, 8));
    p.drawEllipse(QRect(54, 21, 6, 8));
    p.setBrush(QColor(250, 170, 30));
    p.drawPolygon(QPolygon{QPoint(40, 34), QPoint(56, 34), QPoint(48, 42)});
    p.drawEllipse(QRect(22, 104, 22, 10));
    p.drawEllipse(QRect(52, 104, 22, 10));
    // A red scarf.
    p.setBrush(QColor(210, 40, 40));
    p.drawRect(QRect(24, 44, 48, 7));
    p.drawRect(QRect(56, 50, 8, 18));
    p.end();
    return picture;
}

} // namespace

// The calls run left to right and stop at the first failure; figures already saved stay on disk.
bool DrawFlatFigures(const QString& folder)
{
    return SavePicture(SmoothFigure(116, 122, Cat), folder + QStringLiteral("/小猫.png"), "PNG") &&
           SavePicture(SmoothFigure(100, 132, Rabbit), folder + QStringLiteral("/小兔.png"), "PNG") &&
           SavePicture(Penguin(), folder + QStringLiteral("/企鹅.bmp"), "BMP");
}
