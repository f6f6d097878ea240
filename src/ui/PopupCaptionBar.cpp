// The caption bar of a frameless pop-up window: the window's caption, a close box, and dragging the window by
// the bar.
#include "ui/PopupCaptionBar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

namespace almanest {

namespace {
// Draws its own title strip for a pop-up window and lets the user move the window by it. The full
// caption is kept in caption_, while the label shows only what fits, so each resize lays out the
// children and then shortens the text anew. Left press, move and release form one drag, which
// shares dragging_ and grabOffset_. The close box only emits closeClicked; acting on it is left to
// whoever connects.
constexpr int kMargin = 4;
constexpr int kCloseBoxSize = 16;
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
    // Lets presses on the title text reach the bar, so that the window can be dragged by its
    // caption too.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeBox_->setAutoRaise(true);
    closeBox_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    // A click on the box leaves the keyboard focus where it was.
    closeBox_->setFocusPolicy(Qt::NoFocus);
    connect(closeBox_, &QToolButton::clicked, this, &PopupCaptionBar::closeClicked);
}

void PopupCaptionBar::SetCaption(const QString& caption)
{
    caption_ = caption;
    // Shortens from the full caption_, never from the text already shown, so a wider bar brings
    // the cut part back. The tooltip holds the whole caption.
    title_->setText(title_->fontMetrics().elidedText(caption_, Qt::ElideRight, title_->width()));
    title_->setToolTip(caption_);
}

QString PopupCaptionBar::caption() const
{
    return caption_;
}

void PopupCaptionBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    closeBox_->setGeometry(width() - kCloseBoxSize - 2, (height() - kCloseBoxSize) / 2, kCloseBoxSize,
                           kCloseBoxSize);
    // Leaves kMargin free on both sides of the title. In a bar 200 wide and 24 high the close box
    // lies at (182, 4), and the title runs from 4 to 178.
    title_->setGeometry(kMargin, 0, closeBox_->x() - 2 * kMargin, height());
    // The title's width has to be set by now, as the shortening measures against it.
    SetCaption(caption_);
}

void PopupCaptionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging_ = true;
    // Remembers where in the window it was grabbed. Pressed at (510, 310) with the window at (500,
    // 300), the offset is (10, 10), and a move to (600, 400) puts the window at (590, 390).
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
    // The release of any button ends the drag, not just that of the left one.
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace almanest
