// Loading an image list from a PNG strip and putting its pictures on buttons.
#include "ui/widgets/ImageList.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace almanest {

namespace {

void MakeMaskColorTransparent(QImage& image, const QColor& maskColor)
{
    // QColor::rgb() gives alpha 255 whatever the colour's own alpha, so the comparison below
    // matches only fully opaque pixels.
    const QRgb mask = maskColor.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == mask) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
}

} // namespace

void LoadPngToImageList(const QString& fileName, ImageList& list, const QColor& maskColor)
{
    if (!QFileInfo::exists(fileName)) {
        return;
    }
    list.Clear();
    QImageReader reader(fileName, "png");
    QImage strip = reader.read();
    if (strip.isNull()) {
        throw ImageLoadError(QStringLiteral("%1: %2").arg(fileName, reader.errorString()).toStdString());
    }
    // Must precede the masking, which reads each pixel as a 32-bit QRgb and needs an alpha channel
    // to clear.
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    MakeMaskColorTransparent(strip, maskColor);
    // Only whole pictures are cut: a strip 70 wide with list width 16 gives four, at x = 0, 16, 32
    // and 48, and drops the last 6 columns. A width of 0 would never advance x, hence the first
    // test.
    for (int x = 0; list.width() > 0 && x + list.width() <= strip.width(); x += list.width()) {
        list.Add(QPixmap::fromImage(strip.copy(x, 0, list.width(), list.height())));
    }
}

void SetBitBtnGlyph(QAbstractButton* button, const ImageList& list, int index)
{
    if (button == nullptr || !list.Contains(index)) {
        return;
    }
    button->setIcon(list.Icon(index));
    // Without this the button keeps its previous icon size and would shrink larger pictures to it.
    button->setIconSize(QSize(list.width(), list.height()));
}

} // namespace almanest
