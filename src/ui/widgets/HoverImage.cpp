// A picture control that reports the mouse entering and leaving it.
#include "ui/widgets/HoverImage.h"

namespace almanest {

void TlkImage::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit mouseEntered();
}

void TlkImage::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit mouseLeft();
}

} // namespace almanest
