// The MSN reminder window: a small gradient toast that slides up at the bottom right corner of the desktop
// with the reminder's title and note, counts down when it closes by itself, and slides away again. Toasts
// of several reminders stack in slots of their own.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "ui/popups/AutoCloseCountdown.h"
#include "ui/popups/PopupActionParams.h"
#include "ui/popups/PopupContext.h"
#include "ui/popups/PopupRegistry.h"
#include "ui/popups/ToastTimers.h"
#include "ui/widgets/MsnMsgPlacement.h"
#include "ui/widgets/MsnMsgSlide.h"

#include <QImage>
#include <QWidget>
#include <chrono>
#include <string>

class QLabel;

namespace almanest {

class TlkImage;

class TFrmAct_Win_Msn : public QWidget {
    Q_OBJECT

public:
    // The registry's name of this kind of window.
    static constexpr char kWindowKind[] = "TFrmAct_Win_Msn";
    static constexpr int kClientWidth = 233;
    static constexpr int kClientHeight = 147;
    static constexpr std::chrono::milliseconds kSlideInterval{10};

    // The slots of the MSN toasts, apart from those of the program's message windows.
    static MsnMsgSlots& Slots();

    // A window without owner for the fired record and its action's params; it frees itself when it closes.
    TFrmAct_Win_Msn(PopupContext& context, const TScheduleInfo& info, const std::string& params);
    ~TFrmAct_Win_Msn() override;

    // Takes a slot, moves to its start position below the desktop's bottom edge and starts sliding in,
    // without taking the focus.
    void ShowPopup();

    QString caption() const { return windowTitle(); }
    QLabel* lblIcon() const;
    QLabel* lblMsg() const { return lblMsg_; }
    QLabel* lblDelay() const { return lblDelay_; }
    int slot() const { return slot_; }
    QPoint startPosition() const { return startPosition_; }
    MsnMsgSlide::Phase phase() const { return slide_.phase(); }
    bool isCountingDown() const { return timers_.delay.isActive(); }
    const QImage& background() const { return background_; }

    // The timers' handlers and the title's click, public so that tests drive the window without waiting.
    void tmFadeInTimer();
    void tmDelayTimer();
    void tmFadeOutTimer();
    void lblIconClick();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void placeWindow();
    void startSlideOut();
    void setTitleHighlighted(bool highlighted);
    void releaseSlot();

    PopupContext& context_;
    TScheduleInfo scheduleInfo_;
    PopupActionParams params_;
    PopupRegistration registration_;
    bool autoClose_;
    AutoCloseCountdown countdown_;

    TlkImage* lblIcon_ = nullptr;
    QLabel* lblMsg_ = nullptr;
    QLabel* imgInfo_ = nullptr;
    QLabel* lblDelay_ = nullptr;
    ToastTimers timers_;
    QImage background_;
    int slot_ = 0;
    QPoint startPosition_;
    MsnMsgSlide slide_;
};

// Opens the MSN toast for a fired reminder with its action's params and returns at once; the window lives on
// by itself. Nothing opens (nullptr) when this reminder's toast is open already. The pointer is valid until
// the window closes.
TFrmAct_Win_Msn* ShowActWinMsn(const TScheduleInfo& info, const std::string& params, PopupContext& context);

} // namespace almanest
