// Draws the program's own image strips (16 x 16 pictures side by side, transparent background) into a
// folder: the reminder list's state images, the group images, the action kind images, the holiday pictures,
// the main window's tool-bar pictures (also 24 x 24) and the preferences dialog's page pictures (24 x 24);
// and the weather pictures of the today page's icon set (32 x 32, one file each) into its WeatherIcons/today/
// folder; and the diary's numbered pictures to insert (32 x 32): the weather pictures WeatherIcons/<n>.png
// and the 25 faces Face/<n>.png.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Icon = std::function<void(QPainter&)>;

// Side of the coordinate square in which the pictures are drawn, and the default pixel size of a
// strip. DrawIcon stretches these 16 units to the wanted size, so a drawing function uses the same
// coordinates for 16, 24 or 32 pixels.
constexpr int kSize = 16;
constexpr int kScale = 4; // drawn four times larger, then scaled down smoothly
// Pixel size of the single pictures: the today page's weather icons as well as the diary's weather
// pictures and faces.
constexpr int kWeatherIconSize = 32;

// The shared palette. Drawing functions derive shades from it: darker(140) divides the brightness
// by 1.4, so kYellow's 245 becomes 175. lighter(150) multiplies it by 1.5; kBlue's 200 would
// become 300, so it stops at 255 and the colour loses saturation instead, which gives a pale blue.
const QColor kOutline(60, 60, 60);
const QColor kBlue(45, 110, 200);
const QColor kGreen(40, 150, 60);
const QColor kRed(210, 50, 40);
const QColor kOrange(235, 140, 30);
const QColor kGold(215, 170, 40);
const QColor kGrey(140, 140, 140);
const QColor kLightGrey(215, 215, 215);
const QColor kYellow(245, 200, 70);
const QColor kWhite(255, 255, 255);
const QColor kPurple(130, 80, 170);
const QColor kPink(230, 110, 160);
const QColor kTeal(30, 150, 150);

// The width is in picture units and grows with the painter's scale: 1.0 ends up as 1 pixel in a 16
// pixel picture, 1.5 in a 24 pixel one and 2 in a 32 pixel one. The round caps also make drawPoint
// leave a round dot as wide as the pen.
QPen Pen(const QColor& color, double width = 1.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws nothing itself: it sets the fill and the outline for the draw calls that follow. Both stay
// in force until something changes them, so one call can serve several shapes, and a function that
// needs an unfilled curve afterwards has to clear the brush.
void Shape(QPainter& p, const QColor& fill, const QColor& outline, double width = 1.0)
{
    p.setBrush(fill);
    p.setPen(Pen(outline, width));
}

// ---- building blocks (coordinates of a 16 x 16 picture) ----

void Clock(QPainter& p, const QColor& rim, const QColor& face = kWhite)
{
    // Radius 6.3 plus half the 1.4 pen reaches 7 units from the centre, which leaves a margin of
    // one unit on each side. The hands stand at about four o'clock: the short one goes 2.8 right
    // and 1.6 down, some 30 degrees below the horizontal.
    Shape(p, face, rim, 1.4);
    p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
    p.setPen(Pen(kOutline, 1.3));
    p.drawLine(QPointF(8, 8), QPointF(8, 4.2));
    p.drawLine(QPointF(8, 8), QPointF(10.8, 9.6));
}

// Puts an arrow head on the end of an arc. The angle is counted as drawArc counts it,
// counter-clockwise from three o'clock, but in whole degrees. Screen y grows downwards, hence the
// minus before the sine: 150 degrees with radius 5.2 round (8, 8) gives about (3.5, 5.4), upper
// left of the centre.
void ArrowHeadAlongArc(QPainter& p, const QColor& color, double cx, double cy, double r, double degrees)
{
    const double a = degrees * 3.14159265 / 180;
    const QPointF end(cx + r * std::cos(a), cy - r * std::sin(a));
    const QPointF along(-std::sin(a), -std::cos(a)); // the direction of travel, counter-clockwise on screen
    const QPointF across(std::cos(a), -std::sin(a));
    Shape(p, color, color, 0.6);
    // Both direction vectors have length 1, so the numbers are plain units: the tip lies 2.6
    // beyond the end of the arc and the base is 4.8 wide, centred on the arc.
    p.drawPolygon(QPolygonF{end + along * 2.6, end + across * 2.4, end - across * 2.4});
}

// Two arrows chasing each other round a circle.
void Arrows(QPainter& p, const QColor& color, double cx = 8, double cy = 8, double r = 5.2)
{
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(color, 1.8));
    // drawArc takes sixteenths of a degree. The arcs run from 20 to 150 and from 200 to 330
    // degrees; the gaps of 50 degrees leave room for the heads, which sit at the two end angles.
    // Changing a start or a length means changing the head's angle too.
    p.drawArc(box, 20 * 16, 130 * 16);
    p.drawArc(box, 200 * 16, 130 * 16);
    ArrowHeadAlongArc(p, color, cx, cy, r, 150);
    ArrowHeadAlongArc(p, color, cx, cy, r, 330);
}

// Draws a picture at a smaller scale with its top left corner at (x, y).
void Small(QPainter& p, double x, double y, double scale, const std::function<void(QPainter&)>& draw)
{
    // Saving and restoring keeps the shift, the scale and the inner picture's pen and brush from
    // reaching what is drawn next. The shift comes before the scale, so x and y are in the outer
    // picture's units: at x = 6 with scale 0.62 the inner 16 units cover 6 to 15.92. Line widths
    // shrink as well.
    p.save();
    p.translate(x, y);
    p.scale(scale, scale);
    draw(p);
    p.restore();
}

// Takes its proportions from the box, so it serves as a full picture and as a small badge. With a
// box from 2 to 14 the coloured band is 3.6 high and the grey line lies at 2 + 12 * 0.62 = 9.44.
// The band is drawn over the white sheet with the same outline pen.
void Calendar(QPainter& p, const QRectF& box, const QColor& top)
{
    Shape(p, kWhite, kOutline, 0.9);
    p.drawRect(box);
    p.setBrush(top);
    p.drawRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.3));
    p.setPen(Pen(kGrey, 0.8));
    const double y = box.top() + box.height() * 0.62;
    p.drawLine(QPointF(box.left() + 1.2, y), QPointF(box.right() - 1.2, y));
}

void Padlock(QPainter& p, const QRectF& body)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kOutline, 1.3));
    const double w = body.width() * 0.6;
    p.drawArc(QRectF(body.center().x() - w / 2, body.top() - w * 0.75, w, w * 1.5), 0, 180 * 16);
    Shape(p, kGold, QColor(150, 110, 20), 0.9);
    p.drawRoundedRect(body, 1, 1);
    p.setPen(Pen(kOutline, 1.1));
    p.drawLine(body.center(), body.center() + QPointF(0, body.height() * 0.25));
}

void Check(QPainter& p, const QColor& color)
{
    p.setPen(Pen(color, 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)});
}

// The two forms mirror each other about y = 8 (5 and 11, 10.5 and 5.5), so the mark keeps its
// place and size when the direction changes.
void Triangle(QPainter& p, bool up)
{
    Shape(p, kGrey, kGrey, 0.8);
    if (up) {
        p.drawPolygon(QPolygonF{QPointF(8, 5), QPointF(12, 10.5), QPointF(4, 10.5)});
    } else {
        p.drawPolygon(QPolygonF{QPointF(8, 11), QPointF(12, 5.5), QPointF(4, 5.5)});
    }
}

// The darker back with its tab goes first and the lighter front covers it from y = 6.5 down. What
// remains visible of the back is the tab and a strip above the front.
void Folder(QPainter& p, const QColor& color)
{
    Shape(p, color.darker(115), color.darker(160), 0.9);
    p.drawPolygon(QPolygonF{QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14.5, 5),
                            QPointF(14.5, 13), QPointF(1.5, 13)});
    Shape(p, color, color.darker(160), 0.9);
    p.drawPolygon(QPolygonF{QPointF(1.5, 6.5), QPointF(14.5, 6.5), QPointF(14.5, 13), QPointF(1.5, 13)});
}

// The papers of a full bin are drawn before the rim, which starts at 4.5 and hides their lower
// edges, so they seem to stick out from inside.
void Bin(QPainter& p, bool full)
{
    if (full) {
        Shape(p, kWhite, kGrey, 0.8);
        p.drawRect(QRectF(5, 1.5, 4, 4));
        p.drawRect(QRectF(8, 2.5, 4, 3.5));
    }
    Shape(p, kLightGrey, kOutline, 0.9);
    p.drawRect(QRectF(2.5, 4.5, 11, 1.8));
    p.drawPolygon(QPolygonF{QPointF(3.5, 6.3), QPointF(12.5, 6.3), QPointF(11.5, 14.5), QPointF(4.5, 14.5)});
    p.setPen(Pen(kGrey, 0.8));
    for (const double x : {6.5, 8.0, 9.5}) {
        p.drawLine(QPointF(x, 8), QPointF(x, 13));
    }
}

void Window(QPainter& p, const QColor& title)
{
    Shape(p, kWhite, kOutline, 0.9);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    Shape(p, title, title.darker(130), 0.9);
    p.drawRect(QRectF(1.5, 2.5, 13, 2.8));
}

// The upper and lower parallels lie 3.2 from the centre, where the circle is about 5.4 wide to
// each side. They reach 5 to each side and so end just inside the rim; a change of the radius
// needs new ends for them.
void Globe(QPainter& p, const QColor& color)
{
    Shape(p, color.lighter(150), color.darker(130), 1.1);
    p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(color.darker(130), 0.8));
    p.drawEllipse(QPointF(8, 8), 2.8, 6.3);
    p.drawLine(QPointF(1.7, 8), QPointF(14.3, 8));
    p.drawLine(QPointF(3, 4.8), QPointF(13, 4.8));
    p.drawLine(QPointF(3, 11.2), QPointF(13, 11.2));
}

void Envelope(QPainter& p)
{
    Shape(p, kWhite, kOutline, 0.9);
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)});
}

// The waves are quarter circles round the mouth of the horn at (8.5, 8), from 45 degrees below to
// 45 above the horizontal. Their radii are 2.5, 4.7, 6.9 and so on, so two reach x = 13.2, a third
// 15.4, and a fourth would leave the picture. Zero waves draws the horn alone.
void Speaker(QPainter& p, const QColor& color, int waves)
{
    Shape(p, color, color.darker(140), 0.9);
    p.drawPolygon(QPolygonF{QPointF(2, 6), QPointF(5, 6), QPointF(8.5, 3), QPointF(8.5, 13), QPointF(5, 10),
                            QPointF(2, 10)});
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(color.darker(140), 1.1));
    for (int i = 0; i < waves; ++i) {
        const double r = 2.5 + 2.2 * i;
        p.drawArc(QRectF(8.5 - r, 8 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
}

// The stems stand just inside the right edge of the heads, at 7.1 against 7.3 and 13.6 against
// 13.8, so no gap shows. The beam joins the two upper ends and uses a thicker pen.
void Note(QPainter& p, const QColor& color)
{
    Shape(p, color, color, 0.8);
    p.drawEllipse(QPointF(5, 12), 2.3, 1.8);
    p.drawEllipse(QPointF(11.5, 10.5), 2.3, 1.8);
    p.setPen(Pen(color, 1.3));
    p.drawLine(QPointF(7.1, 12), QPointF(7.1, 3.5));
    p.drawLine(QPointF(13.6, 10.5), QPointF(13.6, 2));
    p.setPen(Pen(color, 2));
    p.drawLine(QPointF(7.1, 3.5), QPointF(13.6, 2));
}

void Bubble(QPainter& p, const QColor& color)
{
    Shape(p, color.lighter(170), color.darker(120), 1);
    QPainterPath path;
    path.addRoundedRect(QRectF(1.5, 2, 13, 9), 3, 3);
    path.moveTo(4.5, 10.5);
    path.lineTo(3.5, 14.5);
    path.lineTo(8, 10.5);
    // simplified() merges the rounded box and the tail into one outline. The tail starts at y =
    // 10.5, inside the box that ends at 11; without the merge the lines of both would cross at the
    // joint.
    p.drawPath(path.simplified());
    p.setPen(Pen(color.darker(120), 1));
    p.drawLine(QPointF(4.5, 5.3), QPointF(11.5, 5.3));
    p.drawLine(QPointF(4.5, 7.8), QPointF(9.5, 7.8));
}

// Only the horizontal place is given; the vertical one follows from the scale, so that the
// shoulders of different sizes end at nearly the same height: 13.2 at scale 0.8, 13.5 at 1.0 and
// 13.8 at 1.2. The head's centre moves from 6.0 through 5.5 to 5.0. The shoulders are the upper
// half of a circle, closed by a straight line.
void Person(QPainter& p, const QColor& color, double cx, double scale)
{
    Shape(p, color, color.darker(140), 0.8);
    p.drawEllipse(QPointF(cx, 5.5 * scale + (1 - scale) * 8), 2.5 * scale, 2.5 * scale);
    p.drawChord(QRectF(cx - 4.5 * scale, 9 + (1 - scale) * 3, 9 * scale, 9 * scale), 0, 180 * 16);
}

void Power(QPainter& p, const QColor& color)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(color, 1.9));
    // Starts at 120 degrees and goes on for 300, ending at 420, which is 60. The opening of 60
    // degrees is thus centred on the top, where the bar passes through.
    p.drawArc(QRectF(2.5, 2.8, 11, 11), 120 * 16, 300 * 16);
    p.drawLine(QPointF(8, 1.8), QPointF(8, 8));
}

void Gear(QPainter& p, const QColor& color)
{
    Shape(p, color, color.darker(140), 0.8);
    QPolygonF teeth;
    // Sixteen corners, 22.5 degrees apart, alternate between radius 6.8 and 5.0, which gives eight
    // teeth. The number of corners has to stay even and match the angle step, or the outline does
    // not close in the same rhythm.
    for (int i = 0; i < 16; ++i) {
        const double angle = i * 3.14159265 / 8;
        const double r = (i % 2 == 0) ? 6.8 : 5.0;
        teeth << QPointF(8 + r * std::cos(angle), 8 + r * std::sin(angle));
    }
    p.drawPolygon(teeth);
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(8, 8), 2, 2);
}

// Ten corners, 36 degrees apart, alternate between the tips and the inner notches. The first angle
// is minus 90 degrees, straight up on the screen. The centre lies at 8.6 because the upper tip
// reaches 7 units but the two lower tips only about 5.7 downwards; the star so spans 1.6 to 14.3.
void Star(QPainter& p, const QColor& color)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double angle = -3.14159265 / 2 + i * 3.14159265 / 5;
        const double r = (i % 2 == 0) ? 7 : 2.9;
        star << QPointF(8 + r * std::cos(angle), 8.6 + r * std::sin(angle));
    }
    Shape(p, color, color.darker(140), 0.8);
    p.drawPolygon(star);
}

// Four curves run round from the lower tip and back to it. The right half mirrors the left about x
// = 8 (1 and 15, 0.5 and 15.5, 4.5 and 11.5), so a point must be changed together with its
// partner.
void Heart(QPainter& p, const QColor& color)
{
    QPainterPath path;
    path.moveTo(8, 14);
    path.cubicTo(1, 9, 0.5, 3.5, 4.5, 2.8);
    path.cubicTo(6.5, 2.5, 7.7, 3.8, 8, 5);
    path.cubicTo(8.3, 3.8, 9.5, 2.5, 11.5, 2.8);
    path.cubicTo(15.5, 3.5, 15, 9, 8, 14);
    Shape(p, color, color.darker(140), 0.8);
    p.drawPath(path);
}

// Later parts lie over earlier ones: box, lid, ribbon. The lid overlaps the box by half a unit.
// The loops of the bow keep the ribbon's outline pen but are left unfilled.
void Gift(QPainter& p, const QColor& color)
{
    Shape(p, color, color.darker(150), 0.9);
    p.drawRect(QRectF(2.5, 6.5, 11, 8));
    p.drawRect(QRectF(1.5, 4.5, 13, 2.5));
    Shape(p, kYellow, kYellow.darker(140), 0.8);
    p.drawRect(QRectF(7, 4.5, 2, 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4.5, 1.5, 3.5, 3));
    p.drawEllipse(QRectF(8, 1.5, 3.5, 3));
}

// The crescent is a full circle minus a second one shifted to the upper right. Subtracting the
// paths keeps the cut-away part transparent and lets the outline follow both curves, which
// painting a white circle over the first would not do.
void Moon(QPainter& p, const QColor& color)
{
    QPainterPath moon;
    moon.addEllipse(QPointF(8, 8), 6, 6);
    QPainterPath cut;
    cut.addEllipse(QPointF(11, 5.5), 5, 5);
    Shape(p, color, color.darker(140), 0.8);
    p.drawPath(moon.subtracted(cut));
}

// The rays run from one unit outside the disc to 2.3 units outside it, so the whole sun needs r +
// 2.3 plus half a pen width on each side of its centre. With r = 4 at (8, 8) that is just under 7,
// well inside the picture.
void Sun(QPainter& p, const QPointF& c, double r)
{
    p.setPen(Pen(kOrange, 1.1));
    for (int i = 0; i < 8; ++i) {
        const double angle = i * 3.14159265 / 4;
        p.drawLine(c + QPointF((r + 1) * std::cos(angle), (r + 1) * std::sin(angle)),
                   c + QPointF((r + 2.3) * std::cos(angle), (r + 2.3) * std::sin(angle)));
    }
    Shape(p, kYellow, kOrange, 0.9);
    p.drawEllipse(c, r, r);
}

// A rounded base and two overlapping ellipses, all placed by fractions of the box and merged by
// simplified() so that no inner outlines show. The base reaches the left, right and lower edges
// and the right ellipse the top, so the box is the real extent apart from half the pen width.
void Cloud(QPainter& p, const QRectF& box)
{
    QPainterPath path;
    const double w = box.width();
    const double h = box.height();
    path.addRoundedRect(QRectF(box.left(), box.top() + h * 0.45, w, h * 0.55), h * 0.27, h * 0.27);
    path.addEllipse(QRectF(box.left() + w * 0.18, box.top() + h * 0.15, w * 0.42, h * 0.7));
    path.addEllipse(QRectF(box.left() + w * 0.45, box.top(), w * 0.42, h * 0.8));
    Shape(p, kWhite, kGrey, 0.9);
    p.drawPath(path.simplified());
}

// The two points must differ, because the direction is their difference divided by its length. The
// head goes past the end point: its tip lies 1.5 beyond and its base 2 before it. From (8, 1.5) to
// (8, 8) the direction is (0, 1) and the tip lands at (8, 9.5), so callers leave that much room.
void Arrow(QPainter& p, const QColor& color, QPointF from, QPointF to)
{
    p.setPen(Pen(color, 1.8));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    Shape(p, color, color, 0.8);
    p.drawPolygon(QPolygonF{to + d * 1.5, to - d * 2 + n * 2.3, to - d * 2 - n * 2.3});
}

void Dots(QPainter& p)
{
    Shape(p, kGrey, kGrey, 0.5);
    for (const double x : {3.5, 8.0, 12.5}) {
        p.drawEllipse(QPointF(x, 8), 1.4, 1.4);
    }
}

void Smiley(QPainter& p)
{
    Shape(p, kYellow, kOrange, 1);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    Shape(p, kOutline, kOutline, 0.5);
    p.drawEllipse(QPointF(5.8, 6.3), 0.9, 1.2);
    p.drawEllipse(QPointF(10.2, 6.3), 0.9, 1.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kOutline, 1.1));
    // Angles grow counter-clockwise and 270 degrees is the lowest point, so 200 plus a length of
    // 140 runs along the bottom from left to right and makes a smile.
    p.drawArc(QRectF(4.5, 5.5, 7, 6), 200 * 16, 140 * 16);
}

void Book(QPainter& p, const QColor& color)
{
    Shape(p, color, color.darker(150), 0.9);
    p.drawRoundedRect(QRectF(3, 1.5, 10.5, 13), 1, 1);
    Shape(p, kWhite, color.darker(150), 0.7);
    // The white strip along the lower edge stands for the pages; it is as wide as the cover, which
    // is painted first.
    p.drawRect(QRectF(3, 12, 10.5, 2.5));
    p.setPen(Pen(kWhite, 1));
    p.drawLine(QPointF(6, 5), QPointF(11, 5));
}

void Cake(QPainter& p)
{
    Shape(p, kPink.lighter(130), kPink.darker(140), 0.9);
    p.drawRect(QRectF(2, 8, 12, 6.5));
    Shape(p, kWhite, kPink.darker(140), 0.8);
    p.drawRect(QRectF(2, 8, 12, 2));
    Shape(p, kBlue.lighter(150), kBlue, 0.6);
    // The candles start at 4.5 and are 3.5 high, so they end on the cake's top at y = 8. The
    // flames below repeat the same x values and have to move with them.
    for (const double x : {5.0, 8.0, 11.0}) {
        p.drawRect(QRectF(x - 0.6, 4.5, 1.2, 3.5));
    }
    Shape(p, kOrange, kOrange, 0.4);
    for (const double x : {5.0, 8.0, 11.0}) {
        p.drawEllipse(QPointF(x, 3.4), 0.8, 1.2);
    }
}

void Flag(QPainter& p, const QColor& color)
{
    p.setPen(Pen(kOutline, 1.2));
    p.drawLine(QPointF(3, 1.5), QPointF(3, 15));
    Shape(p, color, color.darker(140), 0.8);
    p.drawPolygon(QPolygonF{QPointF(3, 2), QPointF(14, 2), QPointF(12, 5.5), QPointF(14, 9), QPointF(3, 9)});
}

void Flower(QPainter& p, const QColor& petals, const QColor& heart)
{
    p.setPen(Pen(kGreen, 1.3));
    p.drawLine(QPointF(8, 9), QPointF(8, 15));
    Shape(p, petals, petals.darker(140), 0.7);
    for (int i = 0; i < 5; ++i) {
        const double angle = -3.14159265 / 2 + i * 2 * 3.14159265 / 5;
        p.drawEllipse(QPointF(8 + 3.2 * std::cos(angle), 6.5 + 3.2 * std::sin(angle)), 2.3, 2.3);
    }
    Shape(p, heart, heart.darker(140), 0.6);
    p.drawEllipse(QPointF(8, 6.5), 1.7, 1.7);
}

// The curve ends lower right and closeSubpath draws the straight rim back to the start, which the
// outline would otherwise lack. The clapper and the knob reuse the bell's fill and pen.
void Bell(QPainter& p, const QColor& color)
{
    QPainterPath bell;
    bell.moveTo(2.5, 12.5);
    bell.cubicTo(4.5, 10.5, 3.5, 3, 8, 3);
    bell.cubicTo(12.5, 3, 11.5, 10.5, 13.5, 12.5);
    bell.closeSubpath();
    Shape(p, color, color.darker(150), 0.9);
    p.drawPath(bell);
    p.drawEllipse(QPointF(8, 13.6), 1.4, 1.4);
    p.drawEllipse(QPointF(8, 2.3), 1, 1);
}

void Candle(QPainter& p)
{
    Shape(p, kWhite, kGrey, 0.9);
    p.drawRect(QRectF(5.5, 6.5, 5, 8.5));
    p.setPen(Pen(kOutline, 0.8));
    p.drawLine(QPointF(8, 6.5), QPointF(8, 5));
    Shape(p, kOrange, kRed, 0.6);
    // The flame is closed by its second curve, the mirror image of the first about x = 8. It ends
    // at y = 5.2, just over the top of the wick at 5.
    QPainterPath flame;
    flame.moveTo(8, 0.8);
    flame.cubicTo(10.5, 3.5, 9.5, 5.2, 8, 5.2);
    flame.cubicTo(6.5, 5.2, 5.5, 3.5, 8, 0.8);
    p.drawPath(flame);
}

void Balloon(QPainter& p, const QColor& color)
{
    p.setPen(Pen(kGrey, 0.8));
    // The string starts at y = 11, inside the balloon that ends at 11.5, and is drawn first so
    // that the balloon hides its upper end.
    p.drawLine(QPointF(8, 11), QPointF(7, 15.5));
    Shape(p, color, color.darker(140), 0.8);
    p.drawEllipse(QRectF(3.5, 1, 9, 10.5));
    p.setPen(Pen(color.lighter(160), 1.1));
    p.drawArc(QRectF(5, 2.5, 4, 5), 100 * 16, 70 * 16);
}

void Firework(QPainter& p)
{
    // One colour for each of the eight rays: the loop below uses its counter as the index, so the
    // list and the loop's limit have to change together.
    const QColor colors[] = {kRed, kOrange, kBlue, kGreen, kPurple, kPink, kGold, kTeal};
    for (int i = 0; i < 8; ++i) {
        const double angle = i * 3.14159265 / 4;
        p.setPen(Pen(colors[i], 1.3));
        p.drawLine(QPointF(8 + 2 * std::cos(angle), 8 + 2 * std::sin(angle)),
                   QPointF(8 + 6.5 * std::cos(angle), 8 + 6.5 * std::sin(angle)));
    }
    Shape(p, kYellow, kOrange, 0.6);
    p.drawEllipse(QPointF(8, 8), 1.4, 1.4);
}

void Tree(QPainter& p)
{
    Shape(p, QColor(120, 80, 40), QColor(90, 60, 30), 0.6);
    p.drawRect(QRectF(7, 12.5, 2, 3));
    Shape(p, kGreen, kGreen.darker(150), 0.8);
    p.drawPolygon(QPolygonF{QPointF(8, 1), QPointF(13.5, 13), QPointF(2.5, 13)});
    Shape(p, kRed, kRed, 0.4);
    p.drawEllipse(QPointF(6.5, 9.5), 0.9, 0.9);
    p.drawEllipse(QPointF(9.8, 7), 0.9, 0.9);
    Shape(p, kYellow, kGold, 0.4);
    p.drawEllipse(QPointF(9.5, 11), 0.9, 0.9);
}

void Lantern(QPainter& p)
{
    p.setPen(Pen(kGold.darker(130), 1));
    p.drawLine(QPointF(8, 0.5), QPointF(8, 2.5));
    p.drawLine(QPointF(8, 13.5), QPointF(8, 15.5));
    Shape(p, kGold, kGold.darker(140), 0.6);
    p.drawRect(QRectF(5.5, 2.3, 5, 1.5));
    p.drawRect(QRectF(5.5, 12.2, 5, 1.5));
    // The body is drawn after the gold caps and overlaps each by 0.3 units, so no gap opens
    // between them. The unfilled narrower ellipse that follows suggests the ribs.
    Shape(p, kRed, kRed.darker(140), 0.9);
    p.drawEllipse(QRectF(2, 3.5, 12, 9));
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kRed.darker(150), 0.7));
    p.drawEllipse(QRectF(5, 3.5, 6, 9));
}

void Zongzi(QPainter& p)
{
    Shape(p, kGreen.lighter(120), kGreen.darker(150), 0.9);
    p.drawPolygon(QPolygonF{QPointF(8, 2), QPointF(14.5, 13.5), QPointF(1.5, 13.5)});
    p.setPen(Pen(kGold.darker(120), 1));
    // At y = 9 the triangle reaches from about 4.0 to 12.0, so the string from 4.5 to 11.5 ends
    // just inside both edges.
    p.drawLine(QPointF(4.5, 9), QPointF(11.5, 9));
}

// Two curves join the stem at the lower left with the tip at the upper right. The vein starts at
// the same stem point and stops before the tip.
void Leaf(QPainter& p, const QColor& color)
{
    QPainterPath leaf;
    leaf.moveTo(2.5, 13.5);
    leaf.cubicTo(2, 5, 7, 2, 14, 2);
    leaf.cubicTo(14, 9, 10, 14, 2.5, 13.5);
    Shape(p, color, color.darker(150), 0.9);
    p.drawPath(leaf);
    p.setPen(Pen(color.darker(150), 0.9));
    p.drawLine(QPointF(2.5, 13.5), QPointF(11, 5));
}

void Snowflake(QPainter& p, const QColor& color)
{
    p.setPen(Pen(color, 1.3));
    // Three lines through the centre, 60 degrees apart, make the six arms, so the loop for the
    // arms has half as many turns as the one for the barbs.
    for (int i = 0; i < 3; ++i) {
        const double angle = i * 3.14159265 / 3 + 3.14159265 / 2;
        const QPointF d(6.5 * std::cos(angle), 6.5 * std::sin(angle));
        p.drawLine(QPointF(8, 8) - d, QPointF(8, 8) + d);
    }
    p.setPen(Pen(color, 1));
    for (int i = 0; i < 6; ++i) {
        const double angle = i * 3.14159265 / 3 + 3.14159265 / 2;
        const QPointF tip(8 + 4.2 * std::cos(angle), 8 + 4.2 * std::sin(angle));
        // Two barbs leave each arm 4.2 units from the centre, turned 0.6 radians (about 34
        // degrees) to either side of it. They are 2 long and reach about 5.9 outwards, less than
        // the arm's 6.5.
        for (const double side : {-0.6, 0.6}) {
            p.drawLine(tip, tip + QPointF(2 * std::cos(angle + side), 2 * std::sin(angle + side)));
        }
    }
}

// ---- strips ----

// The reminder list: the state images 0..5, 8, 9 and the sort marks 6 and 7 of the column titles.
std::vector<Icon> ReminderListIcons()
{
    // The place in the list is the image number, because DrawStrip puts entry i at i times the
    // picture size. New pictures therefore go at the end: one inserted earlier would shift the
    // numbers of those after it.
    return {
        [](QPainter& p) { Clock(p, kBlue); }, // 0 a one-off reminder
        [](QPainter& p) {                     // 1 disabled
            Clock(p, kGrey, kLightGrey);
            p.setPen(Pen(kRed, 1.8));
            p.drawLine(QPointF(3.5, 12.5), QPointF(12.5, 3.5));
        },
        [](QPainter& p) { Clock(p, kGrey); },   // 2 no further alert
        [](QPainter& p) { Arrows(p, kGreen); }, // 3 recurring without end
        [](QPainter& p) {                       // 4 recurring until a date
            // The smaller circle is moved to the upper left to free the lower right corner for the
            // badge. The badge is drawn second and covers the part of the arrows that still
            // reaches under it.
            Arrows(p, kGreen, 6.5, 6.5, 4.8);
            Calendar(p, QRectF(8.5, 8.5, 6.5, 6.5), kRed);
        },
        [](QPainter& p) { // 5 recurring a number of times
            Arrows(p, kGreen, 6.5, 6.5, 4.8);
            Shape(p, kOrange, kOrange.darker(140), 0.8);
            p.drawEllipse(QPointF(11.8, 11.8), 3.4, 3.4);
            p.setPen(Pen(kWhite, 1.2));
            // A plain upright stroke on the disc, readable as the digit 1, needs no font at this
            // size.
            p.drawLine(QPointF(11.8, 10), QPointF(11.8, 13.6));
        },
        [](QPainter& p) { Triangle(p, true); },                  // 6 sorted ascending
        [](QPainter& p) { Triangle(p, false); },                 // 7 sorted descending
        [](QPainter& p) { Padlock(p, QRectF(3.5, 7, 9, 7.5)); }, // 8 protected by a password
        [](QPainter& p) { Check(p, kGreen); },                   // 9 finished
    };
}

// The groups: 0 the root, 1 a plain group, 2 a locked group, 3 and 4 the recycle bin empty and holding
// reminders, then the pictures a user can choose for a group (7 important, 12 birthdays, 14 schedules).
std::vector<Icon> GroupIcons()
{
    return {
        [](QPainter& p) { Book(p, kBlue); },     // 0 the root: a book
        [](QPainter& p) { Folder(p, kYellow); }, // 1
        [](QPainter& p) {                        // 2 locked
            Folder(p, kYellow);
            // The padlock is small enough to leave the folder recognisable: its shackle is 3.6
            // wide and starts at about y = 6.8, so the tab stays free.
            Padlock(p, QRectF(8.5, 9.5, 6, 5));
        },
        [](QPainter& p) { Bin(p, false); },                  // 3
        [](QPainter& p) { Bin(p, true); },                   // 4
        [](QPainter& p) { Folder(p, kGreen.lighter(140)); }, // 5
        [](QPainter& p) { Folder(p, kBlue.lighter(150)); },  // 6
        [](QPainter& p) {                                    // 7 important
            Folder(p, kRed.lighter(130));
            p.setPen(Pen(kWhite, 1.8));
            p.drawLine(QPointF(8, 7.8), QPointF(8, 10.2));
            // Together with the stroke above it forms an exclamation mark; the round cap turns the
            // point into a dot 1.8 across.
            p.drawPoint(QPointF(8, 12));
        },
        [](QPainter& p) { Folder(p, kPurple.lighter(150)); },             // 8
        [](QPainter& p) { Folder(p, kOrange.lighter(120)); },             // 9
        [](QPainter& p) { Folder(p, kTeal.lighter(140)); },               // 10
        [](QPainter& p) { Folder(p, kLightGrey); },                       // 11
        [](QPainter& p) { Gift(p, kPink); },                              // 12 birthdays
        [](QPainter& p) { Star(p, kGold); },                              // 13
        [](QPainter& p) { Calendar(p, QRectF(2, 2.5, 12, 11.5), kRed); }, // 14 schedules and plans
        [](QPainter& p) { Heart(p, kRed); },                              // 15
    };
}

// The action kinds and their group headings, by the image numbers of the action tables.
std::vector<Icon> ActionIcons()
{
    // Actions find their picture by its place in this list, so the order is fixed. Numbers 13 and
    // 24 share the same dots, yet both entries must stay to keep the numbers behind them in place.
    return {
        [](QPainter& p) { Window(p, kBlue); }, // 0 heading: reminder windows
        [](QPainter& p) {                      // 1 the default window
            Window(p, kBlue);
            // The inner picture gets the same painter under another name, already shifted and
            // scaled by Small, so Clock can draw in its usual 16 units.
            Small(p, 6, 5.5, 0.62, [](QPainter& q) { Clock(q, kBlue); });
        },
        [](QPainter& p) { Window(p, kGrey); }, // 2
        [](QPainter& p) { Globe(p, kBlue); },  // 3 heading: network
        [](QPainter& p) {                      // 4 open a web page
            Globe(p, kBlue);
            Arrow(p, kOrange, QPointF(6, 10), QPointF(12.5, 3.5));
        },
        [](QPainter& p) { Envelope(p); }, // 5 mail
        [](QPainter& p) {                 // 6 text message
            Shape(p, kLightGrey, kOutline, 0.9);
            p.drawRoundedRect(QRectF(4.5, 1.5, 7, 13), 1.2, 1.2);
            // Only the fill changes here; the phone's outline pen stays in force for the screen.
            p.setBrush(kTeal.lighter(160));
            p.drawRect(QRectF(5.8, 3.2, 4.4, 5));
        },
        [](QPainter& p) { Gear(p, kGrey); }, // 7 run a program
        [](QPainter& p) {                    // 8 heading: system
            Shape(p, kBlue.lighter(160), kOutline, 0.9);
            p.drawRect(QRectF(1.5, 2.5, 13, 9));
            p.setBrush(kGrey);
            p.drawRect(QRectF(5.5, 11.5, 5, 1.5));
            p.drawRect(QRectF(3.5, 13, 9, 1.5));
        },
        [](QPainter& p) { // 9 log off
            Shape(p, kOrange.lighter(130), kOutline, 0.9);
            p.drawRect(QRectF(2.5, 1.5, 7, 13));
            Arrow(p, kGreen, QPointF(7.5, 8), QPointF(13.5, 8));
        },
        [](QPainter& p) { Arrows(p, kOrange); }, // 10 restart
        [](QPainter& p) { Power(p, kRed); },     // 11 shut down
        [](QPainter& p) {                        // 12 look for a new version
            Shape(p, kGreen, kGreen.darker(140), 0.9);
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            Arrow(p, kWhite, QPointF(8, 3.8), QPointF(8, 10.5));
        },
        [](QPainter& p) { Dots(p); }, // 13
        [](QPainter& p) {             // 14 network time
            Small(p, 0, 0, 0.8, [](QPainter& q) { Globe(q, kBlue); });
            // The clock comes second and lies over the lower right of the globe, which is shrunk
            // to 12.8 units to make room for it.
            Small(p, 6, 6, 0.62, [](QPainter& q) { Clock(q, kBlue); });
        },
        [](QPainter& p) { Note(p, kBlue); }, // 15 play a sound
        [](QPainter& p) {                    // 16 speak the time
            Speaker(p, kGreen, 1);
            Shape(p, kWhite, kOutline, 0.9);
            // The clock face is built from plain shapes at its own size, with a single hand, and
            // covers the part of the speaker's corner below the wave.
            p.drawEllipse(QPointF(12, 11.5), 3.3, 3.3);
            p.drawLine(QPointF(12, 11.5), QPointF(12, 9.4));
        },
        [](QPainter& p) { Speaker(p, kGrey, 2); },                         // 17 PC speaker
        [](QPainter& p) { Speaker(p, kBlue, 2); },                         // 18 heading: sounds
        [](QPainter& p) { Bubble(p, kBlue); },                             // 19 network message
        [](QPainter& p) { Calendar(p, QRectF(2, 2.5, 12, 11.5), kBlue); }, // 20 calendar window
        [](QPainter& p) { Smiley(p); },                                    // 21 animated picture window
        [](QPainter& p) {                                                  // 22 messenger window
            // The smaller green figure is drawn first, so the blue one seems to stand in front:
            // they cover x from 6.9 to 14.1 and from 1.5 to 10.5.
            Person(p, kGreen, 10.5, 0.8);
            Person(p, kBlue, 6, 1.0);
        },
        [](QPainter& p) { // 23 file transfer
            Arrow(p, kGreen, QPointF(5, 14), QPointF(5, 3));
            Arrow(p, kBlue, QPointF(11, 2), QPointF(11, 13));
        },
        [](QPainter& p) { Dots(p); }, // 24 heading: other actions
        [](QPainter& p) {             // 25 weather report
            Sun(p, QPointF(6, 6), 2.8);
            Cloud(p, QRectF(4.5, 7, 11, 7.5));
        },
        [](QPainter& p) { Moon(p, kPurple); }, // 26 stand-by
        [](QPainter& p) {                      // 27 message and floating windows
            Window(p, kTeal);
            p.setPen(Pen(kGrey, 1));
            p.drawLine(QPointF(4, 8), QPointF(12, 8));
            p.drawLine(QPointF(4, 10.5), QPointF(10, 10.5));
        },
        [](QPainter& p) { // 28 note window
            Shape(p, kYellow.lighter(120), kGold.darker(120), 0.9);
            // Five corners instead of four: the lower right one is cut off like a folded sheet.
            // The last text line is shorter and stays clear of the cut.
            p.drawPolygon(QPolygonF{QPointF(2, 2), QPointF(14, 2), QPointF(14, 10.5), QPointF(10.5, 14),
                                    QPointF(2, 14)});
            p.setPen(Pen(kGold.darker(130), 0.9));
            p.drawLine(QPointF(4.5, 5.5), QPointF(11.5, 5.5));
            p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
            p.drawLine(QPointF(4.5, 10.5), QPointF(8.5, 10.5));
        },
    };
}

// ---- the main window's tool-bar pictures ----

void Plus(QPainter& p, const QColor& color, QPointF at)
{
    // A badge round the given centre, 3.2 in radius and with a thin outline. At (12, 12) it
    // reaches 15.5, so a centre much closer to the corner would be cut off.
    Shape(p, color, color.darker(140), 0.6);
    p.drawEllipse(at, 3.2, 3.2);
    p.setPen(Pen(kWhite, 1.3));
    p.drawLine(at - QPointF(1.7, 0), at + QPointF(1.7, 0));
    p.drawLine(at - QPointF(0, 1.7), at + QPointF(0, 1.7));
}

void Cross(QPainter& p, const QColor& color, double width)
{
    p.setPen(Pen(color, width));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

// Draws text and so needs the QGuiApplication that main creates first. The pixel size of 10 counts
// in picture units, since the painter's scale applies to text too, and the letter keeps its share
// of the disc in each size. If the named font is not installed, Qt takes a substitute, and the
// letter may look different.
void RoundSign(QPainter& p, const QColor& color, const QString& letter)
{
    Shape(p, color, color.darker(140), 0.9);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(kWhite);
    p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, letter);
}

void Page(QPainter& p, const QRectF& box)
{
    Shape(p, kWhite, kOutline, 0.9);
    p.drawRect(box);
    p.setPen(Pen(kGrey, 0.8));
    // Text lines follow every 2.2 units from 2.5 below the top, as long as they stay more than one
    // unit above the bottom. A sheet from 1.5 to 11.5 gets lines at 4, 6.2 and 8.4; the next, at
    // 10.6, is past the limit of 10.5. A sheet of 3.5 or less in height stays blank.
    for (double y = box.top() + 2.5; y < box.bottom() - 1; y += 2.2)
        p.drawLine(QPointF(box.left() + 1.5, y), QPointF(box.right() - 1.5, y));
}

// One or two arrow heads pointing left (-1) or right (1), for stepping through the calendar.
void StepArrows(QPainter& p, int direction, int count)
{
    Shape(p, kBlue, kBlue.darker(140), 0.8);
    const double width = count == 1 ? 0 : 3.2;
    for (int i = 0; i < count; ++i) {
        // The middle part reduces to i * width, so the tips lie one width apart. Stepping right, a
        // single arrow has its tip at 8 + 2.2 = 10.2, and a pair has tips at 8 - 1.6 + 2.2 = 8.6
        // and 11.8. With each arrow 5 long, both forms are centred near 7.7; direction -1 mirrors
        // them about x = 8.
        const double x = 8 + direction * (i * 2 * width / 2 - width / 2 + 2.2);
        p.drawPolygon(
            QPolygonF{QPointF(x, 8), QPointF(x - direction * 5, 3.5), QPointF(x - direction * 5, 12.5)});
    }
}

// The tray has a dip in the middle, from y = 10 to 11.5. The incoming arrow's tip stops at 9.5,
// just above it; the outgoing arrow starts at 9 and its tip reaches 1.
void Tray(QPainter& p, bool arrowIn)
{
    Shape(p, kLightGrey, kOutline, 0.9);
    p.drawPolygon(QPolygonF{QPointF(1.5, 10), QPointF(5, 10), QPointF(6, 11.5), QPointF(10, 11.5),
                            QPointF(11, 10), QPointF(14.5, 10), QPointF(14.5, 14.5), QPointF(1.5, 14.5)});
    if (arrowIn)
        Arrow(p, kGreen, QPointF(8, 1.5), QPointF(8, 8));
    else
        Arrow(p, kBlue, QPointF(8, 9), QPointF(8, 2.5));
}

// The cloud is drawn first and the arrow over it. Arrow adds 1.5 beyond its end point, so upwards
// the tip lies at 7, inside the cloud, and downwards at 15.5, close to the picture's edge.
void CloudTransfer(QPainter& p, bool up)
{
    Cloud(p, QRectF(1, 2, 14, 9));
    if (up)
        Arrow(p, kBlue, QPointF(8, 15), QPointF(8, 8.5));
    else
        Arrow(p, kGreen, QPointF(8, 7.5), QPointF(8, 14));
}

void Magnifier(QPainter& p)
{
    p.setPen(Pen(kOutline, 2.2));
    // The handle starts where the lens ends on the diagonal: 6.5 + 4.5 / 1.414 is about 9.7. The
    // lens is painted second, so its rim covers the handle's rounded start.
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    Shape(p, QColor(200, 230, 255), kOutline, 1.3);
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
}

void TurnArrow(QPainter& p, bool back)
{
    p.save();
    if (!back) {
        // Moving by 16 and then flipping turns x into 16 - x, so the arrow tip at 1.5 appears at
        // 14.5. The same drawing thus serves both directions; the restore at the end removes the
        // flip for later drawing.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kBlue, 1.8));
    // A negative length runs clockwise: from the top at 90 degrees, over the right side, to minus
    // 130 degrees at the lower left. The arrow head below is centred on the height of the arc's
    // start.
    p.drawArc(QRectF(3.5, 4, 10, 9), 90 * 16, -220 * 16);
    Shape(p, kBlue, kBlue, 0.6);
    p.drawPolygon(QPolygonF{QPointF(1.5, 4), QPointF(6.5, 1), QPointF(6.5, 7)});
    p.restore();
}

// The main window's tool-bar pictures, by number: the tool bar's commands (0 to 11), the calendar's steps
// (12 to 16), further commands (17 to 36), and the pictures of the dialogs' "取消" (37) and "确定" (38).
std::vector<Icon> ToolBarIcons()
{
    // The place in the list is the picture number. main draws this list twice, for 16 and for 24
    // pixels, so one change here reaches both strips and their numbers stay equal.
    return {
        [](QPainter& p) { // 0 今日
            Calendar(p, QRectF(2, 2, 12, 12), kRed);
            Shape(p, kOrange, kRed, 0.6);
            p.drawEllipse(QPointF(8, 9.5), 2.2, 2.2);
        },
        [](QPainter& p) { // 1 万年历
            Calendar(p, QRectF(2, 2, 12, 12), kBlue);
            p.setPen(Pen(kGrey, 0.8));
            // The two upright lines start below the coloured band, which ends at 5.6, and cross
            // Calendar's grey line, so the sheet reads as a grid of days.
            for (const double x : {6.0, 10.0})
                p.drawLine(QPointF(x, 6.5), QPointF(x, 13));
        },
        [](QPainter& p) { // 2 提醒列表
            Shape(p, kWhite, kOutline, 0.9);
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            // Each row sets its pen twice because the bullet and the line differ in colour and
            // width; the line would otherwise take the bullet's blue pen.
            for (const double y : {4.5, 8.0, 11.5}) {
                Shape(p, kBlue, kBlue, 0.5);
                p.drawEllipse(QPointF(4, y), 1, 1);
                p.setPen(Pen(kGrey, 1));
                p.drawLine(QPointF(6.5, y), QPointF(12.5, y));
            }
        },
        [](QPainter& p) { Book(p, kTeal); }, // 3 日记列表
        [](QPainter& p) {                    // 4 新提醒
            Bell(p, kGold);
            Plus(p, kGreen, QPointF(12, 12));
        },
        [](QPainter& p) { // 5 修改提醒
            Shape(p, kGold, kOutline, 0.8);
            // The pencil's three parts share their corners: the wood meets the point at (3, 11)
            // and (5, 13), and the rubber at (11, 3) and (13, 5). Moving one of these corners in a
            // single part would open a gap.
            p.drawPolygon(QPolygonF{QPointF(3, 11), QPointF(11, 3), QPointF(13, 5), QPointF(5, 13)});
            Shape(p, kOutline, kOutline, 0.5);
            p.drawPolygon(QPolygonF{QPointF(3, 11), QPointF(5, 13), QPointF(2, 14)});
            Shape(p, kPink, kOutline, 0.8);
            p.drawPolygon(QPolygonF{QPointF(11, 3), QPointF(12.2, 1.8), QPointF(14.2, 3.8), QPointF(13, 5)});
        },
        [](QPainter& p) { Cross(p, kRed, 2.6); }, // 6 删除提醒
        [](QPainter& p) {                         // 7 测试
            Shape(p, kGreen, kGreen.darker(140), 0.9);
            p.drawPolygon(QPolygonF{QPointF(4, 2.5), QPointF(13.5, 8), QPointF(4, 13.5)});
        },
        [](QPainter& p) { // 8 提醒过滤
            Shape(p, kBlue.lighter(150), kBlue.darker(130), 0.9);
            p.drawPolygon(QPolygonF{QPointF(1.5, 2.5), QPointF(14.5, 2.5), QPointF(9.5, 8.5),
                                    QPointF(9.5, 14), QPointF(6.5, 12.5), QPointF(6.5, 8.5)});
        },
        [](QPainter& p) { Gear(p, kGrey); },                           // 9 系统设置
        [](QPainter& p) { RoundSign(p, kBlue, QStringLiteral("?")); }, // 10 帮助
        [](QPainter& p) { Power(p, kRed); },                           // 11 退出程序
        [](QPainter& p) { StepArrows(p, -1, 2); },                     // 12 上一年
        [](QPainter& p) { StepArrows(p, -1, 1); },                     // 13 上个月
        [](QPainter& p) {                                              // 14 今天
            Shape(p, kWhite, kBlue, 1.4);
            p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
            Shape(p, kBlue, kBlue, 0.5);
            p.drawEllipse(QPointF(8, 8), 2.3, 2.3);
        },
        [](QPainter& p) { StepArrows(p, 1, 1); },                      // 15 下个月
        [](QPainter& p) { StepArrows(p, 1, 2); },                      // 16 下一年
        [](QPainter& p) { Tray(p, true); },                            // 17 导入
        [](QPainter& p) { Tray(p, false); },                           // 18 导出
        [](QPainter& p) { CloudTransfer(p, true); },                   // 19 上传
        [](QPainter& p) { CloudTransfer(p, false); },                  // 20 下载
        [](QPainter& p) { Magnifier(p); },                             // 21 查找
        [](QPainter& p) { Arrows(p, kGreen); },                        // 22 刷新
        [](QPainter& p) { Padlock(p, QRectF(3.5, 7, 9, 7.5)); },       // 23 密码
        [](QPainter& p) { Person(p, kBlue, 8, 1.2); },                 // 24 用户
        [](QPainter& p) { Clock(p, kBlue); },                          // 25 数字时钟
        [](QPainter& p) { Globe(p, kTeal); },                          // 26 网络对时
        [](QPainter& p) { Envelope(p); },                              // 27 反馈
        [](QPainter& p) { RoundSign(p, kTeal, QStringLiteral("i")); }, // 28 关于
        [](QPainter& p) {                                              // 29 打印
            // The order gives the depth: the paper going in is partly hidden by the printer's
            // body, and the printed sheet lies in front of it.
            Page(p, QRectF(4, 1.5, 8, 6));
            Shape(p, kLightGrey, kOutline, 0.9);
            p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.2, 1.2);
            Shape(p, kWhite, kOutline, 0.8);
            p.drawRect(QRectF(4, 10.5, 8, 4));
        },
        [](QPainter& p) { // 30 复制
            Page(p, QRectF(1.5, 1.5, 8.5, 10));
            // Page fills its sheet with white, so the second one hides the lines of the first
            // where they overlap.
            Page(p, QRectF(6, 5, 8.5, 10));
        },
        [](QPainter& p) { // 31 剪切
            p.setPen(Pen(kGrey, 1.3));
            p.drawLine(QPointF(5, 1.5), QPointF(10.5, 10));
            p.drawLine(QPointF(11, 1.5), QPointF(5.5, 10));
            // The white fill of the finger rings covers the ends of the blades that reach into
            // them, so the blades have to be drawn first.
            Shape(p, kWhite, kRed, 1.3);
            p.drawEllipse(QPointF(4.5, 12), 2.2, 2.2);
            p.drawEllipse(QPointF(11.5, 12), 2.2, 2.2);
        },
        [](QPainter& p) { // 32 粘贴
            Shape(p, QColor(190, 140, 80), QColor(120, 80, 40), 0.9);
            p.drawRoundedRect(QRectF(2, 2.5, 10, 12), 1, 1);
            Shape(p, kLightGrey, kOutline, 0.7);
            p.drawRect(QRectF(4.5, 1.5, 5, 2.5));
            Page(p, QRectF(7, 6, 7.5, 8.5));
        },
        [](QPainter& p) { TurnArrow(p, true); },  // 33 撤销
        [](QPainter& p) { TurnArrow(p, false); }, // 34 重做
        [](QPainter& p) { Folder(p, kGold); },    // 35 打开
        [](QPainter& p) {                         // 36 保存
            Shape(p, kBlue, kBlue.darker(150), 0.9);
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.2, 1.2);
            Shape(p, kWhite, kOutline, 0.6);
            p.drawRect(QRectF(4, 1.5, 8, 5));
            Shape(p, kLightGrey, kOutline, 0.6);
            p.drawRect(QRectF(4, 9, 8, 5.5));
        },
        [](QPainter& p) { // 37 取消
            Shape(p, kRed, kRed.darker(140), 0.9);
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            p.save();
            // Shrinks round the middle of the picture rather than its corner: move the middle to
            // the origin, scale, move back. The cross from 4 to 12 then spans 5.8 to 10.2 and fits
            // in the disc.
            p.translate(8, 8);
            p.scale(0.55, 0.55);
            p.translate(-8, -8);
            Cross(p, kWhite, 3.2);
            p.restore();
        },
        [](QPainter& p) { Check(p, kGreen); }, // 38 确定
    };
}

// The preferences dialog's page pictures, by page: general, display, reminders, calendar, security, weather.
std::vector<Icon> PreferenceIcons()
{
    return {
        [](QPainter& p) { Gear(p, kGrey); },
        [](QPainter& p) {
            Window(p, kBlue);
            Shape(p, kGrey, kOutline, 0.7);
            // The small grey foot is drawn below the window, whose frame ends at 13.5, so the
            // window reads as a monitor.
            p.drawRect(QRectF(6, 13.5, 4, 1.5));
        },
        [](QPainter& p) { Bell(p, kGold); },
        [](QPainter& p) { Calendar(p, QRectF(2, 2, 12, 12), kRed); },
        [](QPainter& p) { Padlock(p, QRectF(3.5, 7, 9, 7.5)); },
        [](QPainter& p) {
            Sun(p, QPointF(6, 6), 3.5);
            Cloud(p, QRectF(3.5, 6.5, 11.5, 8));
        },
    };
}

// The holiday pictures of the calendar; the shipped holiday lists use 0 (Valentine's Day), 9 (Children's
// Day), 11 (Christmas), 12 (New Year), 13 (Spring Festival), 14 (Women's Day), 15 (April Fools' Day),
// 16 (Youth Day), 19 (Qixi), 21 (Teachers' Day) and 22 (Christmas Eve).
std::vector<Icon> HolidayIcons()
{
    // The entries carry no numbers, so count from 0: the tree is 11, the firework 12 and the
    // lantern 13. The number is the place in the strip, so a picture is replaced where it stands
    // and new ones are added after the last, 23.
    return {
        [](QPainter& p) { Heart(p, kRed); },
        [](QPainter& p) { Gift(p, kBlue.lighter(130)); },
        [](QPainter& p) { Cake(p); },
        [](QPainter& p) { Star(p, kGold); },
        [](QPainter& p) { Flag(p, kRed); },
        [](QPainter& p) { Moon(p, kGold); },
        [](QPainter& p) { Flower(p, kYellow, kOrange.darker(130)); },
        [](QPainter& p) { Note(p, kPurple); },
        [](QPainter& p) { Candle(p); },
        [](QPainter& p) { Balloon(p, kRed); },
        [](QPainter& p) { Leaf(p, kGreen); },
        [](QPainter& p) { Tree(p); },
        [](QPainter& p) { Firework(p); },
        [](QPainter& p) { Lantern(p); },
        [](QPainter& p) { Flower(p, kPink, kYellow); },
        [](QPainter& p) { Smiley(p); },
        [](QPainter& p) { Star(p, kRed); },
        [](QPainter& p) { Zongzi(p); },
        [](QPainter& p) { Sun(p, QPointF(8, 8), 4); },
        [](QPainter& p) {
            // Two hearts of 10.4 units each, the second moved right and down so that it overlaps
            // the first and the pair spans nearly the full width.
            Small(p, 0, 2, 0.65, [](QPainter& q) { Heart(q, kPink); });
            Small(p, 5.5, 4.5, 0.65, [](QPainter& q) { Heart(q, kRed); });
        },
        [](QPainter& p) { Calendar(p, QRectF(2, 2.5, 12, 11.5), kGreen); },
        [](QPainter& p) { Book(p, kGreen); },
        [](QPainter& p) { Bell(p, kGold); },
        [](QPainter& p) { Snowflake(p, kBlue); },
    };
}

// ---- weather pictures (the same 16 x 16 coordinates, drawn larger) ----

const QColor kRainBlue(60, 130, 220);
const QColor kDarkCloud(120, 125, 135);

void DarkCloud(QPainter& p, const QRectF& box)
{
    Cloud(p, box);
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    Cloud(p, box);
    // The composition mode is painter state that neither Shape nor Cloud touches. It is set back
    // here because the drops, flakes or bolt that callers draw next would otherwise be multiplied
    // into the picture as well.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The drops start at y = 11.5, so the cloud above should end by about 11, as the boxes used with
// them do. They are 3.5 apart from x = 4.5: three lie at 4.5, 8 and 11.5, and a fourth would start
// at 15, almost on the edge.
void Drops(QPainter& p, int count)
{
    p.setPen(Pen(kRainBlue, 1.2));
    for (int i = 0; i < count; ++i) {
        const double x = 4.5 + i * 3.5;
        p.drawLine(QPointF(x, 11.5), QPointF(x - 1, 14.5));
    }
}

// Each flake is a full Snowflake shrunk to 0.32. Its centre lies 8 * 0.32 = 2.56 from the given
// corner, so three flakes stand at x = 5.06, 9.06 and 13.06, and their lower arms end at about y =
// 15.1.
void Flakes(QPainter& p, int count)
{
    for (int i = 0; i < count; ++i) {
        Small(p, 2.5 + i * 4, 10.5, 0.32, [](QPainter& q) { Snowflake(q, kRainBlue); });
    }
}

// Starts at y = 9, above the lower edge of the cloud it is used with, so it has to be drawn after
// the cloud to seem to come out of it.
void Bolt(QPainter& p)
{
    Shape(p, kGold, kOrange.darker(130), 0.6);
    p.drawPolygon(QPolygonF{QPointF(8.5, 9), QPointF(6, 12.5), QPointF(8, 12.5), QPointF(7, 15.5),
                            QPointF(10.5, 11.5), QPointF(8.5, 11.5), QPointF(10, 9)});
}

void FogLines(QPainter& p)
{
    p.setPen(Pen(kGrey, 1.4));
    for (const double y : {5.0, 8.0, 11.0}) {
        p.drawLine(QPointF(2.5, y), QPointF(13.5, y));
    }
}

void WindLines(QPainter& p)
{
    // drawPath fills even open curves with the current brush, by joining their ends, so the brush
    // must be cleared or the gusts would become solid shapes.
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kTeal, 1.3));
    QPainterPath path;
    path.moveTo(2, 6);
    path.cubicTo(7, 6, 10, 6, 11, 4);
    // Each moveTo starts a new piece of the same path, so a single drawPath call draws three
    // separate lines.
    path.moveTo(2, 9);
    path.cubicTo(8, 9, 12, 9, 13.5, 7);
    path.moveTo(2, 12);
    path.cubicTo(6, 12, 9, 12, 10, 14);
    p.drawPath(path);
}

// A picture with the name it is saved under. The name serves as the file name without its ending
// and as the key by which main finds the diary's weather pictures. It is a bare pointer, filled
// here with string literals, which live as long as the program.
struct NamedIcon {
    const char* name;
    Icon draw;
};

// The pictures of the today page's icon set; Res/WeatherIcons/today/weather.ini maps every condition code
// name to one of them.
std::vector<NamedIcon> WeatherIcons()
{
    // Shared by the two partly cloudy pictures. The entries capture it by value, because they are
    // called after this function has returned; a captured reference would then point to a variable
    // that is gone.
    const auto partly = [](QPainter& p, bool night) {
        if (night) {
            Small(p, 0, 0, 0.7, [](QPainter& q) { Moon(q, kGold); });
        } else {
            // Small and set to the upper left, so that the cloud drawn afterwards hides only its
            // lower right part.
            Sun(p, QPointF(5.5, 5.5), 3);
        }
        Cloud(p, QRectF(4, 5, 11, 8));
    };
    // These names also occur in kDiaryWeather and become file names, so a rename has to be made
    // there too. Unlike the strips, the order carries no meaning here.
    return {
        {"sun", [](QPainter& p) { Sun(p, QPointF(8, 8), 4); }},
        {"hot",
         [](QPainter& p) {
             Sun(p, QPointF(8, 8), 4.5);
             p.setPen(Pen(kRed, 1.2));
             p.drawLine(QPointF(8, 6), QPointF(8, 10));
         }},
        {"moon", [](QPainter& p) { Moon(p, kGold); }},
        {"suncloud", [=](QPainter& p) { partly(p, false); }},
        {"mooncloud", [=](QPainter& p) { partly(p, true); }},
        {"cloud", [](QPainter& p) { Cloud(p, QRectF(1.5, 3, 13, 10)); }},
        {"overcast", [](QPainter& p) { DarkCloud(p, QRectF(1.5, 3, 13, 10)); }},
        {"lightrain",
         [](QPainter& p) {
             Cloud(p, QRectF(1.5, 1, 13, 10));
             Drops(p, 2);
         }},
        {"rain",
         [](QPainter& p) {
             DarkCloud(p, QRectF(1.5, 1, 13, 10));
             Drops(p, 3);
         }},
        {"shower",
         [=](QPainter& p) {
             Sun(p, QPointF(5, 4.5), 2.6);
             Cloud(p, QRectF(3, 3, 11.5, 8));
             Drops(p, 3);
         }},
        {"thunder",
         [](QPainter& p) {
             DarkCloud(p, QRectF(1.5, 0.5, 13, 10));
             Bolt(p);
         }},
        {"icyrain",
         [](QPainter& p) {
             DarkCloud(p, QRectF(1.5, 1, 13, 10));
             Drops(p, 1);
             // Stands beside the single drop: the drop is at x = 4.5 and the flake's centre at 8 +
             // 2.56 = 10.56.
             Small(p, 8, 10.5, 0.32, [](QPainter& q) { Snowflake(q, kRainBlue); });
         }},
        {"hail",
         [](QPainter& p) {
             DarkCloud(p, QRectF(1.5, 1, 13, 10));
             Shape(p, kWhite, kRainBlue, 0.9);
             for (const double x : {4.5, 8.0, 11.5}) {
                 // The stones lie at the same x values as three rain drops would, centred on y =
                 // 13.
                 p.drawEllipse(QPointF(x, 13), 1.2, 1.2);
             }
         }},
        {"snow",
         [](QPainter& p) {
             Cloud(p, QRectF(1.5, 1, 13, 10));
             Flakes(p, 3);
         }},
        {"snowflake", [](QPainter& p) { Snowflake(p, kRainBlue); }},
        {"fog", [](QPainter& p) { FogLines(p); }},
        {"dust",
         [](QPainter& p) {
             FogLines(p);
             Shape(p, kOrange, kOrange, 0.5);
             for (const double x : {4.0, 8.5, 12.0}) {
                 p.drawEllipse(QPointF(x, 13.5), 0.8, 0.8);
             }
         }},
        {"wind", [](QPainter& p) { WindLines(p); }},
        {"na",
         [](QPainter& p) {
             QFont font;
             font.setPixelSize(12);
             font.setBold(true);
             p.setFont(font);
             p.setPen(kGrey);
             // Drawn with the default font at 12 of the 16 units and centred in the whole square.
             // Text follows the painter's scale, so it fills the same share of the 32 pixel
             // picture.
             p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "?");
         }},
    };
}

// One picture of `size` pixels, drawn four times larger and scaled down smoothly.
QImage DrawIcon(const Icon& icon, int size)
{
    // For 24 pixels this is a 96 x 96 image and the painter's scale is 96 / 16 = 6, so a line one
    // unit wide covers 6 large pixels and 1.5 final ones. The premultiplied format lets smooth
    // scaling average half transparent edges without mixing in colour from the transparent pixels.
    QImage large(size * kScale, size * kScale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the background has to be cleared before anything is
    // drawn.
    large.fill(Qt::transparent);
    QPainter painter(&large);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(static_cast<double>(size * kScale) / kSize, static_cast<double>(size * kScale) / kSize);
    icon(painter);
    // Drawing has to be finished before the image is read, so the painter is closed before scaling
    // and not left to its destructor.
    painter.end();
    return large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Joins the pictures from left to right, entry i starting at i * size, so a 16 pixel strip of ten
// pictures is 160 x 16. Readers find a picture by this offset. Each one is drawn and smoothed on
// its own by DrawIcon, so no colour runs over into its neighbour.
QImage DrawStrip(const std::vector<Icon>& icons, int size = kSize)
{
    QImage strip(size * static_cast<int>(icons.size()), size, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter stripPainter(&strip);
    stripPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        stripPainter.drawImage(QPoint(size * static_cast<int>(i), 0), DrawIcon(icons[i], size));
    }
    stripPainter.end();
    // Drawing uses premultiplied colour; the result is turned into plain ARGB before it is handed
    // out for saving.
    return strip.convertToFormat(QImage::Format_ARGB32);
}

// The diary's weather pictures, by number: 雷雨, 多云见晴, 晴, 晴见多云, 雪, 阴, 雨, 多云.
constexpr const char* kDiaryWeather[] = {"thunder", "suncloud", "sun",  "suncloud",
                                         "snow",    "overcast", "rain", "cloud"};

// A round face, yellow unless told; `features` draws the eyes and the mouth.
Icon Face(std::function<void(QPainter&)> features, QColor skin = kYellow)
{
    // Returns a drawing to be run later, so the features and the skin are captured by value. When
    // the features run, the brush is empty and the pen is a 0.9 outline. Helpers such as Drop and
    // Cheeks set this state again before they return, so that what follows them looks as expected.
    return [features, skin](QPainter& p) {
        Shape(p, skin, kOutline, 0.8);
        p.drawEllipse(QPointF(8, 8), 7, 7);
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(kOutline, 0.9));
        features(p);
    };
}

// Fills the eyes and then empties the brush again, so a mouth drawn next stays a line. The pen is
// left as the caller set it and also outlines the eyes.
void DotEyes(QPainter& p, double dx = 0)
{
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(5.5 + dx, 6.5), 0.9, 0.9);
    p.drawEllipse(QPointF(10.5 + dx, 6.5), 0.9, 0.9);
    p.setBrush(Qt::NoBrush);
}

// Eyes shut in a smile ("^ ^") or shut flat.
void ClosedEyes(QPainter& p, bool smiling)
{
    for (double x : {5.5, 10.5}) {
        if (smiling)
            p.drawArc(QRectF(x - 1.6, 5.6, 3.2, 2.4), 0, 180 * 16);
        else
            p.drawLine(QPointF(x - 1.5, 6.8), QPointF(x + 1.5, 6.8));
    }
}

void Smile(QPainter& p)
{
    // Runs along the bottom of its ellipse, from 200 to 340 degrees, so the corners of the mouth
    // point up.
    p.drawArc(QRectF(4.5, 6, 7, 6), 200 * 16, 140 * 16);
}

void Frown(QPainter& p)
{
    // Runs over the top of its ellipse, from 20 to 160 degrees, so the corners of the mouth point
    // down. Its box lies lower than Smile's because the visible line is at the box's top.
    p.drawArc(QRectF(5, 10.5, 6, 4), 20 * 16, 140 * 16);
}

// The given point lies inside the drop: the tip is 1.8 above it and the round end 1.3 below. The
// second curve mirrors the first. Shape changes the pen and the brush, so the face's own are set
// again at the end.
void Drop(QPainter& p, QPointF at, const QColor& colour)
{
    QPainterPath drop;
    drop.moveTo(at + QPointF(0, -1.8));
    drop.cubicTo(at + QPointF(1.4, 0), at + QPointF(1.2, 1.3), at + QPointF(0, 1.3));
    drop.cubicTo(at + QPointF(-1.2, 1.3), at + QPointF(-1.4, 0), at + QPointF(0, -1.8));
    Shape(p, colour, colour.darker(130), 0.4);
    p.drawPath(drop);
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kOutline, 0.9));
}

// The alpha of 170 lets a third of the skin show through, so the blush suits the face below it.
// The outline is switched off for the two spots and the face's pen set again afterwards, because a
// mouth may follow.
void Cheeks(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 120, 130, 170));
    p.drawEllipse(QPointF(4, 9.5), 1.5, 1);
    p.drawEllipse(QPointF(12, 9.5), 1.5, 1);
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kOutline, 0.9));
}

// Not built on Face, as it has no round head. Three rounded bars are stacked from the widest at
// the bottom to the narrowest, each overlapping the one below by a little, and the eyes go on
// last. The pupils sit 0.2 right of the middle of the eyes.
void Poo(QPainter& p)
{
    const QColor brown(140, 90, 45);
    Shape(p, brown, brown.darker(150), 0.8);
    p.drawRoundedRect(QRectF(2, 10, 12, 4.5), 2.2, 2.2);
    p.drawRoundedRect(QRectF(3.5, 6.5, 9, 4), 2, 2);
    p.drawRoundedRect(QRectF(5, 3.5, 6, 3.5), 1.7, 1.7);
    p.drawLine(QPointF(8, 3.6), QPointF(9.5, 1.5));
    p.setBrush(kWhite);
    p.setPen(Pen(kOutline, 0.5));
    p.drawEllipse(QPointF(6.3, 8.5), 1, 1);
    p.drawEllipse(QPointF(9.7, 8.5), 1, 1);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(6.5, 8.6), 0.45, 0.45);
    p.drawEllipse(QPointF(9.9, 8.6), 0.45, 0.45);
}

// The hand is one closed outline: up the thumb, then down the right side, where each pair of
// curves rounds a finger. Its straight left edge at x = 5 is where the blue cuff ends, so both
// have to move together.
void ThumbUp(QPainter& p)
{
    Shape(p, kYellow, kOutline, 0.8);
    QPainterPath thumb;
    thumb.moveTo(5, 7);
    thumb.lineTo(7.5, 2.2);
    thumb.cubicTo(8.8, 1.6, 9.8, 2.4, 9.4, 3.8);
    thumb.lineTo(8.8, 6.2);
    thumb.lineTo(12.6, 6.2);
    thumb.cubicTo(14, 6.2, 14.2, 8, 13, 8.4);
    thumb.cubicTo(14, 8.8, 13.8, 10.4, 12.6, 10.5);
    thumb.cubicTo(13.4, 11, 13.2, 12.6, 12, 12.6);
    thumb.cubicTo(12.6, 13.2, 12.2, 14.6, 11, 14.6);
    thumb.lineTo(5, 14.6);
    thumb.closeSubpath();
    p.drawPath(thumb);
    Shape(p, kBlue, kBlue.darker(140), 0.8);
    p.drawRect(QRectF(1.5, 6.5, 3.5, 8.5));
}

// The diary's faces, by their number in the face list ("愤怒" is 0, "微笑" 17 ... "称赞" 24).
std::vector<std::pair<int, Icon>> DiaryFaces()
{
    // The number with each entry becomes the file name; the place in the list does not matter.
    // Numbers have to be unique, since a second entry with the same one would overwrite the first
    // picture.
    return {
        {0, Face(
                [](QPainter& p) { // 愤怒
                    DotEyes(p);
                    // The brows fall towards the nose, from 4.2 to 5.5, which makes the look
                    // angry; the mouth is the upper half of an ellipse and so bends down.
                    p.drawLine(QPointF(3.8, 4.2), QPointF(7, 5.5));
                    p.drawLine(QPointF(12.2, 4.2), QPointF(9, 5.5));
                    p.drawArc(QRectF(5, 10, 6, 4), 0, 180 * 16);
                },
                QColor(245, 150, 80))},
        {1, Poo},                  // 便便
        {2, Face([](QPainter& p) { // 得意
             ClosedEyes(p, true);
             p.drawLine(QPointF(3.8, 3.6), QPointF(6.8, 3.2));
             p.drawLine(QPointF(9.2, 3.2), QPointF(12.2, 3.6));
             QPainterPath smirk;
             smirk.moveTo(5.5, 11);
             smirk.cubicTo(7.5, 12, 10, 11.8, 11.5, 9.5);
             p.drawPath(smirk);
         })},
        {3, Face([](QPainter& p) { // 哭泣
             DotEyes(p);
             p.drawArc(QRectF(5, 10.5, 6, 4), 0, 180 * 16);
             Shape(p, kRainBlue, kRainBlue, 0.5);
             // One tear below the left eye only. It comes last because Shape has replaced the
             // face's pen and brush.
             p.drawEllipse(QPointF(5.5, 9.2), 0.7, 1.2);
         })},
        {4, Face(
                [](QPainter& p) { // 坏蛋
                    Shape(p, kRed, kRed.darker(140), 0.5);
                    p.drawPolygon(QPolygonF{QPointF(3, 4), QPointF(2.2, 0.6), QPointF(5.2, 2.3)});
                    p.drawPolygon(QPolygonF{QPointF(13, 4), QPointF(13.8, 0.6), QPointF(10.8, 2.3)});
                    // The horns left a red fill and pen behind. Without setting both back, the
                    // brows and the mouth would be drawn in dark red.
                    p.setBrush(Qt::NoBrush);
                    p.setPen(Pen(kOutline, 0.9));
                    DotEyes(p);
                    p.drawLine(QPointF(4, 4.8), QPointF(7, 5.8));
                    p.drawLine(QPointF(12, 4.8), QPointF(9, 5.8));
                    p.drawArc(QRectF(3.8, 5.5, 8.4, 6.5), 200 * 16, 140 * 16);
                },
                QColor(190, 140, 230))},
        {5, Face([](QPainter& p) { // 羡慕
             // Each eye is layered: white, dark pupil, then a small glint to the upper right. The
             // glint has no outline, so the loop ends with the pen switched off, and the mouth
             // needs a new one after it.
             for (double x : {5.5, 10.5}) {
                 Shape(p, kWhite, kOutline, 0.6);
                 p.drawEllipse(QPointF(x, 6.5), 1.9, 2.1);
                 p.setBrush(kOutline);
                 p.drawEllipse(QPointF(x, 6.8), 1.1, 1.3);
                 p.setBrush(kWhite);
                 p.setPen(Qt::NoPen);
                 p.drawEllipse(QPointF(x + 0.5, 6.1), 0.45, 0.45);
             }
             p.setBrush(Qt::NoBrush);
             p.setPen(Pen(kOutline, 0.9));
             p.drawEllipse(QPointF(8, 11.2), 1.2, 1);
             Drop(p, QPointF(9.6, 13), kRainBlue);
         })},
        {6, Face(
                [](QPainter& p) { // 恐怖
                    for (double x : {5.5, 10.5}) {
                        Shape(p, kWhite, kOutline, 0.6);
                        p.drawEllipse(QPointF(x, 6.3), 1.8, 2.2);
                        // A pupil much smaller than the white around it, and in its exact middle,
                        // makes the stare.
                        p.setBrush(kOutline);
                        p.drawEllipse(QPointF(x, 6.3), 0.5, 0.5);
                    }
                    Shape(p, QColor(80, 40, 40), kOutline, 0.7);
                    p.drawEllipse(QPointF(8, 11.5), 1.6, 2.2);
                    p.setBrush(Qt::NoBrush);
                    // The pale blue lines down the forehead are drawn last, with their own thin
                    // pen.
                    p.setPen(Pen(QColor(60, 80, 160), 0.7));
                    for (double x : {4.0, 6.0, 8.0, 10.0, 12.0})
                        p.drawLine(QPointF(x, 1.8), QPointF(x, 3.6));
                },
                QColor(190, 215, 240))},
        {7, Face([](QPainter& p) { // 呲牙
             DotEyes(p);
             Shape(p, kWhite, kOutline, 0.8);
             p.drawRect(QRectF(4.5, 9.5, 7, 2.5));
             // Halfway down the box from 9.5 to 12, so it parts the upper teeth from the lower.
             p.drawLine(QPointF(4.5, 10.75), QPointF(11.5, 10.75));
         })},
        {8,
         [](QPainter& p) { // 杀无赦
             // Builds a face and draws it at once by calling the result with the painter. The
             // knife is then painted over the finished face, free of the state that Face prepares
             // for its features.
             Face(
                 [](QPainter& face) {
                     DotEyes(face);
                     face.setPen(Pen(kOutline, 1.2));
                     face.drawLine(QPointF(3.5, 4), QPointF(7, 5.8));
                     face.drawLine(QPointF(12.5, 4), QPointF(9, 5.8));
                     face.drawLine(QPointF(5.5, 11.5), QPointF(10.5, 11.5));
                 },
                 QColor(235, 90, 70))(p);
             // A kitchen knife across the lower right.
             Shape(p, kLightGrey, kOutline, 0.6);
             p.drawPolygon(
                 QPolygonF{QPointF(9, 15.5), QPointF(14.5, 10), QPointF(15.6, 11.2), QPointF(11, 15.8)});
             Shape(p, QColor(120, 70, 30), kOutline, 0.5);
             // Shares the edge from (14.5, 10) to (15.6, 11.2) with the blade, so the two join
             // without a gap.
             p.drawPolygon(
                 QPolygonF{QPointF(14.5, 10), QPointF(15.8, 8.6), QPointF(16, 9.9), QPointF(15.6, 11.2)});
         }},
        {9, [](QPainter& p) { Heart(p, kRed); }}, // 爱
        {10,
         [](QPainter& p) { // 猪头
             const QColor pink(250, 170, 190);
             Shape(p, pink, kOutline, 0.8);
             // The ears come before the head, which covers their lower corners. Face is not used
             // because the head is an ellipse, wider than high, with the ears behind it.
             p.drawPolygon(QPolygonF{QPointF(2, 5), QPointF(2.5, 0.8), QPointF(6, 2.4)});
             p.drawPolygon(QPolygonF{QPointF(14, 5), QPointF(13.5, 0.8), QPointF(10, 2.4)});
             p.drawEllipse(QPointF(8, 8.5), 7, 6.5);
             DotEyes(p);
             Shape(p, QColor(240, 130, 160), kOutline, 0.7);
             p.drawEllipse(QPointF(8, 10.6), 2.8, 2);
             p.setBrush(kOutline);
             p.drawEllipse(QPointF(7, 10.6), 0.5, 0.7);
             p.drawEllipse(QPointF(9, 10.6), 0.5, 0.7);
         }},
        {11, Face(
                 [](QPainter& p) { // 呕吐
                     ClosedEyes(p, false);
                     // Starts at the place of the mouth and widens downwards to 15.5, past the rim
                     // of the face at 15, so it covers part of the outline.
                     Shape(p, QColor(120, 190, 60), QColor(70, 130, 40), 0.6);
                     QPainterPath stream;
                     stream.moveTo(6, 10);
                     stream.lineTo(10, 10);
                     stream.lineTo(11.5, 15.5);
                     stream.lineTo(4.5, 15.5);
                     stream.closeSubpath();
                     p.drawPath(stream);
                 },
                 QColor(200, 225, 130))},
        {12, Face([](QPainter& p) { // 怀疑
             DotEyes(p);
             // One brow is arched, from 30 to 150 degrees, and the other flat; with the slanting
             // mouth this gives the doubting look.
             p.drawArc(QRectF(8.5, 3, 4, 2.5), 30 * 16, 120 * 16);
             p.drawLine(QPointF(3.8, 4.6), QPointF(6.8, 4.6));
             p.drawLine(QPointF(5.5, 11.2), QPointF(10, 10.4));
             QPainterPath question;
             question.moveTo(12.2, 1.8);
             question.cubicTo(12.4, 0.2, 15.4, 0.2, 15.3, 1.9);
             question.cubicTo(15.2, 3, 13.8, 3, 13.8, 4.4);
             p.setPen(Pen(kBlue, 1));
             p.drawPath(question);
             // The dot of the question mark: a point drawn with the round pen of width 1, below
             // the end of the curve.
             p.drawPoint(QPointF(13.8, 5.8));
         })},
        {13, Face([](QPainter& p) { // 惊讶
             DotEyes(p);
             // Stays an open ring because DotEyes empties the brush before it returns.
             p.drawEllipse(QPointF(8, 11), 1.5, 1.8);
         })},
        {14, Face(
                 [](QPainter& p) { // 衰
                     p.drawLine(QPointF(4, 6), QPointF(7, 7));
                     p.drawLine(QPointF(12, 6), QPointF(9, 7));
                     Frown(p);
                     p.setPen(Pen(QColor(90, 90, 110), 0.7));
                     for (double x : {5.0, 7.0, 9.0, 11.0})
                         p.drawLine(QPointF(x, 1.8), QPointF(x, 4));
                 },
                 QColor(205, 200, 170))},
        {15, Face([](QPainter& p) { // 害羞
             ClosedEyes(p, true);
             // Called before the mouth: it ends by setting the face's pen again, which the mouth
             // then uses.
             Cheeks(p);
             p.drawArc(QRectF(6.5, 9.5, 3, 2), 200 * 16, 140 * 16);
         })},
        {16,
         [](QPainter& p) { // 困乏
             Face([](QPainter& face) {
                 ClosedEyes(face, false);
                 face.drawEllipse(QPointF(8, 11.3), 1, 1.2);
             })(p);
             p.setPen(Pen(kBlue, 0.8));
             // Four points joined by three strokes form a Z at the upper right. It is drawn after
             // the face, in its own blue pen, and partly over the rim.
             p.drawPolyline(
                 QPolygonF{QPointF(11.5, 0.8), QPointF(14, 0.8), QPointF(11.5, 3.3), QPointF(14, 3.3)});
         }},
        {17, Face([](QPainter& p) { // 微笑
             DotEyes(p);
             Smile(p);
         })},
        {18,
         [](QPainter& p) { // 抽烟
             Face([](QPainter& face) {
                 DotEyes(face);
                 face.drawLine(QPointF(5.5, 11), QPointF(9, 11));
             })(p);
             Shape(p, kWhite, kOutline, 0.5);
             // Begins at x = 9, exactly where the line of the mouth ends, and the glowing tip
             // follows at 14. These three have to move together.
             p.drawRect(QRectF(9, 10.3, 5, 1.4));
             Shape(p, kOrange, kOrange, 0.3);
             p.drawRect(QRectF(14, 10.3, 1, 1.4));
             // The glowing tip left an orange fill; drawPath would fill the open smoke curve with
             // it.
             p.setBrush(Qt::NoBrush);
             p.setPen(Pen(kGrey, 0.7));
             QPainterPath smoke;
             smoke.moveTo(14.6, 9.8);
             smoke.cubicTo(13.4, 8.4, 15.6, 7.4, 14.4, 5.6);
             p.drawPath(smoke);
         }},
        {19, Face([](QPainter& p) { // 乏味
             for (double x : {5.5, 10.5}) {
                 p.drawLine(QPointF(x - 1.6, 6), QPointF(x + 1.6, 6));
                 p.setBrush(kOutline);
                 // The lower half of a small circle, closed by a straight line just below the lid,
                 // makes a half shut eye. The brush is emptied in each turn so that the mouth
                 // after the loop starts from the usual state.
                 p.drawChord(QRectF(x - 1.2, 5.2, 2.4, 2.4), 180 * 16, 180 * 16);
                 p.setBrush(Qt::NoBrush);
             }
             p.drawLine(QPointF(5.5, 11), QPointF(10.5, 11));
         })},
        {20, Face([](QPainter& p) { // 汗颜
             DotEyes(p);
             p.drawArc(QRectF(5.2, 8.5, 5.6, 3.5), 200 * 16, 140 * 16);
             Drop(p, QPointF(12.6, 3.6), kRainBlue);
         })},
        {21, Face([](QPainter& p) { // 难过
             DotEyes(p);
             Frown(p);
         })},
        {22, Face([](QPainter& p) { // 瘪嘴
             DotEyes(p);
             // Five points alternate between 11.6 and 10.6 and give a wavering mouth; a polyline
             // is not closed, so no line joins its ends.
             p.drawPolyline(QPolygonF{QPointF(5.5, 11.6), QPointF(6.8, 10.6), QPointF(8, 11.6),
                                      QPointF(9.2, 10.6), QPointF(10.5, 11.6)});
         })},
        {23, Face([](QPainter& p) { // 鄙视
             for (double x : {5.5, 10.5}) {
                 p.drawLine(QPointF(x - 1.6, 6), QPointF(x + 1.6, 6));
                 p.setBrush(kOutline);
                 // Both pupils sit one unit right of the middle of the eye and hang under the flat
                 // lid, which turns the look sideways.
                 p.drawEllipse(QPointF(x + 1, 6.8), 0.7, 0.7);
                 p.setBrush(Qt::NoBrush);
             }
             p.drawLine(QPointF(5.5, 11.5), QPointF(10.5, 10.3));
         })},
        {24, ThumbUp}, // 称赞
    };
}

// Draws at the 32 pixel size and writes a PNG. A failure is reported here with the path, so the
// caller only has to stop.
bool SavePicture(const Icon& icon, const QString& path)
{
    if (DrawIcon(icon, kWeatherIconSize).convertToFormat(QImage::Format_ARGB32).save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is created, since Qt picks its platform plugin
    // then. With this one the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Checked after the application is created, because QGuiApplication removes the options it
    // knows from argc and argv; what is left should be the program name and the folder. Wrong
    // usage ends with 2, a failed write with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-icons <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const struct {
        const char* file;
        std::vector<Icon> icons;
        int size;
    } strips[] = {{"TB_RLsts.png", ReminderListIcons(), kSize},
                  {"TB_Types.png", GroupIcons(), kSize},
                  {"TB_Actions.png", ActionIcons(), kSize},
                  {"TB_Holidays.png", HolidayIcons(), kSize},
                  {"TBs.png", ToolBarIcons(), kSize},
                  {"TBs24.png", ToolBarIcons(), 24},
                  {"TB_Preference24.png", PreferenceIcons(), 24}};
    // The strips go straight into the given folder, which has to exist already: only the
    // subfolders further down are created. The first failure ends the run and leaves the strips
    // written so far.
    for (const auto& strip : strips) {
        const QString path = folder + "/" + strip.file;
        if (!DrawStrip(strip.icons, strip.size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString weatherFolder = folder + "/WeatherIcons/today";
    // Creates the parent WeatherIcons as well, and the diary's weather pictures are later saved
    // there, so this has to run before them. A folder that exists already is no error.
    QDir().mkpath(weatherFolder);
    for (const NamedIcon& icon : WeatherIcons()) {
        const QString path = weatherFolder + "/" + icon.name + ".png";
        if (!DrawIcon(icon.draw, kWeatherIconSize).convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const std::vector<NamedIcon> weather = WeatherIcons();
    for (std::size_t i = 0; i < std::size(kDiaryWeather); ++i) {
        for (const NamedIcon& icon : weather) {
            // Compares the text, not the pointers, and saves only on a match, since the right side
            // of && is skipped otherwise. The file takes the number from kDiaryWeather: suncloud
            // stands there at 1 and 3, so the same picture is written as 1.png and 3.png.
            if (std::string_view(icon.name) == kDiaryWeather[i] &&
                !SavePicture(icon.draw, folder + "/WeatherIcons/" + QString::number(i) + ".png"))
                return 1;
        }
    }
    QDir().mkpath(folder + "/Face");
    for (const auto& [number, face] : DiaryFaces()) {
        if (!SavePicture(face, folder + "/Face/" + QString::number(number) + ".png"))
            return 1;
    }
    return 0;
}
