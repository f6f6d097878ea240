// Composing the number clock's face.
#include "ui/numberclock/NumberClockFace.h"

#include "ui/numberclock/NumberClockArt.h"
#include "ui/numberclock/NumberClockLayout.h"

#include <QPainter>

namespace almanest {
namespace {

// Composes the clock picture from a skin image and a strip of digit cells. A face keeps its skin,
// strip, row origin and transparency rule between calls, and Render works on a copy of the skin,
// so it can run again for each new time. The loaders test the picture before they change any
// state. The preview function goes from two files straight to an image without a face, but shares
// the helpers that draw the digits and clear the key colour.
QImage ReadPicture(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return {};
    }
    return QImage(QString::fromStdString(file.string()));
}

// Every pixel of that colour becomes fully transparent.
void MakeSeeThrough(QImage& image, const QColor& colour)
{
    // An invalid colour means there is no key; its rgb() would read as opaque black and wipe out
    // the black pixels.
    if (!colour.isValid()) {
        return;
    }
    const QRgb key = colour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs 32-bit pixels, so callers convert the image to ARGB32 first.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The key's alpha is always 255, so the pixel's alpha is forced to 255 for the
            // comparison: 0x80ff00ff matches a key of 0xffff00ff.
            if ((line[x] | 0xff000000u) == key) {
                line[x] = 0;
            }
        }
    }
}

QColor PixelColour(const QImage& image, QPoint at)
{
    return image.rect().contains(at) ? image.pixelColor(at) : QColor();
}

QColor BottomLeftColour(const QImage& image)
{
    return PixelColour(image, QPoint(0, image.height() - 1));
}

// The eight places of the row at `origin`, each cell copied from the strip; a later place covers the
// columns of a colon it overlaps.
void DrawDigitRow(QPainter& p, const QImage& strip, QPoint origin, TDateTime time)
{
    using namespace numberclock;
    const auto cells = NumberClockCells(time);
    for (int place = 0; place < kPlaces; ++place) {
        const int cell = cells[static_cast<std::size_t>(place)];
        // A colon at x 30 copies 10 columns and so ends at 40, where the next digit begins.
        const int width = cell == kColonCell ? kColonWidth : kCellWidth;
        const QRect source(cell * kCellWidth, 0, width, kCellHeight);
        p.drawImage(QPoint(NumberClockPlaceX(origin.x(), place), origin.y()), strip, source);
    }
}

} // namespace

NumberClockFace::NumberClockFace()
    : skin_(DrawFishboneSkin()), strip_(DrawLedDigitStrip(OrangeLedColours())),
      digitRow_(kFishboneDigitsLeft, kFishboneDigitsTop)
{
}

bool NumberClockFace::LoadSkinFile(const std::filesystem::path& file)
{
    const QImage skin = ReadPicture(file);
    if (skin.isNull()) {
        return false;
    }
    SetSkin(skin, ReadSkinDescriptionOf(file));
    return true;
}

bool NumberClockFace::LoadDigitStripFile(const std::filesystem::path& file)
{
    const QImage strip = ReadPicture(file);
    // A picture that could not be read has size 0 x 0 and fails this test too.
    if (strip.width() < numberclock::kCellWidth || strip.height() < numberclock::kCellHeight) {
        return false;
    }
    strip_ = strip;
    return true;
}

void NumberClockFace::SetSkin(const QImage& skin, const NumberClockSkinDescription& description)
{
    skin_ = skin;
    digitRow_ = QPoint(description.Left, description.Top);
    // An empty value, as from Transparent=5, leaves the previous skin's rule in force.
    if (description.Transparent) {
        transparency_ = *description.Transparent;
    }
    keyPixel_ = QPoint(description.TransPosX, description.TransPosY);
}

QColor NumberClockFace::SeeThroughColour() const
{
    switch (transparency_) {
    case SkinTransparency::OwnColour:
        return BottomLeftColour(skin_);
    case SkinTransparency::KeyPixel:
        return PixelColour(skin_, keyPixel_);
    case SkinTransparency::None:
        break;
    }
    return {};
}

QImage NumberClockFace::Render(TDateTime time) const
{
    QImage face = skin_.convertToFormat(QImage::Format_ARGB32);
    // The skin's own colour is see-through only in the skin; a key pixel's colour everywhere.
    if (transparency_ == SkinTransparency::OwnColour) {
        MakeSeeThrough(face, SeeThroughColour());
    }
    QPainter p(&face);
    // Source mode replaces pixels together with their alpha instead of blending, so the row also
    // covers places the keying has just cleared.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(digitRow_, QSize(numberclock::kRowWidth, numberclock::kCellHeight)), Qt::black);
    DrawDigitRow(p, strip_, digitRow_, time);
    p.end();
    // Keying after the digits are drawn also clears digit and row background pixels of the key
    // colour; the key itself is read from the untouched skin.
    if (transparency_ == SkinTransparency::KeyPixel) {
        MakeSeeThrough(face, SeeThroughColour());
    }
    return face;
}

bool DrawNumberClockPreview(const std::filesystem::path& skinFile, const std::filesystem::path& digitFile,
                            TDateTime time, QImage& target)
{
    const QImage skin = ReadPicture(skinFile);
    const QImage strip = ReadPicture(digitFile);
    if (skin.isNull() || strip.isNull()) {
        return false;
    }
    const NumberClockSkinDescription description = ReadSkinDescriptionOf(skinFile);
    QImage preview = skin.convertToFormat(QImage::Format_ARGB32);
    QPainter p(&preview);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    DrawDigitRow(p, strip, QPoint(description.Left, description.Top), time);
    p.end();
    // Any value but 1, an empty one included, takes the corner pixel, which is read here after the
    // digits are drawn.
    const QColor key = description.Transparent == SkinTransparency::KeyPixel
                           ? PixelColour(skin, QPoint(description.TransPosX, description.TransPosY))
                           : BottomLeftColour(preview);
    MakeSeeThrough(preview, key);
    target = preview;
    return true;
}

} // namespace almanest
