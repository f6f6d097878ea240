// The message reminder window: a toast whose whole look comes from a skin file, shown at the bottom right of
// the work area with a pull-curtain, fade or plain effect. It counts down in its title, stays while the mouse
// is over it and offers the remind-later menu. Toasts of several reminders stack in slots of their own.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "ui/popups/MessagePopupMotion.h"
#include "ui/popups/MessagePopupSkin.h"
#include "ui/popups/PopupContext.h"
#include "ui/popups/PopupRegistry.h"
#include "ui/popups/ToastTimers.h"
#include "ui/widgets/MsnMsgPlacement.h"

#include <QWidget>
#include <chrono>
#include <filesystem>
#include <string>

class QLabel;
class QMenu;

namespace almanest {

class TlkImage;

// Where a toast of that size appears in the work area: the slot's place (2 pixels further left) with the
// fade and plain effects lifted by the toast's height, a curtain starting collapsed at the slot's bottom.
// Without a free slot the toast takes slot 1's place and no slot.
struct TMsgWindowPlace {
    QPoint topLeft;
    bool collapsed = false; // a curtain that grows upwards from topLeft
    int slot = 0;
};
TMsgWindowPlace PlaceMsgWindow(const QRect& workArea, QSize window, TFadeKind kind, MsnMsgSlots& toastSlots);

class TFrmAct_Win_Msg : public QWidget {
    Q_OBJECT

public:
    // The registry's name of this kind of window.
    static constexpr char kWindowKind[] = "TFrmAct_Win_Msg";
    static constexpr std::chrono::milliseconds kEffectInterval{10};

    // The slots of the message toasts, apart from those of the other toasts.
    static MsnMsgSlots& Slots();

    // A window without owner for the fired record; it frees itself when it closes.
    TFrmAct_Win_Msg(PopupContext& context, const TScheduleInfo& info, bool isTest);
    ~TFrmAct_Win_Msg() override;

    // Loads the skin (the folder's "qq.ini" when the skin file is missing, the window's own look when that
    // cannot be loaded either), places and shows the toast without taking the focus and starts the effect;
    // with seconds > 0 the countdown runs.
    void ShowMsgWindow(const std::filesystem::path& skinFolder, std::string_view skinFileName,
                       const QString& title, int opacity, TFadeKind fadeKind, int seconds,
                       const QString& text);

    QString caption() const { return windowTitle(); }
    QLabel* lblTitle() const;
    QLabel* lblText() const { return lblText_; }
    QLabel* imgIcon() const { return imgIcon_; }
    QLabel* imgClose() const;
    QLabel* imgCloseOver() const;
    QLabel* imgLater() const;
    QLabel* imgLaterOver() const;
    QMenu* pmRemindLater() const { return pmRemindLater_; }
    const MsgWindowMotion& motion() const { return motion_; }
    int slot() const { return slot_; }
    bool isAppearing() const { return timers_.fadeIn.isActive(); }
    bool isDisappearing() const { return timers_.fadeOut.isActive(); }
    bool isCountingDown() const { return timers_.delay.isActive(); }
    bool usesBuiltInSkin() const { return builtInSkin_; }

    // The timers' and the mouse's handlers, public so that tests drive the window without waiting.
    void tmrFadeInTimer();
    void tmrFadeOutTimer();
    void tmrDelayTimer();
    void OnMouseEnter();
    void OnMouseLeave();
    // A click on the window or its text: it goes even with the mouse over it.
    void FormClick();
    void RequestClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void LoadSkin(const std::filesystem::path& skinFile);
    void PlaceWindow();
    void applyMotion();
    void swapButton(TlkImage* button, TlkImage* hover, bool hovering);
    void setTitleFont(const TSkinFont& font);
    void remindLater(const QObject* item);
    void releaseSlot();

    PopupContext& context_;
    TScheduleInfo scheduleInfo_;
    bool isTest_;
    PopupRegistration registration_;

    QString title_;
    int countdown_ = 0;
    int targetOpacity_ = MsgWindowMotion::kOpaque;
    TFadeKind fadeKind_ = TFadeKind::PullCurtain;
    QImage background_;
    bool builtInSkin_ = false;
    TSkinFont titleFont_;
    TSkinFont titleOverFont_;
    TSkinFont textFont_;
    TSkinFont textOverFont_;
    MsgWindowMotion motion_;
    int slot_ = 0;

    QLabel* imgIcon_ = nullptr;
    TlkImage* imgClose_ = nullptr;
    TlkImage* imgCloseOver_ = nullptr;
    TlkImage* imgLater_ = nullptr;
    TlkImage* imgLaterOver_ = nullptr;
    TlkImage* lblTitle_ = nullptr;
    QLabel* lblText_ = nullptr;
    QMenu* pmRemindLater_ = nullptr;
    ToastTimers timers_;
};

// Opens the message toast for a fired reminder with its action's params (skin from the folder
// "Action_Win_Msg/" of the program's resources) and returns at once; the window lives on by itself. Nothing
// opens (nullptr) when this reminder's toast is open already. The pointer is valid until the window closes.
TFrmAct_Win_Msg* ShowActWinMsg(const TScheduleInfo& info, const std::string& params, PopupContext& context);

} // namespace almanest
