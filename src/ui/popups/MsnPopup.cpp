// The MSN reminder window: a small gradient toast that slides up at the bottom right corner of the desktop
// with the reminder's title and note, counts down when it closes by itself, and slides away again.
#include "ui/popups/MsnPopup.h"

#include "foundation/reminders/ReminderStatus.h"
#include "ui/popups/PopupTexts.h"
#include "ui/popups/PopupWindowCaption.h"
#include "ui/popups/ToastWindow.h"
#include "ui/widgets/HoverImage.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/SharedPictures.h"
#include "ui/widgets/WindowOpacity.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace almanest {

namespace {

// Runs the toast on three timers that take turns: fadeIn moves it up, delay counts the seconds,
// fadeOut moves it down and closes it. ShowActWinMsn builds the window and ShowPopup places it,
// which sets up slide_; the show event then reads the phase of slide_ to start the first timer. A
// press on the toast or the end of the countdown leads to startSlideOut. The number in slot_ comes
// from a pool the toasts share and goes back when the window closes.
const QColor kGradientTop(153, 204, 255);

QLabel* MakeTextLabel(QLabel* label, const QRect& geometry)
{
    label->setGeometry(geometry);
    // QLabel guesses the format by default, so a caption or note containing markup would be
    // rendered instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

MsnMsgSlots& TFrmAct_Win_Msn::Slots()
{
    // Created on the first call and shared from then on, so toasts open at the same time take
    // their places from one pool.
    static MsnMsgSlots toastSlots;
    return toastSlots;
}

// autoClose_ is computed from params_, so params_ must stay declared before it in the class. An
// overdue reminder gets no countdown even when its params ask for one.
TFrmAct_Win_Msn::TFrmAct_Win_Msn(PopupContext& context, const TScheduleInfo& info, const std::string& params)
    : QWidget(nullptr, kToastWindowFlags), context_(context), scheduleInfo_(info),
      params_(PopupActionParams::Parse(params)),
      registration_(context.openPopups, kWindowKind, PopupWindowCaption(info)),
      autoClose_(params_.isAutoClose && !info.isOverdueRemind),
      timers_(this, kSlideInterval, &TFrmAct_Win_Msn::tmFadeInTimer, &TFrmAct_Win_Msn::tmFadeOutTimer,
              &TFrmAct_Win_Msn::tmDelayTimer)
{
    SetUpToastWindow(*this, info);
    setFixedSize(kClientWidth, kClientHeight);
    createControls();
    lblIcon_->setText(QString::fromStdString(info.Caption));
    lblMsg_->setText(QString::fromStdString(GetPopupNoteText(info, params)));
    // The value counts in 255ths: 204 becomes 204 / 255.0 = 0.8. Params without an opacity leave
    // the window as it is.
    if (params_.opacity)
        SetWindowOpacity(*this, *params_.opacity / 255.0);
}

TFrmAct_Win_Msn::~TFrmAct_Win_Msn()
{
    releaseSlot();
}

void TFrmAct_Win_Msn::createControls()
{
    lblIcon_ = new TlkImage(this);
    MakeTextLabel(lblIcon_, QRect(40, 10, 185, 15));
    QFont titleFont = font();
    titleFont.setBold(true);
    lblIcon_->setFont(titleFont);
    lblIcon_->setCursor(Qt::PointingHandCursor);
    // The title's mouse events pass through eventFilter first, which keeps its clicks from
    // reaching mousePressEvent of the window.
    lblIcon_->installEventFilter(this);
    connect(lblIcon_, &TlkImage::mouseEntered, this, [this] { setTitleHighlighted(true); });
    connect(lblIcon_, &TlkImage::mouseLeft, this, [this] { setTitleHighlighted(false); });
    setTitleHighlighted(false);

    // Clicks on the note, the icon and the countdown reach the window, which starts sliding out.
    lblMsg_ = MakeTextLabel(new QLabel(this), QRect(9, 40, 224, 83));
    lblMsg_->setWordWrap(true);
    lblMsg_->setAttribute(Qt::WA_TransparentForMouseEvents);

    imgInfo_ = new QLabel(this);
    imgInfo_->setGeometry(6, 6, 24, 24);
    imgInfo_->setPixmap(SharedStandardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    imgInfo_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The note above ends at 40 + 83 = 123, so this line, from 128 to 143, stays clear of it and
    // inside the client height of 147.
    lblDelay_ = MakeTextLabel(new QLabel(this), QRect(40, 128, 185, 15));
    QPalette delayPalette = lblDelay_->palette();
    delayPalette.setColor(QPalette::WindowText, Qt::blue);
    lblDelay_->setPalette(delayPalette);
    lblDelay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblDelay_->hide();
}

// Defined here because the header only declares TlkImage, and the conversion to QLabel* needs the
// full class.
QLabel* TFrmAct_Win_Msn::lblIcon() const
{
    return lblIcon_;
}

// The normal colour is taken from the window's palette, not the label's, because the label's own
// entry is overwritten by the highlight.
void TFrmAct_Win_Msn::setTitleHighlighted(bool highlighted)
{
    QPalette titlePalette = lblIcon_->palette();
    titlePalette.setColor(QPalette::WindowText,
                          highlighted ? QColor(Qt::blue) : palette().color(QPalette::WindowText));
    lblIcon_->setPalette(titlePalette);
}

// Placing comes first: showEvent starts the slide from the phase that placeWindow has just given
// slide_.
void TFrmAct_Win_Msn::ShowPopup()
{
    placeWindow();
    show();
}

void TFrmAct_Win_Msn::placeWindow()
{
    // A toast placed a second time gives its old slot back first, so it does not hold two.
    releaseSlot();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The whole desktop, not the work area: the toast rises from the screen's bottom edge.
    const QRect desktop = screen ? screen->geometry() : QRect();
    // Without room for even one toast the window is not moved and takes no slot.
    if (MsnMsgStartPosition(desktop, size(), 0)) {
        slot_ = Slots().take();
        move(*MsnMsgStartPosition(desktop, size(), slot_));
    }
    // Read back from the window, so the slide has a valid start even when the toast was not moved
    // above.
    startPosition_ = pos();
    slide_ = MsnMsgSlide(startPosition_.y(), height());
}

void TFrmAct_Win_Msn::tmFadeInTimer()
{
    slide_.step();
    move(x(), slide_.top());
    if (slide_.phase() == MsnMsgSlide::Phase::SlidingIn)
        return;
    timers_.fadeIn.stop();
    if (autoClose_) {
        // The countdown is built once the toast has arrived, so the time spent sliding in is not
        // taken from the seconds the user gets.
        countdown_ = AutoCloseCountdown(params_.autoCloseSec);
        timers_.delay.start();
    }
}

// The text is updated before the close check, so the last step is still displayed while the toast
// begins to leave.
void TFrmAct_Win_Msn::tmDelayTimer()
{
    const AutoCloseCountdown::Step step = countdown_.Tick();
    lblDelay_->setText(QString::fromStdString(AutoCloseText(step.secondsShown)));
    lblDelay_->show();
    if (step.close)
        startSlideOut();
}

void TFrmAct_Win_Msn::tmFadeOutTimer()
{
    slide_.step();
    move(x(), slide_.top());
    if (slide_.phase() == MsnMsgSlide::Phase::Finished) {
        timers_.fadeOut.stop();
        close();
    }
}

// Uses the window's own copy of the record, so the click works long after the caller's record is
// gone.
void TFrmAct_Win_Msn::lblIconClick()
{
    OpenRemindEditorLater(scheduleInfo_, context_.createEditor);
}

// Can come in the middle of sliding in or counting down. Both timers stop first; otherwise fadeIn
// would keep stepping the same slide_ as fadeOut, and a later tick could ask for closing again.
void TFrmAct_Win_Msn::startSlideOut()
{
    timers_.fadeIn.stop();
    timers_.delay.stop();
    slide_.slideOut();
    if (slide_.phase() == MsnMsgSlide::Phase::SlidingOut)
        timers_.fadeOut.start();
}

void TFrmAct_Win_Msn::showEvent(QShowEvent* event)
{
    // The gradient is drawn once per showing, at the fixed window size, and paintEvent merely
    // copies it.
    background_ = MsnMsgBackground(size(), kGradientTop, Qt::white);
    if (slide_.phase() == MsnMsgSlide::Phase::SlidingIn)
        timers_.fadeIn.start();
    QWidget::showEvent(event);
}

void TFrmAct_Win_Msn::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
}

void TFrmAct_Win_Msn::mousePressEvent(QMouseEvent* event)
{
    startSlideOut();
    event->accept();
}

bool TFrmAct_Win_Msn::eventFilter(QObject* watched, QEvent* event)
{
    // The title's click opens the editor and leaves the toast as it is.
    if (watched == lblIcon_ && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == lblIcon_ && event->type() == QEvent::MouseButtonRelease) {
        lblIconClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmAct_Win_Msn::closeEvent(QCloseEvent* event)
{
    timers_.stopAll();
    releaseSlot();
    event->accept();
}

// Runs from closeEvent and again from the destructor. Setting slot_ to 0 marks that nothing is
// held; without it the second call would release a number another toast may have taken meanwhile.
void TFrmAct_Win_Msn::releaseSlot()
{
    Slots().release(slot_);
    slot_ = 0;
}

TFrmAct_Win_Msn* ShowActWinMsn(const TScheduleInfo& info, const std::string& params, PopupContext& context)
{
    // Must come before the window is built, since its registration_ is made with the same kind and
    // caption.
    if (context.openPopups.Contains(TFrmAct_Win_Msn::kWindowKind, PopupWindowCaption(info)))
        return nullptr;
    auto* window = new TFrmAct_Win_Msn(context, info, params);
    window->ShowPopup();
    return window;
}

} // namespace almanest
