// The pictures the note and floating pop-ups draw themselves when their skin names no picture that can be
// read: a sticky note and a small figure, both with transparent surroundings.
#include "ui/popups/PopupSkinPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace almanest {

namespace {

QImage TransparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage DefaultNotePicture()
{
    QImage image = TransparentImage(245, 125);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow: a few widening, fading outlines below and right of the paper.
    for (int step = 4; step >= 1; --step) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawRoundedRect(QRectF(4 + step, 6 + step, 232, 110), 6, 6);
    }
    const QRectF paper(4, 4, 234, 112);
    QLinearGradient gradient(paper.topLeft(), paper.bottomLeft());
    gradient.setColorAt(0, QColor(255, 243, 150));
    gradient.setColorAt(1, QColor(252, 226, 105));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(214, 180, 60), 1));
    painter.drawRoundedRect(paper, 4, 4);
    // A line under the title.
    painter.setPen(QPen(QColor(214, 180, 60, 160), 1));
    painter.drawLine(QPointF(12, 32.5), QPointF(230, 32.5));
    // The pin.
    painter.setPen(QPen(QColor(120, 20, 20), 1));
    painter.setBrush(QColor(220, 60, 50));
    painter.drawEllipse(QPointF(226, 14), 5, 5);
    return image;
}

QImage DefaultFlatFigure()
{
    QImage image = TransparentImage(96, 104);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor outline(70, 40, 30);
    painter.setPen(QPen(outline, 3, Qt::SolidLine, Qt::RoundCap));
    // Legs and bells.
    painter.drawLine(QPointF(28, 84), QPointF(18, 100));
    painter.drawLine(QPointF(68, 84), QPointF(78, 100));
    painter.setBrush(QColor(240, 190, 40));
    painter.drawChord(QRectF(6, 6, 34, 34), 30 * 16, 180 * 16);
    painter.drawChord(QRectF(56, 6, 34, 34), -30 * 16, 180 * 16);
    // The face.
    painter.setBrush(QColor(220, 60, 50));
    painter.drawEllipse(QPointF(48, 56), 38, 38);
    painter.setBrush(QColor(255, 252, 240));
    painter.drawEllipse(QPointF(48, 56), 29, 29);
    painter.setPen(QPen(outline, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(48, 56), QPointF(48, 36));
    painter.drawLine(QPointF(48, 56), QPointF(62, 64));
    painter.setBrush(outline);
    painter.drawEllipse(QPointF(48, 56), 3, 3);
    return image;
}

} // namespace almanest
