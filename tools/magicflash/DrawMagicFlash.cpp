// Draws the magic emoticon pop-up's shipped animation "休息一会01": a sleepy cup of tea with rising steam and
// drifting Z marks, as a looping GIF with its description file, into a folder (normally
// assets/Res/Action_Win_MagicFlash). Reads the GIF back and compares every frame before it reports success.
#include "GifWriter.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 260;
constexpr int kFrames = 24;
constexpr int kDelayCentiseconds = 8;
constexpr char kName[] = "休息一会01";

constexpr double kCupLeft = 100;
constexpr double kCupRight = 210;
constexpr double kCupTop = 150;
constexpr double kCupBottom = 232;

void Saucer(QPainter& p)
{
    p.setPen(QPen(QColor(120, 120, 140), 2));
    p.setBrush(QColor(235, 235, 245));
    p.drawEllipse(QRectF(70, 220, 170, 30));
    p.setBrush(QColor(210, 210, 225));
    p.drawEllipse(QRectF(115, 226, 80, 14));
}

void Cup(QPainter& p)
{
    QPainterPath body;
    body.moveTo(kCupLeft, kCupTop);
    body.lineTo(kCupRight, kCupTop);
    body.cubicTo(kCupRight, kCupBottom - 20, kCupRight - 15, kCupBottom, kCupRight - 35, kCupBottom);
    body.lineTo(kCupLeft + 35, kCupBottom);
    body.cubicTo(kCupLeft + 15, kCupBottom, kCupLeft, kCupBottom - 20, kCupLeft, kCupTop);
    p.setPen(QPen(QColor(120, 120, 140), 2));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(body);
    // The handle.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 120, 140), 9));
    p.drawArc(QRectF(kCupRight - 12, kCupTop + 12, 38, 38), -80 * 16, 190 * 16);
    p.setPen(QPen(QColor(255, 255, 255), 5));
    p.drawArc(QRectF(kCupRight - 12, kCupTop + 12, 38, 38), -80 * 16, 190 * 16);
    // A band and the tea.
    p.setPen(QPen(QColor(200, 60, 60), 5));
    p.drawLine(QPointF(kCupLeft + 2, kCupTop + 12), QPointF(kCupRight - 2, kCupTop + 12));
    p.setPen(QPen(QColor(120, 120, 140), 2));
    p.setBrush(QColor(150, 100, 40));
    p.drawEllipse(QRectF(kCupLeft, kCupTop - 8, kCupRight - kCupLeft, 16));
}

// Closed eyes and a small smile; the cheeks glow a little stronger in the middle of the loop.
void SleepyFace(QPainter& p, double phase)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 60, 80), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(126, 176, 20, 12), 200 * 16, 140 * 16);
    p.drawArc(QRectF(164, 176, 20, 12), 200 * 16, 140 * 16);
    p.drawArc(QRectF(145, 192, 20, 12), 200 * 16, 140 * 16);
    const int blush = 190 + static_cast<int>(40 * std::sin(phase * 2 * std::numbers::pi));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, blush, blush));
    p.drawEllipse(QRectF(116, 192, 14, 8));
    p.drawEllipse(QRectF(180, 192, 14, 8));
}

// A wavy wisp from the tea upwards, thinner towards its top.
void Steam(QPainter& p, double baseX, double phase)
{
    constexpr int kSteps = 24;
    constexpr double kRise = 110;
    QPointF last;
    for (int i = 0; i <= kSteps; ++i) {
        const double y = kCupTop - 10 - kRise * i / kSteps;
        const double x = baseX + 9 * std::sin(2 * std::numbers::pi * ((kCupTop - y) / 55.0 - phase));
        const QPointF point(x, y);
        if (i > 0) {
            const double width = 7.0 * (1.0 - static_cast<double>(i) / kSteps) + 1.5;
            p.setPen(QPen(QColor(200, 205, 220), width, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(last, point);
        }
        last = point;
    }
}

// A "Z" drawn with three strokes, rising to the upper right and growing as it goes.
void SleepMark(QPainter& p, double progress)
{
    const double size = 10 + 16 * progress;
    const QPointF origin(212 + 70 * progress, 130 - 110 * progress);
    p.setPen(QPen(QColor(60, 110, 200), 2.5 + 2 * progress, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF corners[] = {origin, origin + QPointF(size, 0), origin + QPointF(0, size),
                               origin + QPointF(size, size)};
    p.drawPolyline(corners, 4);
}

QImage Frame(int index)
{
    const double phase = static_cast<double>(index) / kFrames;
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    Saucer(p);
    Cup(p);
    SleepyFace(p, phase);
    for (int wisp = 0; wisp < 3; ++wisp)
        Steam(p, 130 + wisp * 25, phase + wisp / 3.0);
    for (int mark = 0; mark < 3; ++mark)
        SleepMark(p, std::fmod(phase + mark / 3.0, 1.0));
    return frame;
}

// True when the reader gives back every frame in the colours it was written with.
bool ReadsBack(const QString& file, const std::vector<QImage>& frames)
{
    QImageReader reader(file);
    if (reader.imageCount() != static_cast<int>(frames.size()))
        return false;
    for (const QImage& drawn : frames) {
        const QImage expected = magicflash::ToGifColours(drawn).convertToFormat(QImage::Format_ARGB32);
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (read.size() != expected.size())
            return false;
        for (int y = 0; y < read.height(); ++y) {
            for (int x = 0; x < read.width(); ++x) {
                const QRgb want = expected.pixel(x, y);
                const QRgb got = read.pixel(x, y);
                if (qAlpha(want) != qAlpha(got) || (qAlpha(want) != 0 && want != got))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-magic-flash <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create the folder\n");
        return 1;
    }
    std::vector<QImage> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.push_back(Frame(i));
    const QString gifPath = folder.filePath(QString::fromUtf8(kName) + QStringLiteral(".gif"));
    QFile gif(gifPath);
    if (!gif.open(QIODevice::WriteOnly) ||
        gif.write(magicflash::EncodeAnimatedGif(frames, kDelayCentiseconds)) < 0) {
        std::fprintf(stderr, "cannot write the animation\n");
        return 1;
    }
    gif.close();
    // The description the settings dialog reads when the picture is chosen: the window fits the picture.
    QFile setup(folder.filePath(QString::fromUtf8(kName) + QStringLiteral(".ini")));
    if (!setup.open(QIODevice::WriteOnly) ||
        setup.write(QStringLiteral("[setup]\r\nWidth=%1\r\nHeight=%2\r\nDelayTimes=15\r\n")
                        .arg(kWidth)
                        .arg(kHeight)
                        .toLatin1()) < 0) {
        std::fprintf(stderr, "cannot write the description\n");
        return 1;
    }
    if (!ReadsBack(gifPath, frames)) {
        std::fprintf(stderr, "the animation does not read back as drawn\n");
        return 1;
    }
    return 0;
}
