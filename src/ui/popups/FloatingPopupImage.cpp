// The picture of the floating pop-up: a figure standing on the desktop with transparent surroundings, which
// the user drags around; it tells its balloon when a drag starts and ends and when it is double-clicked.
#include "ui/popups/FloatingPopupImage.h"

#include "ui/popups/PopupSkinPictures.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

namespace almanest {

namespace {

// Only one picture is dragged at a time, whichever floating pop-up it belongs to.
bool g_pictureDragging = false;

const QColor kGifKeyColour(51, 102, 153);

QImage WithKeyColourTransparent(const QImage& image, QColor key)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = key.rgb();
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if ((line[x] | 0xff000000u) == keyRgb)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return result;
}

} // namespace

QImage LoadFlatSkin(const std::filesystem::path& file)
{
    const QString extension = QString::fromStdString(file.extension().string()).toLower();
    QImage image;
    if (extension == ".bmp" || extension == ".gif" || extension == ".png")
        image.load(QString::fromStdString(file.string()));
    if (image.isNull())
        return DefaultFlatFigure();
    if (extension == ".bmp")
        image = WithKeyColourTransparent(image, image.pixelColor(0, 0));
    else if (extension == ".gif")
        image = WithKeyColourTransparent(image, kGifKeyColour);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TFrmAct_Win_FlatImage::TFrmAct_Win_FlatImage(QImage picture)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(std::move(picture))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(picture_.size());
    // Without a compositor only the shape shows: the parts of the picture that are not transparent.
    setMask(QBitmap::fromImage(picture_.createAlphaMask()));
}

TFrmAct_Win_FlatImage::~TFrmAct_Win_FlatImage()
{
    if (dragging_)
        g_pictureDragging = false;
}

void TFrmAct_Win_FlatImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture_);
}

void TFrmAct_Win_FlatImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || g_pictureDragging || dragSuppressed_)
        return;
    emit dragStarted();
    dragging_ = true;
    g_pictureDragging = true;
    grab_ = event->position().toPoint();
}

void TFrmAct_Win_FlatImage::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        move(pos() + event->position().toPoint() - grab_);
}

void TFrmAct_Win_FlatImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_) {
        // The click that follows a double click lets the picture be dragged again.
        dragSuppressed_ = false;
        return;
    }
    dragging_ = false;
    g_pictureDragging = false;
    if (event->button() == Qt::LeftButton)
        emit dragFinished();
}

void TFrmAct_Win_FlatImage::mouseDoubleClickEvent(QMouseEvent*)
{
    dragSuppressed_ = true;
    emit closeRequested();
}

} // namespace almanest
