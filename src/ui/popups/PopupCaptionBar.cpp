// The caption bar of a frameless pop-up window: the window's caption, a close box, and dragging the window by
// the bar.
#include "ui/popups/PopupCaptionBar.h"

#include "ui/widgets/PlainToolTip.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <map>

namespace almanest {

namespace {

// Lays out a title label and a close button inside a bar and moves the whole top-level window
// while the left button is held on it. The full caption stays in caption_, and each resize sets it
// again so that the shortened title fits the new width. A press stores the grab offset that later
// moves subtract, and a release ends the drag.
constexpr int kMargin = 4;
constexpr int kCloseBoxSize = 16;

// A cross in the caption's text colour, so that it shows on the caption bar's colour.
QIcon DrawCloseIcon(const QColor& color)
{
    QPixmap picture(kCloseBoxSize, kCloseBoxSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.6));
    painter.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    painter.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    return QIcon(picture);
}

// The cross of the colour, drawn once for all windows (the caption colours seldom change).
const QIcon& CloseIcon(const QColor& color)
{
    // Keyed by the colour with its alpha. Entries are never erased and map nodes stay put, so the
    // returned reference remains valid as more colours are added.
    static std::map<QRgb, QIcon> crosses;
    auto found = crosses.find(color.rgba());
    if (found == crosses.end())
        found = crosses.emplace(color.rgba(), DrawCloseIcon(color)).first;
    return found->second;
}

} // namespace

PopupCaptionBar::PopupCaptionBar(QWidget* window)
    : QWidget(window), title_(new QLabel(this)), closeBox_(new QToolButton(this))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
    title_->setForegroundRole(QPalette::HighlightedText);
    title_->setTextFormat(Qt::PlainText);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    // Presses on the title fall through to the bar, so dragging works there too.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeBox_->setAutoRaise(true);
    closeBox_->setIcon(CloseIcon(palette().color(QPalette::HighlightedText)));
    closeBox_->setFocusPolicy(Qt::NoFocus);
    connect(closeBox_, &QToolButton::clicked, this, &PopupCaptionBar::closeClicked);
}

void PopupCaptionBar::SetCaption(const QString& caption)
{
    caption_ = caption;
    // Shortened to the label's present width; caption() and the tooltip still use the whole text.
    title_->setText(title_->fontMetrics().elidedText(caption_, Qt::ElideRight, title_->width()));
    title_->setToolTip(PlainToolTip(caption_));
}

QString PopupCaptionBar::caption() const
{
    return caption_;
}

void PopupCaptionBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // For a bar 240 wide the box starts at 222 and the title spans 4 to 218, leaving kMargin
    // before the box.
    closeBox_->setGeometry(width() - kCloseBoxSize - 2, (height() - kCloseBoxSize) / 2, kCloseBoxSize,
                           kCloseBoxSize);
    title_->setGeometry(kMargin, 0, closeBox_->x() - 2 * kMargin, height());
    SetCaption(caption_);
}

void PopupCaptionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging_ = true;
    // Grabbing at (310, 205) a window at (300, 200) stores (10, 5); moving the mouse to (350, 225)
    // then puts the window at (340, 220).
    grabOffset_ = event->globalPosition().toPoint() - window()->pos();
}

void PopupCaptionBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return QWidget::mouseMoveEvent(event);
    window()->move(event->globalPosition().toPoint() - grabOffset_);
}

void PopupCaptionBar::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace almanest
