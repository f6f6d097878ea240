// The message reminder window: a toast whose whole look comes from a skin file, shown at the bottom right of
// the work area with a pull-curtain, fade or plain effect. It counts down in its title, stays while the mouse
// is over it and offers the remind-later menu.
#include "ui/popups/MessagePopup.h"

#include "foundation/reminders/ReminderStatus.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/text/StringRoutines.h"
#include "store/accounts/SessionPaths.h"
#include "ui/popups/PopupActionParams.h"
#include "ui/popups/PopupWindowCaption.h"
#include "ui/popups/RemindLaterMenu.h"
#include "ui/popups/ToastWindow.h"
#include "ui/widgets/HoverImage.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/SharedPictures.h"
#include "ui/widgets/WindowOpacity.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace almanest {

namespace {

// Runs one reminder toast from opening to closing. ShowActWinMsg turns the action's params into a
// window and calls ShowMsgWindow, which stores the texts, loads the skin, places the window and
// starts the appearing timer, in that order because the later steps use what the earlier ones set.
// From then on timer ticks and mouse events feed motion_, and applyMotion copies its top, height
// and opacity to the real window. The slot, taken from a list shared by the message toasts, is
// held from PlaceWindow until closing.
constexpr char kSkinFolder[] = "Action_Win_Msg/";

TlkImage* MakePicture(QWidget* parent, const QString& hint)
{
    auto* picture = new TlkImage(parent);
    picture->setToolTip(hint);
    picture->setAttribute(Qt::WA_TranslucentBackground);
    return picture;
}

void SetPicture(QLabel* label, const QImage& picture, QPoint place)
{
    label->setPixmap(QPixmap::fromImage(picture));
    label->setGeometry(QRect(place, picture.size()));
}

void SetFont(QLabel* label, const TSkinFont& font)
{
    label->setFont(font.font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, font.color);
    label->setPalette(palette);
}

} // namespace

TMsgWindowPlace PlaceMsgWindow(const QRect& workArea, QSize window, TFadeKind kind, MsnMsgSlots& toastSlots)
{
    TMsgWindowPlace place;
    // The position is asked for first: when this size has none, take() is not called and no slot
    // is used up. Slot 0 means that the toast holds none.
    place.slot = MsnMsgStartPosition(workArea, window, 0) ? toastSlots.take() : 0;
    place.topLeft = place.slot != 0 ? *MsnMsgStartPosition(workArea, window, place.slot)
                                    : QPoint(workArea.x() + workArea.width() - window.width(),
                                             workArea.y() + workArea.height() - 1);
    // In a work area of 1920 by 1040 at the origin, a 200 by 130 toast without a slot gets the
    // corner (1720, 1039). A curtain stays at y 1039 and grows upwards from there, the other
    // effects start at 1039 - 130 = 909, and x becomes 1718 for both.
    if (kind == TFadeKind::PullCurtain)
        place.collapsed = true;
    else
        place.topLeft.ry() -= window.height();
    place.topLeft.rx() -= 2;
    return place;
}

MsnMsgSlots& TFrmAct_Win_Msg::Slots()
{
    // One object for the whole process, made on first use, so that toasts opened independently see
    // each other's slots.
    static MsnMsgSlots toastSlots;
    return toastSlots;
}

// The context is kept by reference and must outlive the window, while the record is copied. The
// registration uses the same kind and caption that ShowActWinMsg looks up to detect an open toast.
TFrmAct_Win_Msg::TFrmAct_Win_Msg(PopupContext& context, const TScheduleInfo& info, bool isTest)
    : QWidget(nullptr, kToastWindowFlags), context_(context), scheduleInfo_(info), isTest_(isTest),
      registration_(context.openPopups, kWindowKind, PopupWindowCaption(info)),
      timers_(this, kEffectInterval, &TFrmAct_Win_Msg::tmrFadeInTimer, &TFrmAct_Win_Msg::tmrFadeOutTimer,
              &TFrmAct_Win_Msg::tmrDelayTimer)
{
    SetUpToastWindow(*this, info);
    createControls();
}

TFrmAct_Win_Msg::~TFrmAct_Win_Msg()
{
    releaseSlot();
}

void TFrmAct_Win_Msg::createControls()
{
    imgIcon_ = new QLabel(this);
    // Clicks on the icon fall through to the window and close it, as those on the text do.
    imgIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);

    lblTitle_ = MakePicture(this, {});
    lblTitle_->setTextFormat(Qt::PlainText);
    lblTitle_->setCursor(Qt::PointingHandCursor);
    connect(lblTitle_, &TlkImage::mouseEntered, this, [this] { setTitleFont(titleOverFont_); });
    connect(lblTitle_, &TlkImage::mouseLeft, this, [this] { setTitleFont(titleFont_); });

    // Clicks on the text reach the window.
    lblText_ = new QLabel(this);
    lblText_->setTextFormat(Qt::PlainText);
    lblText_->setWordWrap(true);
    lblText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Each button is a pair of pictures that LoadSkin puts at the same place. Entering the plain
    // one shows the hover one, and leaving the hover one brings the plain one back, so each signal
    // is taken from the picture visible at that moment.
    imgClose_ = MakePicture(this, QStringLiteral("关闭"));
    imgCloseOver_ = MakePicture(this, QStringLiteral("关闭"));
    imgLater_ = MakePicture(this, QStringLiteral("过一会提醒"));
    imgLaterOver_ = MakePicture(this, QStringLiteral("过一会提醒"));
    imgCloseOver_->hide();
    imgLaterOver_->hide();
    connect(imgClose_, &TlkImage::mouseEntered, this, [this] { swapButton(imgClose_, imgCloseOver_, true); });
    connect(imgCloseOver_, &TlkImage::mouseLeft, this,
            [this] { swapButton(imgClose_, imgCloseOver_, false); });
    connect(imgLater_, &TlkImage::mouseEntered, this, [this] { swapButton(imgLater_, imgLaterOver_, true); });
    connect(imgLaterOver_, &TlkImage::mouseLeft, this,
            [this] { swapButton(imgLater_, imgLaterOver_, false); });
    // The plain button pictures need no filter: once the mouse is over a button, its hover picture
    // has taken their place and gets the click.
    for (QLabel* clickable : {static_cast<QLabel*>(lblTitle_), static_cast<QLabel*>(imgCloseOver_),
                              static_cast<QLabel*>(imgLaterOver_)})
        clickable->installEventFilter(this);

    pmRemindLater_ = CreateRemindLaterMenu(this);
    connect(pmRemindLater_, &QMenu::triggered, this, [this](QAction* item) { remindLater(item); });
}

QLabel* TFrmAct_Win_Msg::lblTitle() const
{
    return lblTitle_;
}

QLabel* TFrmAct_Win_Msg::imgClose() const
{
    return imgClose_;
}

QLabel* TFrmAct_Win_Msg::imgCloseOver() const
{
    return imgCloseOver_;
}

QLabel* TFrmAct_Win_Msg::imgLater() const
{
    return imgLater_;
}

QLabel* TFrmAct_Win_Msg::imgLaterOver() const
{
    return imgLaterOver_;
}

void TFrmAct_Win_Msg::ShowMsgWindow(const std::filesystem::path& skinFolder, std::string_view skinFileName,
                                    const QString& title, int opacity, TFadeKind fadeKind, int seconds,
                                    const QString& text)
{
    title_ = title;
    countdown_ = seconds;
    // With 0 seconds the countdown does not start and the toast stays until it is closed by hand.
    if (seconds > 0)
        timers_.delay.start();
    // The title must be set before LoadSkin, which sizes the label to its text.
    lblTitle_->setText(title);
    lblText_->setText(text);
    // Values outside 0 to 255 are cut to the nearest end, so 300 becomes 255, which the motion
    // treats as not translucent.
    targetOpacity_ = std::clamp(opacity, 0, MsgWindowMotion::kOpaque);
    fadeKind_ = fadeKind;
    LoadSkin(MsgSkinFile(skinFolder, skinFileName));
    PlaceWindow();
    show();
    timers_.fadeIn.start();
}

void TFrmAct_Win_Msg::LoadSkin(const std::filesystem::path& skinFile)
{
    // Made even when the skin file loads, because its button pictures fill the gaps of a skin that
    // lacks some.
    const TMsgWindowSkin builtIn = TMsgWindowSkin::BuiltIn();
    const std::optional<TMsgWindowSkin> read = TMsgWindowSkin::Read(skinFile);
    builtInSkin_ = !read.has_value();
    if (builtInSkin_)
        WriteLog("Message window: no usable skin " + skinFile.string() + ", drawing the built-in look",
                 llWarning);
    const TMsgWindowSkin& skin = read ? *read : builtIn;
    const auto own = [](const QImage& picture, const QImage& fallback) {
        return picture.isNull() ? fallback : picture;
    };

    background_ = skin.background;
    SetPicture(imgClose_, own(skin.closeButtonPicture, builtIn.closeButtonPicture), skin.closeButton);
    SetPicture(imgCloseOver_, own(skin.closeOverButtonPicture, builtIn.closeOverButtonPicture),
               skin.closeButton);
    SetPicture(imgLater_, own(skin.laterButtonPicture, builtIn.laterButtonPicture), skin.laterButton);
    SetPicture(imgLaterOver_, own(skin.laterOverButtonPicture, builtIn.laterOverButtonPicture),
               skin.laterButton);
    const QImage icon = skin.iconPicture.isNull()
                            ? SharedStandardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24).toImage()
                            : skin.iconPicture;
    SetPicture(imgIcon_, icon, skin.icon);

    // Each font starts from the widget's own font and text colour, so a skin text that is too
    // short to apply leaves a usable font. The pairs hold pointers, so the loop writes straight
    // into the members.
    for (auto [text, font] :
         {std::pair{&skin.titleFont, &titleFont_}, std::pair{&skin.titleOverFont, &titleOverFont_},
          std::pair{&skin.textFont, &textFont_}, std::pair{&skin.textOverFont, &textOverFont_}}) {
        *font = TSkinFont{this->font(), palette().color(QPalette::WindowText)};
        ApplySkinFontText(*text, *font);
    }
    setTitleFont(titleFont_);
    lblTitle_->move(skin.title);
    SetFont(lblText_, textFont_);
    lblText_->setGeometry(skin.text);
    resize(background_.size());
}

// The normal and the hover font may differ in width, so the label is fitted again at each change;
// otherwise the title could be cut off.
void TFrmAct_Win_Msg::setTitleFont(const TSkinFont& font)
{
    SetFont(lblTitle_, font);
    lblTitle_->adjustSize();
}

void TFrmAct_Win_Msg::PlaceWindow()
{
    // Gives back a slot from an earlier placement, so that placing again cannot hold two.
    releaseSlot();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect();
    const TMsgWindowPlace place = PlaceMsgWindow(workArea, background_.size(), fadeKind_, Slots());
    slot_ = place.slot;
    // Sets x, which applyMotion reads back from the window; the motion itself knows just top and
    // height.
    move(place.topLeft);
    motion_ =
        MsgWindowMotion(fadeKind_, place.topLeft.y(), background_.height(), place.collapsed, targetOpacity_);
    applyMotion();
}

void TFrmAct_Win_Msg::applyMotion()
{
    // A window cannot be 0 pixels high: a collapsed curtain keeps one line.
    setGeometry(x(), motion_.top(), background_.width(), std::max(1, motion_.height()));
    // The motion counts opacity from 0 to 255 and the window from 0 to 1, so 128 becomes about
    // 0.5. The call is skipped when nothing changes, as in most ticks of a curtain.
    const double opacity = motion_.isTranslucent() ? motion_.opacity() / 255.0 : 1.0;
    if (!qFuzzyCompare(opacity, windowOpacity()))
        SetWindowOpacity(*this, opacity);
}

void TFrmAct_Win_Msg::tmrFadeInTimer()
{
    // Appearing and disappearing must not tick together, or they would move the window in opposite
    // directions.
    timers_.fadeOut.stop();
    if (motion_.AppearStep() != MsgWindowMotion::Result::Running)
        timers_.fadeIn.stop();
    applyMotion();
}

void TFrmAct_Win_Msg::tmrFadeOutTimer()
{
    // Turning back hands over to the fade-in timer, which goes on from the present height and
    // opacity. Closed returns without applying the motion, whose height may be 0 or less by then.
    switch (motion_.DisappearStep()) {
    case MsgWindowMotion::Result::TurnedBack:
        timers_.fadeOut.stop();
        timers_.fadeIn.start();
        return;
    case MsgWindowMotion::Result::Closed:
        timers_.fadeOut.stop();
        close();
        return;
    default:
        applyMotion();
    }
}

// With 3 seconds the title shows "(2)" and "(1)" after the first two ticks, and the third asks to
// close. The timer is not stopped here: each later tick asks again, which matters because a mouse
// entering the window clears the request.
void TFrmAct_Win_Msg::tmrDelayTimer()
{
    --countdown_;
    if (countdown_ > 0) {
        lblTitle_->setText(QStringLiteral("%1(%2)").arg(title_).arg(countdown_));
        lblTitle_->adjustSize();
    } else {
        RequestClose();
    }
}

// The request is set before the timer starts, since a disappearing step without it turns back.
// With the mouse inside, the step turns back all the same unless the close was forced.
void TFrmAct_Win_Msg::RequestClose()
{
    motion_.RequestClose();
    timers_.fadeOut.start();
}

void TFrmAct_Win_Msg::FormClick()
{
    motion_.ForceClose();
    RequestClose();
}

void TFrmAct_Win_Msg::OnMouseEnter()
{
    motion_.MouseEntered();
    applyMotion();
}

void TFrmAct_Win_Msg::OnMouseLeave()
{
    // During disappearing the opacity is left as it is, so that the fade does not jump back up to
    // the target.
    motion_.MouseLeft(timers_.fadeOut.isActive());
    applyMotion();
}

void TFrmAct_Win_Msg::enterEvent(QEnterEvent* event)
{
    OnMouseEnter();
    QWidget::enterEvent(event);
}

void TFrmAct_Win_Msg::leaveEvent(QEvent* event)
{
    // Moving onto a control of the window is no leaving.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        OnMouseLeave();
    QWidget::leaveEvent(event);
}

void TFrmAct_Win_Msg::mousePressEvent(QMouseEvent* event)
{
    FormClick();
    event->accept();
}

void TFrmAct_Win_Msg::mouseReleaseEvent(QMouseEvent* event)
{
    RequestClose();
    event->accept();
}

// Sees the events of the title and the two hover pictures. Everything but press and release is
// passed on, so hovering keeps working; presses are swallowed, or they would reach mousePressEvent
// and force the toast to close.
bool TFrmAct_Win_Msg::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release)
        return QWidget::eventFilter(watched, event);
    if (release && watched == imgCloseOver_) {
        // Closes at once, without the disappearing effect.
        close();
    } else if (release && watched == imgLaterOver_) {
        // Puts the menu directly below the button. With the built-in skin the picture covers y 7
        // to 21, so the menu opens 22 pixels below the window's top.
        pmRemindLater_->popup(pos() + imgLaterOver_->geometry().bottomLeft() + QPoint(0, 1));
    } else if (release && watched == lblTitle_) {
        OpenRemindEditorLater(scheduleInfo_, context_.createEditor);
    }
    // The buttons and the title handle their own clicks; the window does not see them.
    return true;
}

void TFrmAct_Win_Msg::swapButton(TlkImage* button, TlkImage* hover, bool hovering)
{
    hover->setVisible(hovering);
    button->setVisible(!hovering);
}

// The toast closes whether or not the reminder could be put off, since FormClick follows the catch
// block.
void TFrmAct_Win_Msg::remindLater(const QObject* item)
{
    // A failure of the store is shown and logged; it never leaves the menu's handler.
    try {
        RemindLaterByMenuItem(item, scheduleInfo_, isTest_, context_.todayList);
    } catch (const std::exception& error) {
        WriteLog(std::string("Remind later failed: ") + error.what(), llError);
        MsnMsgError(QString::fromUtf8(error.what()));
    }
    FormClick();
}

void TFrmAct_Win_Msg::paintEvent(QPaintEvent* /*event*/)
{
    // The background is drawn from its top left corner at full size. A curtain 60 pixels high
    // therefore shows the picture's upper 60 lines, and the picture seems to slide up as the
    // window grows.
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
}

void TFrmAct_Win_Msg::closeEvent(QCloseEvent* event)
{
    // No tick may move the window or ask for another close once it is closing. The slot is freed
    // here and not just in the destructor, so the next toast can use it right away.
    timers_.stopAll();
    releaseSlot();
    event->accept();
}

void TFrmAct_Win_Msg::releaseSlot()
{
    Slots().release(slot_);
    // Both closeEvent and the destructor come here. Without the reset the second call would free a
    // slot that another toast may have taken meanwhile.
    slot_ = 0;
}

TFrmAct_Win_Msg* ShowActWinMsg(const TScheduleInfo& info, const std::string& params, PopupContext& context)
{
    if (context.openPopups.Contains(TFrmAct_Win_Msg::kWindowKind, PopupWindowCaption(info)))
        return nullptr;
    const PopupActionParams settings = PopupActionParams::Parse(params);
    // Overdue reminders ignore the automatic close: with 15 seconds set they still get 0 and wait
    // for the user.
    const int seconds = settings.isAutoClose && !info.isOverdueRemind ? settings.autoCloseSec : 0;
    auto* window = new TFrmAct_Win_Msg(context, info, settings.isTest);
    window->ShowMsgWindow(std::filesystem::path(g_ResPath) / kSkinFolder,
                          GetStrValue(params, "SkinFile", kActionParamsSeparator),
                          QString::fromStdString(info.Caption),
                          settings.opacity.value_or(MsgWindowMotion::kOpaque),
                          FadeKindOf(GetStrValue(params, "FadeKind", kActionParamsSeparator)), seconds,
                          QString::fromStdString(GetPopupNoteText(info, params)));
    return window;
}

} // namespace almanest
