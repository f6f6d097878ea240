// The small picture button: three pictures (normal, pressed, mouse over) and an optional caption, painted on
// its parent's surface, with the usual click signal.
#include "ui/widgets/PictureButton.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace almanest {

namespace {

// Paints a button from stored pictures, a caption and a fill colour. Setters that can affect the
// layout go through Relayout, which fixes the size and schedules the repaint; the pressed and
// hover flags only schedule it. paintEvent picks one picture from down_, hovered_ and the enabled
// state, with Drawn preparing its pixels and PictureRect its place. The mouse handlers leave down_
// alone: the pressed look comes from SetDown, while a left release emits clicked.
constexpr int kDefaultSize = 60;
constexpr int kMinimumSize = 5;

template <typename Value> bool Change(Value& field, const Value& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

TLKBtn::TLKBtn(QWidget* parent) : QWidget(parent), font_(font())
{
    resize(kDefaultSize, kDefaultSize);
}

void TLKBtn::SetAutosize(bool autosize)
{
    if (Change(autosize_, autosize))
        Relayout();
}

void TLKBtn::SetCaption(const QString& caption)
{
    if (Change(caption_, caption))
        Relayout();
}

void TLKBtn::SetCenter(bool center)
{
    if (Change(center_, center))
        Relayout();
}

void TLKBtn::SetColor(const QColor& color)
{
    if (Change(color_, color))
        Relayout();
}

void TLKBtn::SetButtonFont(const QFont& font)
{
    if (Change(font_, font)) {
        setFont(font);
        Relayout();
    }
}

void TLKBtn::SetShowCaption(bool showCaption)
{
    if (Change(showCaption_, showCaption))
        Relayout();
}

void TLKBtn::SetTransparent(bool transparent)
{
    if (Change(transparent_, transparent))
        Relayout();
}

void TLKBtn::SetPicNormal(const QImage& picture)
{
    picNormal_ = picture;
    Relayout();
}

void TLKBtn::SetPicDown(const QImage& picture)
{
    picDown_ = picture;
    Relayout();
}

void TLKBtn::SetPicOver(const QImage& picture)
{
    picOver_ = picture;
    Relayout();
}

void TLKBtn::SetDown(bool down)
{
    down_ = down;
    update();
}

void TLKBtn::Relayout()
{
    int w = width();
    int h = height();
    if (autosize_) {
        // The hover picture has no say in the size. With pictures of 20 x 20 and 24 x 22 and a
        // font 15 high, the button becomes 39 high (22 + 15 + 2) and at least 24 wide.
        w = std::max(picNormal_.width(), picDown_.width());
        h = std::max(picNormal_.height(), picDown_.height());
        if (showCaption_) {
            const QFontMetrics metrics(font_);
            h += metrics.height() + 2;
            w = std::max(w, metrics.horizontalAdvance(caption_));
        }
    }
    resize(std::max(w, kMinimumSize), std::max(h, kMinimumSize));
    update();
}

QImage TLKBtn::Drawn(const QImage& picture) const
{
    if (!transparent_)
        return picture;
    // With 32 bits per pixel the rows can be read as QRgb, and each pixel has an alpha to clear.
    QImage drawn = picture.convertToFormat(QImage::Format_ARGB32);
    // Copied before the loop, which clears this very pixel too; a pixel matches only when its
    // alpha is equal as well.
    const QRgb key = drawn.pixel(0, drawn.height() - 1);
    for (int y = 0; y < drawn.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(drawn.scanLine(y));
        std::replace(line, line + drawn.width(), key, qRgba(0, 0, 0, 0));
    }
    return drawn;
}

QRect TLKBtn::PictureRect(const QImage& picture) const
{
    // A picture 24 wide in a button 60 wide starts at x = 18; one 80 wide starts at -10 and loses
    // 10 pixels on each side.
    return QRect((width() - picture.width()) / 2, 0, picture.width(), picture.height());
}

void TLKBtn::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(color_);
    painter.setBrush(color_);
    painter.fillRect(rect(), color_);

    const QRect normalRect = PictureRect(picNormal_);
    const QRect downRect = PictureRect(picDown_);
    const auto draw = [&](const QImage& picture, const QRect& target) {
        if (!picture.isNull())
            painter.drawImage(target, Drawn(picture));
    };
    // The hover picture goes into the normal picture's rectangle and is scaled to that size.
    if (hovered_ && isEnabled()) {
        if (down_)
            draw(picDown_, downRect);
        else
            draw(picOver_, normalRect);
    } else if (down_ && !picDown_.isNull()) {
        draw(picDown_, downRect);
    } else {
        draw(picNormal_, normalRect);
    }
    if (showCaption_) {
        painter.setBackgroundMode(Qt::TransparentMode);
        // The pen set above has the fill colour, in which the caption would not show.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, caption_);
    }
}

void TLKBtn::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void TLKBtn::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void TLKBtn::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TLKBtn::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that got the press even when the pointer has left it;
    // letting go outside is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

} // namespace almanest
