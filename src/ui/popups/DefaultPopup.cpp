// The default reminder window: a small frameless tool window with the reminder's note and due time that lets
// the user accept the reminder or have it come back after a chosen delay, and closes itself after a
// countdown.
#include "ui/popups/DefaultPopup.h"

#include "foundation/reminders/ReminderStatus.h"
#include "foundation/settings/AppPaths.h"
#include "ui/popups/PopupCaptionBar.h"
#include "ui/popups/PopupTexts.h"
#include "ui/popups/RemindLater.h"
#include "ui/richtext/RichTextControls.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/SharedPictures.h"
#include "ui/widgets/ToolBarImages.h"
#include "ui/widgets/WindowOpacity.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>

namespace almanest {

namespace {

constexpr int kCountdownInterval = 1000; // ms
// An index into the combo box, where the custom entry takes 0, so 2 is the second of
// kRemindLaterChoices. Reordering either shifts the default.
constexpr int kDefaultLaterChoice = 2;   // "5分钟"
constexpr char kCustomLaterChoice[] = "自定义...";
constexpr int kOkButtonLeft = 280;

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

// A pin drawn for the stay-on-top buttons: upright when the window stays on top, tilted when it does not.
QIcon DrawPinIcon(bool upright)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the middle of the 16 x 16 picture, so that the rotation tilts the pin
    // about its centre.
    painter.translate(8, 8);
    if (!upright)
        painter.rotate(45);
    painter.setPen(QPen(QColor(64, 64, 64), 1.2));
    painter.drawLine(QPointF(0, 1), QPointF(0, 7));
    painter.setBrush(upright ? QColor(208, 48, 48) : QColor(255, 255, 255));
    painter.drawRect(QRectF(-3, -6, 6, 5));
    painter.drawLine(QPointF(-5, 0), QPointF(5, 0));
    return QIcon(picture);
}

// The two pins, drawn once for all windows.
const QIcon& PinIcon(bool upright)
{
    // Filled at the first call rather than at program start, because a QPixmap needs the
    // QGuiApplication to exist.
    static const QIcon pins[] = {DrawPinIcon(false), DrawPinIcon(true)};
    return pins[upright ? 1 : 0];
}

// Hands the widget back with its own type, so that creating and placing it fit in one expression.
template <typename Widget> Widget* Place(Widget* widget, int left, int top)
{
    widget->move(left, top);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = Place(new QLabel(text, parent), left, top);
    // Keeps Qt from reading markup into a text that happens to look like HTML.
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    return label;
}

// Both pins get the same rectangle, so just one of them may be visible at a time; btnNormalClick
// swaps them.
QToolButton* MakePinButton(QWidget* parent, bool upright)
{
    auto* button = new QToolButton(parent);
    button->setGeometry(364, 2, 20, 17);
    button->setAutoRaise(true);
    button->setIcon(PinIcon(upright));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The context is held by reference and must outlive the window, while the record and the
// parameters are copied. Registering under the caption is what lets ShowActWinDefault find this
// window as already open. The countdown does not start here but in ShowPopup.
TFrmAct_Win_Default::TFrmAct_Win_Default(PopupContext& context, const TScheduleInfo& info,
                                         const PopupActionParams& params)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), context_(context),
      scheduleInfo_(info), params_(params),
      registration_(context.openPopups, kWindowKind, DefaultPopupCaption(info))
{
    // The window must be created with new. Qt defers the deletion, so a handler that calls close()
    // still returns into a living object.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(PopupSongTiFont());
    setFixedSize(kBodyWidth, PopupCaptionBar::kHeight + kBodyHeight);
    createControls();
    fillTexts();
    // Maps 0..255 to 0..1, for example 204 to 0.8; without a value the opacity is left alone.
    if (params_.opacity)
        SetWindowOpacity(*this, *params_.opacity / 255.0);
    tmr_.setInterval(kCountdownInterval);
    // Precise: a coarse timer would be moved onto the same moments of each second as the countdowns of all
    // other open windows, which then all repaint at once; precise ones stay spread as the windows opened.
    tmr_.setTimerType(Qt::PreciseTimer);
    connect(&tmr_, &QTimer::timeout, this, &TFrmAct_Win_Default::tmrTimer);
}

TFrmAct_Win_Default::~TFrmAct_Win_Default() = default;

// Places everything at fixed coordinates, without layouts. The two radio buttons share body_ as
// parent, which makes them exclusive: checking one unchecks the other, so closeEvent needs to ask
// just one of them.
void TFrmAct_Win_Default::createControls()
{
    captionBar_ = new PopupCaptionBar(this);
    captionBar_->setGeometry(0, 0, kBodyWidth, PopupCaptionBar::kHeight);
    connect(captionBar_, &PopupCaptionBar::closeClicked, this, &QWidget::close);

    body_ = new QWidget(this);
    body_->setGeometry(0, PopupCaptionBar::kHeight, kBodyWidth, kBodyHeight);

    image1_ = new QToolButton(body_);
    image1_->setGeometry(8, 8, 32, 32);
    image1_->setAutoRaise(true);
    image1_->setIconSize(QSize(32, 32));
    image1_->setIcon(SharedStandardIcon(QStyle::SP_MessageBoxInformation));
    image1_->setCursor(Qt::PointingHandCursor);
    image1_->setFocusPolicy(Qt::NoFocus);
    connect(image1_, &QToolButton::clicked, this,
            [this] { OpenRemindEditorLater(scheduleInfo_, context_.createEditor); });

    redt_ = new QTextEdit(body_);
    redt_->setGeometry(48, 8, 316, 137);
    redt_->setReadOnly(true);
    redt_->setFrameShape(QFrame::NoFrame);
    redt_->setFont(PopupSongTiFont());

    lblDate_ = MakeLabel(body_, {}, 32, 152);

    auto* bevel1 = new QFrame(body_);
    bevel1->setGeometry(8, 168, 369, 2);
    bevel1->setFrameShape(QFrame::HLine);
    bevel1->setFrameShadow(QFrame::Sunken);

    rbRemindLater_ = Place(new QRadioButton(QStringLiteral("过一会再提醒我"), body_), 16, 178);
    rbRemindLater_->adjustSize();

    cbbLaterCount_ = new QComboBox(body_);
    cbbLaterCount_->setGeometry(152, 177, 89, 20);
    cbbLaterCount_->setMaxVisibleItems(12);
    // Added first so that it holds index 0, which kDefaultLaterChoice counts on.
    cbbLaterCount_->addItem(QString::fromUtf8(kCustomLaterChoice));
    for (std::string_view choice : kRemindLaterChoices)
        cbbLaterCount_->addItem(QString::fromUtf8(choice.data(), static_cast<qsizetype>(choice.size())));
    cbbLaterCount_->setCurrentIndex(kDefaultLaterChoice);

    MakeLabel(body_, QStringLiteral("后提醒"), 248, 180); // Label1

    rbAccept_ = Place(new QRadioButton(QStringLiteral("接受并关闭窗口"), body_), 16, 201);
    rbAccept_->adjustSize();
    rbAccept_->setChecked(true);
    // Pressing the mouse on "accept" checks it and closes the window.
    connect(rbAccept_, &QRadioButton::pressed, this, [this] {
        // The pressed signal comes before the click has changed the selection. Without this line
        // closeEvent could still find "remind later" checked and postpone the reminder.
        rbAccept_->setChecked(true);
        close();
    });

    lblDelay_ = MakeLabel(body_, {}, 88, 219);
    // Room for any countdown text up to the OK button: each second changes the text, not the label's size.
    lblDelay_->resize(kOkButtonLeft - lblDelay_->x(), lblDelay_->fontMetrics().height());
    lblDelay_->setForegroundRole(QPalette::Link);
    lblDelay_->hide();

    btnOK_ = new QPushButton(QStringLiteral("确定"), body_);
    btnOK_->setGeometry(kOkButtonLeft, 205, 81, 25);
    btnOK_->setIcon(SharedStandardIcon(QStyle::SP_DialogOkButton));
    SetToolBarGlyph(btnOK_, toolbar_image::kOk);
    btnOK_->setDefault(true);
    connect(btnOK_, &QPushButton::clicked, this, &QWidget::close);

    // Starts visible and checked to match the stay-on-top flag set in the constructor.
    btnNormal_ = MakePinButton(body_, true);
    btnNormal_->setCheckable(true);
    btnNormal_->setChecked(true);
    btnStayOnTop_ = MakePinButton(body_, false);
    btnStayOnTop_->hide();
    connect(btnNormal_, &QToolButton::clicked, this, &TFrmAct_Win_Default::btnNormalClick);
    connect(btnStayOnTop_, &QToolButton::clicked, this, &TFrmAct_Win_Default::btnNormalClick);
}

void TFrmAct_Win_Default::fillTexts()
{
    const QString title = ToQString(DefaultPopupCaption(scheduleInfo_));
    setWindowTitle(title);
    captionBar_->SetCaption(title);
    lblDate_->setText(ToQString(DueTimeText(scheduleInfo_.NextAdvanceTrigger)));
    // The label was sized for an empty text and has no layout to resize it.
    lblDate_->adjustSize();

    const PopupBody body = DefaultPopupBody(scheduleInfo_, params_, GetRemindStatusText(scheduleInfo_));
    if (body.isRichText)
        SetRichText(body.text, *redt_);
    else
        redt_->setPlainText(ToQString(body.text));
}

QString TFrmAct_Win_Default::caption() const
{
    return captionBar_->caption();
}

bool TFrmAct_Win_Default::isStayingOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Moves before showing, so the window does not appear elsewhere first, and starts counting once it
// is on screen.
void TFrmAct_Win_Default::ShowPopup(PopupPosition position)
{
    move(position.x, position.y);
    show();
    startCountdown();
}

// With a countdown, the "accept" choice made in createControls stays, so a window that times out
// untouched accepts the reminder. A window that waits gets the opposite default.
void TFrmAct_Win_Default::startCountdown()
{
    if (!params_.isAutoClose || scheduleInfo_.isOverdueRemind) {
        // The window waits for the user, and closing it postpones the reminder.
        rbRemindLater_->setChecked(true);
        return;
    }
    // With 3 seconds the ticks show 3, 2, 1 and 0, and the fourth closes the window. The label
    // stays hidden until the first tick.
    countdown_ = AutoCloseCountdown(params_.autoCloseSec);
    tmr_.start();
}

void TFrmAct_Win_Default::tmrTimer()
{
    const AutoCloseCountdown::Step step = countdown_.Tick();
    lblDelay_->setText(ToQString(AutoCloseText(step.secondsShown)));
    lblDelay_->show();
    if (step.close) {
        tmr_.stop();
        close();
    }
}

void TFrmAct_Win_Default::btnNormalClick()
{
    // Takes the state from which pin is visible, as a click has already toggled the check mark of
    // btnNormal_. Visible means on top now, so the click turns it off. This holds only while the
    // window is shown, since isVisible is false inside a hidden one.
    const bool stayOnTop = !btnNormal_->isVisible();
    btnNormal_->setVisible(stayOnTop);
    btnNormal_->setChecked(stayOnTop);
    btnStayOnTop_->setVisible(!stayOnTop);
    setStayOnTop(stayOnTop);
}

void TFrmAct_Win_Default::setStayOnTop(bool stayOnTop)
{
    // Read before the flag changes, because afterwards the window is hidden in either case.
    const bool shown = isVisible();
    // Changing the flag hides the window; it comes back without taking the focus.
    setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    if (shown)
        show();
}

// A plain QWidget does not pass Enter to its default button as QDialog does, so it is done here,
// for keys the focused child leaves unhandled. Escape is no cancel: it closes with the current
// choice and postpones if "remind later" is checked.
void TFrmAct_Win_Default::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        btnOK_->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// OK, the caption bar, "accept" and the countdown all end here, so the user's choice is carried
// out in one place. closing_ keeps a repeated close event from postponing twice, and the window
// closes even when postponing fails.
void TFrmAct_Win_Default::closeEvent(QCloseEvent* event)
{
    if (!closing_) {
        closing_ = true;
        tmr_.stop();
        scheduleInfo_.isSnooze = rbRemindLater_->isChecked();
        if (scheduleInfo_.isSnooze)
            postpone();
    }
    QWidget::closeEvent(event);
}

void TFrmAct_Win_Default::postpone()
{
    // A failure of the store is shown and logged; it never leaves the window's event handler.
    try {
        RemindLater(context_.todayList, scheduleInfo_, cbbLaterCount_->currentText().toStdString(),
                    params_.isTest);
    } catch (const std::exception& error) {
        WriteLog(std::string("Remind later failed: ") + error.what(), llError);
        MsnMsgError(QString::fromUtf8(error.what()));
    }
}

void TFrmAct_Win_Default::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // An outline of pen width 1 reaches one pixel past its rectangle, so at width 384 it is shrunk
    // by 1 to keep the right edge on column 383; the height works likewise.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TFrmAct_Win_Default* ShowActWinDefault(const TScheduleInfo& info, const std::string& params,
                                       PopupContext& context)
{
    // Must come before the window is created, as its constructor registers the same kind and
    // caption. Returning here also leaves the cascade where it is, so a duplicate takes no
    // position.
    if (context.openPopups.Contains(TFrmAct_Win_Default::kWindowKind, DefaultPopupCaption(info)))
        return nullptr;
    auto* window = new TFrmAct_Win_Default(context, info, PopupActionParams::Parse(params));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window->ShowPopup(context.defaultWindowCascade.Next(screen.width(), screen.height()));
    return window;
}

} // namespace almanest
