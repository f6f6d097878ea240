// Drawing the number clock's LED digits and its bone skin.
#include "ui/numberclock/NumberClockArt.h"

#include "ui/numberclock/NumberClockLayout.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <string>

namespace almanest {
namespace {

constexpr int kScale = 4; // drawn four times larger, then scaled down smoothly

// Segments a (top), b (upper right), c (lower right), d (bottom), e (lower left), f (upper left), g (middle).
constexpr std::array<const char*, 10> kDigitSegments = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

// A segment as a long hexagon between two points of the same row or column, `t` thick.
QPolygonF Segment(QPointF from, QPointF to, double t)
{
    const double h = t / 2;
    const double gap = 1.5;
    if (from.y() == to.y()) {
        const double x0 = from.x() + gap;
        const double x1 = to.x() - gap;
        const double y = from.y();
        return QPolygonF(
            {{x0, y}, {x0 + h, y - h}, {x1 - h, y - h}, {x1, y}, {x1 - h, y + h}, {x0 + h, y + h}});
    }
    const double y0 = from.y() + gap;
    const double y1 = to.y() - gap;
    const double x = from.x();
    return QPolygonF({{x, y0}, {x + h, y0 + h}, {x + h, y1 - h}, {x, y1}, {x - h, y1 - h}, {x - h, y0 + h}});
}

QPolygonF SegmentShape(char segment)
{
    constexpr double l = 12, r = 48, top = 10, mid = 50, bottom = 90, t = 9;
    switch (segment) {
    case 'a':
        return Segment({l, top}, {r, top}, t);
    case 'b':
        return Segment({r, top}, {r, mid}, t);
    case 'c':
        return Segment({r, mid}, {r, bottom}, t);
    case 'd':
        return Segment({l, bottom}, {r, bottom}, t);
    case 'e':
        return Segment({l, mid}, {l, bottom}, t);
    case 'f':
        return Segment({l, top}, {l, mid}, t);
    default:
        return Segment({l, mid}, {r, mid}, t);
    }
}

void DrawDigit(QPainter& p, int digit, const LedColours& colours)
{
    const std::string lit = kDigitSegments.at(static_cast<std::size_t>(digit));
    for (char segment : std::string("abcdefg")) {
        p.setBrush(lit.find(segment) != std::string::npos ? colours.lit : colours.unlit);
        p.drawPolygon(SegmentShape(segment));
    }
}

void DrawColon(QPainter& p, const LedColours& colours)
{
    p.setBrush(colours.lit);
    const double x = numberclock::kColonWidth * kScale / 2.0;
    p.drawEllipse(QPointF(x, 33), 5.5, 5.5);
    p.drawEllipse(QPointF(x, 69), 5.5, 5.5);
}

QPainterPath FishSkeleton()
{
    QPainterPath path;
    // The spine, from the tail to the head.
    path.moveTo(18, 32);
    path.lineTo(92, 32);
    // Ribs above and below the spine.
    for (int x = 32; x <= 80; x += 8) {
        const double reach = 12 - std::abs(x - 56) / 6.0;
        path.moveTo(x, 32);
        path.lineTo(x - 5, 32 - reach);
        path.moveTo(x, 32);
        path.lineTo(x - 5, 32 + reach);
    }
    // The tail fin.
    path.moveTo(18, 32);
    path.lineTo(10, 22);
    path.moveTo(18, 32);
    path.lineTo(10, 42);
    return path;
}

} // namespace

LedColours OrangeLedColours()
{
    return {QColor(255, 150, 20), QColor(60, 34, 8), QColor(0, 0, 0)};
}

QImage DrawLedDigitStrip(const LedColours& colours)
{
    using namespace numberclock;
    QImage big(kCellWidth * kStripCells * kScale, kCellHeight * kScale, QImage::Format_RGB32);
    big.fill(colours.background);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int cell = 0; cell < kStripCells; ++cell) {
        p.save();
        p.translate(cell * kCellWidth * kScale, 0);
        if (cell == kColonCell) {
            DrawColon(p, colours);
        } else {
            DrawDigit(p, cell, colours);
        }
        p.restore();
    }
    p.end();
    return big.scaled(kCellWidth * kStripCells, kCellHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QColor NumberClockKeyColour()
{
    return QColor(255, 0, 255);
}

QImage DrawFishboneSkin()
{
    QImage skin(122, 99, QImage::Format_RGB32);
    skin.fill(NumberClockKeyColour());
    QPainter p(&skin);
    // No smoothing at the rim: a blended edge would leave a fringe of neither plate nor key colour.
    p.setPen(QPen(QColor(120, 104, 80), 2));
    QLinearGradient bone(0, 0, 0, 99);
    bone.setColorAt(0, QColor(246, 238, 218));
    bone.setColorAt(1, QColor(214, 198, 164));
    p.setBrush(bone);
    p.drawRoundedRect(QRectF(1, 1, 120, 97), 14, 14);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(110, 92, 70), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(FishSkeleton());
    // The head.
    p.setBrush(QColor(236, 226, 202));
    p.drawEllipse(QPointF(100, 32), 10, 9);
    p.setBrush(QColor(110, 92, 70));
    p.drawEllipse(QPointF(103, 29), 1.8, 1.8);
    // A dark frame around the digit row.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(90, 74, 56), 1));
    p.setBrush(QColor(20, 16, 12));
    p.drawRect(kFishboneDigitsLeft - 2, kFishboneDigitsTop - 2, numberclock::kRowWidth + 3,
               numberclock::kCellHeight + 3);
    p.end();
    return skin;
}

} // namespace almanest
