// Draws the number clock's shipped skins (Skin/*.bmp with their [Clock] descriptions) and digit strips
// (Number/*.bmp) into a folder, normally assets/NumberClock.
#include "ui/numberclock/NumberClockArt.h"
#include "ui/numberclock/NumberClockLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cstdio>

namespace {

using almanest::LedColours;
namespace nc = almanest::numberclock;

struct SkinLayout {
    int left;
    int top;
    // 0 goes with the fishbone skin, 1 with the green-keyed Lumenkai plate and 2 with the opaque
    // graphite bar.
    int transparent;
    int transPosX = 0;
    int transPosY = 0;
};

// The dark well behind the digit row.
void DigitWell(QPainter& p, int left, int top, const QColor& rim)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(rim, 1));
    p.setBrush(QColor(8, 8, 10));
    // An unsmoothed 1-pixel outline covers one pixel more than the size given, so the box spans
    // kRowWidth + 4 pixels: rim, one dark pixel, the digits, one dark pixel, rim.
    p.drawRect(left - 2, top - 2, nc::kRowWidth + 3, nc::kCellHeight + 3);
    p.restore();
}

// A dark blue glass plate with a row of lamps, on a green key colour that the description names by pixel.
QImage LumenkaiSkin(const SkinLayout& layout)
{
    QImage skin(150, 72, QImage::Format_RGB32);
    skin.fill(QColor(0, 255, 0));
    QPainter p(&skin);
    QLinearGradient glass(0, 0, 0, 72);
    glass.setColorAt(0, QColor(46, 72, 120));
    glass.setColorAt(0.5, QColor(22, 36, 70));
    glass.setColorAt(1, QColor(12, 20, 44));
    p.setPen(QPen(QColor(140, 170, 220), 2));
    p.setBrush(glass);
    // Drawn before smoothing is switched on, because blended edge pixels would no longer be pure
    // key green. The rounded corner leaves pixel (0, 0) green, the one the description names.
    p.drawRoundedRect(QRectF(1, 1, 148, 70), 10, 10);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 9; ++i) {
        // Centres run from 27 to 123, which puts the middle lamp at 75, half the plate's width.
        const QPointF centre(27 + i * 12, 16);
        QRadialGradient lamp(centre, 5);
        lamp.setColorAt(0, QColor(255, 240, 180));
        lamp.setColorAt(1, QColor(230, 150, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(lamp);
        p.drawEllipse(centre, 3.6, 3.6);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    DigitWell(p, layout.left, layout.top, QColor(140, 170, 220));
    // The painter must let go of the picture before it is returned.
    p.end();
    return skin;
}

// A plain graphite bar with a light bevel, fully opaque.
QImage GraphiteSkin(const SkinLayout& layout)
{
    QImage skin(130, 45, QImage::Format_RGB32);
    QPainter p(&skin);
    QLinearGradient metal(0, 0, 0, 45);
    metal.setColorAt(0, QColor(96, 98, 104));
    metal.setColorAt(1, QColor(44, 46, 50));
    // A new QImage has undefined pixels, so this fill has to cover the whole picture first.
    p.fillRect(skin.rect(), metal);
    p.setPen(QColor(150, 152, 158));
    p.drawLine(0, 0, 129, 0);
    p.drawLine(0, 0, 0, 44);
    // Dark after light, so the shared corners (129, 0) and (0, 44) end up dark.
    p.setPen(QColor(24, 24, 26));
    p.drawLine(0, 44, 129, 44);
    p.drawLine(129, 0, 129, 44);
    DigitWell(p, layout.left, layout.top, QColor(24, 24, 26));
    p.end();
    return skin;
}

bool WriteDescription(const QString& file, const SkinLayout& layout)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // Each arg fills the lowest marker left, so the calls must keep the order of the keys.
    const QString text = QStringLiteral("[Clock]\r\nLeft=%1\r\nTop=%2\r\nTransparent=%3\r\nTransPos_X=%4\r\n"
                                        "TransPos_Y=%5\r\n")
                             .arg(layout.left)
                             .arg(layout.top)
                             .arg(layout.transparent)
                             .arg(layout.transPosX)
                             .arg(layout.transPosY);
    return out.write(text.toLatin1()) > 0;
}

bool WriteSkin(const QDir& folder, const QString& name, const QImage& picture, const SkinLayout& layout)
{
    // No description is written when the picture cannot be saved.
    return picture.save(folder.filePath(name + ".bmp"), "BMP") &&
           WriteDescription(folder.filePath(name + ".ini"), layout);
}

bool WriteStrip(const QDir& folder, const QString& name, const LedColours& colours)
{
    return almanest::DrawLedDigitStrip(colours).save(folder.filePath(name + ".bmp"), "BMP");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // no text is drawn, so no display is needed
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-number-clock <folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath("Skin") || !root.mkpath("Number")) {
        std::fprintf(stderr, "cannot create the folders in %s\n", argv[1]);
        return 1;
    }
    const QDir skins(root.filePath("Skin"));
    const QDir numbers(root.filePath("Number"));

    const SkinLayout fishbone{almanest::kFishboneDigitsLeft, almanest::kFishboneDigitsTop, 0};
    const SkinLayout lumenkai{20, 32, 1, 0, 0};
    const SkinLayout graphite{10, 10, 2};
    bool ok = WriteSkin(skins, QStringLiteral("鱼骨头"), almanest::DrawFishboneSkin(), fishbone);
    // The call stands left of ok, so an earlier failure does not skip it.
    ok = WriteSkin(skins, QStringLiteral("Lumenkai"), LumenkaiSkin(lumenkai), lumenkai) && ok;
    ok = WriteSkin(skins, QStringLiteral("石墨"), GraphiteSkin(graphite), graphite) && ok;

    ok = WriteStrip(numbers, QStringLiteral("桔黄"), almanest::OrangeLedColours()) && ok;
    ok = WriteStrip(numbers, QStringLiteral("翠绿"), {QColor(70, 235, 100), QColor(14, 48, 20), Qt::black}) &&
         ok;
    ok =
        WriteStrip(numbers, QStringLiteral("冰蓝"), {QColor(130, 205, 255), QColor(16, 38, 56), Qt::black}) &&
        ok;
    if (!ok) {
        std::fprintf(stderr, "could not write every picture\n");
        return 1;
    }
    return 0;
}
