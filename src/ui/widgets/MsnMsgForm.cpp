// The slide-in message window: a small borderless window that rises at the bottom right of the work area,
// stays for 15 seconds and slides out again, never taking the focus; and the calls that show one.
#include "ui/widgets/MsnMsgForm.h"

#include "ui/widgets/MsnMsgPlacement.h"
#include "ui/widgets/ProgramWindow.h"
#include "ui/widgets/SharedPictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <cstdlib>

namespace almanest {

namespace {

constexpr int kOffScreenLeft = -243;

struct KindLook {
    QColor color;
    const char* title;
};

KindLook LookOfKind(int kind)
{
    switch (kind) {
    case MsnMsgKindError:
        return {QColor(240, 128, 128), "错误"};
    case MsnMsgKindWarning:
        return {QColor(224, 240, 128), "警告"};
    default:
        return {QColor(153, 204, 255), "提示"};
    }
}

// a * b / c rounded to the nearest integer, halves away from zero; 0 when c is 0.
int MulDivRounded(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long long product = static_cast<long long>(a) * b;
    const long long quotient = (std::llabs(product) * 2 + std::llabs(c)) / (2 * std::llabs(c));
    return static_cast<int>((product < 0) != (c < 0) ? -quotient : quotient);
}

int BlendChannel(int from, int to, int steps, int index)
{
    const int value = from + MulDivRounded(index - 1, to - from, steps - 1);
    return ((value % 256) + 256) % 256;
}

QLabel* MakeLabel(QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clicks on the labels reach the window, which starts sliding out.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* MakeIcon(QWidget* parent, QStyle::StandardPixmap pixmap)
{
    auto* icon = new QLabel(parent);
    icon->setGeometry(9, 9, 24, 24);
    icon->setPixmap(SharedStandardIcon(pixmap).pixmap(24, 24));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->hide();
    return icon;
}

// One-pixel frame lines: top and left in one colour, bottom and right in another.
void DrawFrame(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

QColor BlendColor(const QColor& from, const QColor& to, int steps, int index)
{
    return QColor(BlendChannel(from.red(), to.red(), steps, index),
                  BlendChannel(from.green(), to.green(), steps, index),
                  BlendChannel(from.blue(), to.blue(), steps, index));
}

QImage MsnMsgBackground(const QSize& size, const QColor& from, const QColor& to)
{
    const int w = size.width();
    const int h = size.height();
    QImage background(size, QImage::Format_RGB32);
    QPainter painter(&background);
    for (int line = 0; line < h; ++line) {
        painter.setPen(BlendColor(from, to, h + 1, line + 1));
        painter.drawLine(0, line, w - 1, line);
    }
    const QColor shadow(115, 109, 99);
    const QColor face(239, 235, 222);
    const QColor etch(173, 170, 156);
    const QRect outer(0, 0, w, h);
    DrawFrame(painter, outer, Qt::white, shadow);
    DrawFrame(painter, outer.adjusted(1, 1, -1, -1), face, face);
    DrawFrame(painter, outer.adjusted(2, 2, -2, -2), etch, Qt::white);
    DrawFrame(painter, outer.adjusted(3, 3, -3, -3), etch, Qt::white);
    // The separator near the bottom: an etched line, 3 pixels high.
    const int lineTop = h - 3 - 5;
    painter.setPen(etch);
    painter.drawLine(5, lineTop, w - 6, lineTop);
    painter.setPen(Qt::white);
    painter.drawLine(5, lineTop + 1, w - 6, lineTop + 1);
    return background;
}

TFrmMsnMsg::TFrmMsnMsg()
    // It places itself in the screen's work area and slides: the window manager is bypassed, since some
    // (the one of XWayland under weston, say) would put it where they place new windows.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint),
      lblMsg_(MakeLabel(this, QRect(9, 46, 224, 99))), lblIcon_(MakeLabel(this, QRect(48, 10, 185, 31))),
      imgInfo_(MakeIcon(this, QStyle::SP_MessageBoxInformation)),
      imgError_(MakeIcon(this, QStyle::SP_MessageBoxCritical)),
      imgWarning_(MakeIcon(this, QStyle::SP_MessageBoxWarning))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // A message says its piece and goes by itself, also across a log-off or log-on (a hot key taken by
    // another program is reported while the user logs on).
    MarkAsProgramWindow(*this);
    setWindowTitle(QStringLiteral("消息显示窗体"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    QFont titleFont = font;
    titleFont.setBold(true);
    lblIcon_->setFont(titleFont);
    lblIcon_->setText(QStringLiteral("标题"));
    setFixedSize(kClientWidth, kClientHeight);
    move(kOffScreenLeft, y());
    SetMessageKind(MsnMsgKindInfo);

    tmFadeIn_.setInterval(kStepInterval);
    tmFadeOut_.setInterval(kStepInterval);
    tmDelay_.setSingleShot(true);
    connect(&tmFadeIn_, &QTimer::timeout, this, &TFrmMsnMsg::slideInStep);
    connect(&tmDelay_, &QTimer::timeout, this, &TFrmMsnMsg::stayTimeOver);
    connect(&tmFadeOut_, &QTimer::timeout, this, &TFrmMsnMsg::slideOutStep);
}

TFrmMsnMsg::~TFrmMsnMsg()
{
    releaseSlot();
}

void TFrmMsnMsg::SetMessageText(const QString& text)
{
    text_ = text;
    lblMsg_->setText(text);
    FitMessageFont();
}

void TFrmMsnMsg::FitMessageFont()
{
    // The window keeps its size (its slot on the screen depends on it): a longer text, a two-day forecast
    // say, is drawn smaller until it fits, down to the smallest size that can still be read.
    constexpr int kLargestPixels = 12;
    constexpr int kSmallestPixels = 9;
    // Far more than the area holds even at the smallest size (a list of thousands of captions, say): that
    // size, without laying the whole text out again and again.
    constexpr qsizetype kLongestMeasured = 500;
    QFont fitted = font();
    if (text_.size() > kLongestMeasured) {
        fitted.setPixelSize(kSmallestPixels);
        lblMsg_->setFont(fitted);
        return;
    }
    for (int pixels = kLargestPixels; pixels >= kSmallestPixels; --pixels) {
        fitted.setPixelSize(pixels);
        const QRect needed = QFontMetrics(fitted).boundingRect(
            QRect(0, 0, lblMsg_->width(), 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text_);
        if (needed.height() <= lblMsg_->height())
            break;
    }
    lblMsg_->setFont(fitted);
}

void TFrmMsnMsg::SetMessageKind(int kind)
{
    kind_ = kind;
    const KindLook look = LookOfKind(kind);
    colorFrom_ = look.color;
    colorTo_ = Qt::white;
    lblIcon_->setText(QString::fromUtf8(look.title));
    imgError_->setVisible(kind == MsnMsgKindError);
    imgWarning_->setVisible(kind == MsnMsgKindWarning);
    imgInfo_->setVisible(kind != MsnMsgKindError && kind != MsnMsgKindWarning);
}

void TFrmMsnMsg::SetTitle(const QString& title)
{
    lblIcon_->setText(title);
}

QString TFrmMsnMsg::title() const
{
    return lblIcon_->text();
}

void TFrmMsnMsg::PlaceWindow()
{
    releaseSlot();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect();
    // Without room for even one window it stays where it is and takes no slot.
    if (MsnMsgStartPosition(workArea, size(), 0)) {
        slot_ = MsnMsgSlots::Program().take();
        move(*MsnMsgStartPosition(workArea, size(), slot_));
    }
    startPosition_ = pos();
    slide_ = MsnMsgSlide(startPosition_.y(), height());
}

void TFrmMsnMsg::slideInStep()
{
    slide_.step();
    move(x(), slide_.top());
    if (slide_.phase() != MsnMsgSlide::Phase::SlidingIn) {
        tmFadeIn_.stop();
        if (autoClose_) {
            tmDelay_.setInterval(stayTime_);
            tmDelay_.start();
        }
    }
}

void TFrmMsnMsg::stayTimeOver()
{
    startSlideOut();
}

void TFrmMsnMsg::slideOutStep()
{
    slide_.step();
    move(x(), slide_.top());
    if (slide_.phase() == MsnMsgSlide::Phase::Finished) {
        tmFadeOut_.stop();
        close();
    }
}

void TFrmMsnMsg::startSlideOut()
{
    tmFadeIn_.stop();
    tmDelay_.stop();
    slide_.slideOut();
    if (slide_.phase() == MsnMsgSlide::Phase::SlidingOut)
        tmFadeOut_.start();
}

void TFrmMsnMsg::showEvent(QShowEvent* event)
{
    paintBackground();
    if (slide_.phase() == MsnMsgSlide::Phase::SlidingIn)
        tmFadeIn_.start();
    QWidget::showEvent(event);
}

void TFrmMsnMsg::paintBackground()
{
    background_ = MsnMsgBackground(size(), colorFrom_, colorTo_);
}

void TFrmMsnMsg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
}

void TFrmMsnMsg::mousePressEvent(QMouseEvent* event)
{
    startSlideOut();
    event->accept();
}

void TFrmMsnMsg::closeEvent(QCloseEvent* event)
{
    tmFadeIn_.stop();
    tmFadeOut_.stop();
    tmDelay_.stop();
    releaseSlot();
    event->accept();
}

void TFrmMsnMsg::changeEvent(QEvent* event)
{
    // A message window stays clickable whatever disables the program's other windows.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setEnabled(true);
    QWidget::changeEvent(event);
}

void TFrmMsnMsg::releaseSlot()
{
    MsnMsgSlots::Program().release(slot_);
    slot_ = 0;
}

TFrmMsnMsg* ShowMsnMsg(const QString& text, int kind, const QString& title)
{
    auto* window = new TFrmMsnMsg; // owns itself: deleted when it closes
    window->SetMessageText(text);
    window->SetMessageKind(kind);
    window->SetAutoClose(true);
    window->SetStayTime(TFrmMsnMsg::kStayTime);
    window->PlaceWindow();
    if (!title.isEmpty())
        window->SetTitle(title);
    window->show();
    return window;
}

TFrmMsnMsg* MsnMsgInfo(const QString& text)
{
    return ShowMsnMsg(text, MsnMsgKindInfo, {});
}

TFrmMsnMsg* MsnMsgInfoTitled(const QString& text, const QString& title)
{
    return ShowMsnMsg(text, MsnMsgKindInfo, title);
}

TFrmMsnMsg* MsnMsgWarning(const QString& text, const QString& title)
{
    return ShowMsnMsg(text, MsnMsgKindWarning, title);
}

TFrmMsnMsg* MsnMsgError(const QString& text, const QString& title)
{
    return ShowMsnMsg(text, MsnMsgKindError, title);
}

} // namespace almanest
