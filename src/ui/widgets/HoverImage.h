// A picture control that reports the mouse entering and leaving it, for picture buttons that change on hover.
#pragma once

#include <QLabel>

namespace almanest {

class TlkImage : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void mouseEntered();
    void mouseLeft();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace almanest
