// The flat hint: replaces the application's tool tips by a borderless window with a thin frame, a coloured
// strip holding a small arrow that points towards the mouse, and word-wrapped text.
#include "ui/widgets/FlatHint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QTextDocument>

namespace almanest {

namespace {

// The application's style with the hint timing of the flat hint. Qt itself shows the next hint after a short
// pause (about 20 ms) while moving between neighbouring controls.
class FlatHintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return static_cast<int>(TlkFlatHint::kHintPause.count());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

bool HidesHint(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::FocusOut:
        return true;
    default:
        return false;
    }
}

// The hint's words: a tool tip that Qt would draw as HTML (such as one made to show its text literally)
// shows as the text it stands for, since the flat hint draws plain text.
QString HintText(const QString& toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

} // namespace

TlkFlatHintWindow::TlkFlatHintWindow(const TlkFlatHint& settings)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      settings_(settings)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TlkFlatHintWindow::ActivateHint(const QPoint& mouse, const QString& hint)
{
    text_ = hint;
    setFont(settings_.font());
    const QRect measured = QFontMetrics(font()).boundingRect(
        QRect(0, 0, FlatHintTextWidth(settings_.maxHintWidth()), 10000), kTextFlags, text_);
    const QScreen* screen = QGuiApplication::screenAt(mouse);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(QPoint(0, 0), FlatHintSize(measured.size()));
    const FlatHintPlacement placement = PlaceFlatHint(mouse, screenRect, FlatHintSize(measured.size()));
    corner_ = placement.corner;
    setGeometry(placement.rect);
    show();
    raise();
    update();
}

void TlkFlatHintWindow::paintEvent(QPaintEvent* /*event*/)
{
    const FlatHintLayout layout = LayOutFlatHint(size(), corner_);
    QPainter painter(this);
    painter.fillRect(layout.strip, settings_.color(TlkFlatHint::ColorArrowBackground));
    painter.fillRect(layout.textArea, settings_.color(TlkFlatHint::ColorBackground));
    painter.setPen(settings_.color(TlkFlatHint::ColorBorder));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(settings_.color(TlkFlatHint::ColorArrow));
    painter.drawPolyline(layout.arrow);
    painter.setFont(font());
    painter.drawText(layout.textRect, kTextFlags, text_);
}

TlkFlatHint::TlkFlatHint(QObject* owner)
    : QObject(owner), colors_{QColor(Qt::white), QColor(Qt::black), QColor(255, 210, 83), QColor(Qt::black)},
      font_(QApplication::font())
{
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kHintHidePause);
    connect(&hideTimer_, &QTimer::timeout, this, &TlkFlatHint::hideHint);
    QApplication::setStyle(new FlatHintStyle); // the application takes ownership
    qApp->installEventFilter(this);
}

TlkFlatHint::~TlkFlatHint()
{
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

void TlkFlatHint::hideHint()
{
    hideTimer_.stop();
    control_.clear();
    if (window_)
        window_->hide();
}

void TlkFlatHint::showHint(QWidget* control, const QPoint& mouse)
{
    if (!window_)
        window_ = std::make_unique<TlkFlatHintWindow>(*this);
    control_ = control;
    window_->ActivateHint(mouse, HintText(control->toolTip()));
    hideTimer_.start();
}

bool TlkFlatHint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        auto* control = static_cast<QWidget*>(watched);
        if (control->toolTip().isEmpty()) {
            // Let Qt pass the request on to the parent, which may have a hint of its own.
            return false;
        }
        showHint(control, static_cast<QHelpEvent*>(event)->globalPos());
        return true; // the flat hint takes the place of Qt's tool tip
    }
    if (control_ && (HidesHint(event->type()) || (event->type() == QEvent::Leave && watched == control_)))
        hideHint();
    return false;
}

} // namespace almanest
