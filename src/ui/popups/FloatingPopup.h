// The floating pop-up: a picture on the desktop and a speech balloon pointing at it with the reminder's title
// and text, a close button and a remind-later button. The balloon hides while the picture is dragged and
// comes back pointing at its new place; a double click on the picture closes both.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "ui/popups/AutoCloseCountdown.h"
#include "ui/popups/BalloonLayout.h"
#include "ui/popups/PopupContext.h"
#include "ui/popups/PopupShowPosition.h"

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

class QLabel;
class QMenu;

namespace almanest {

class TFrmAct_Win_FlatImage;
class TLKBtn;
class TlkImage;

// The balloon's colours; ColorProject "Custom" takes them from the params.
struct BalloonColours {
    QColor background;
    QColor font;
    QColor hotFont; // the title while the mouse is over it
    QColor frame;

    // The design colours: the tool-tip colours, a blue hover colour and a black frame.
    static BalloonColours Design();
    // The design colours, or for ColorProject "Custom" BackgroundColor, FontColor, HotFontColor and
    // FrameColor; a value that cannot be read keeps its design colour.
    static BalloonColours Parse(std::string_view params);
};

class TFrmAct_Win_Flat : public QWidget {
    Q_OBJECT

public:
    static constexpr char kWindowKind[] = "TFrmAct_Win_Flat";

    // A balloon without owner for the fired record, with its picture; both free themselves when the balloon
    // closes.
    TFrmAct_Win_Flat(PopupContext& context, const TScheduleInfo& info, const std::string& params);
    ~TFrmAct_Win_Flat() override;

    // Places and shows the picture, then the balloon pointing at it, both without taking the focus; starts
    // the countdown unless the balloon waits for the user.
    void ShowPopup();

    TFrmAct_Win_FlatImage* picture() const { return picture_.get(); }
    QLabel* lblTitle() const;
    QLabel* lblText() const { return lblText_; }
    TLKBtn* btnRemindLater() const { return btnRemindLater_; }
    QMenu* pmRemindLater() const { return pmRemindLater_; }
    const BalloonAnchor& anchor() const { return anchor_; }
    const BalloonColours& colours() const { return colours_; }
    const QPainterPath& outline() const { return frame_.outline; }
    bool isCountingDown() const { return tmrExit_.isActive(); }

    // The countdown timer's handler, public so that tests drive the balloon without waiting.
    void tmrExitTimer();
    // Points the balloon at the picture's place again and shows it; the countdown goes on.
    void SetArrowPosAndShowBalloon();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void ShowBalloon();
    void RemindLaterChosen(const QAction* item);

    PopupContext& context_;
    PopupRegistration registration_;
    TScheduleInfo scheduleInfo_;
    bool isTest_ = false;
    PopupShowPosition showPosition_;
    BalloonColours colours_;
    QString title_;
    int secondsLeft_ = 0;
    AutoCloseCountdown countdown_;
    QTimer tmrExit_;
    BalloonAnchor anchor_;
    BalloonFrame frame_;
    std::unique_ptr<TFrmAct_Win_FlatImage> picture_;

    QLabel* iconBitmap_ = nullptr;
    TlkImage* lblTitle_ = nullptr;
    QLabel* lblText_ = nullptr;
    TlkImage* imgClose_ = nullptr;
    TLKBtn* btnRemindLater_ = nullptr;
    QMenu* pmRemindLater_ = nullptr;
};

// Opens picture and balloon for a fired reminder with its action's params and returns at once; they live on
// by themselves. Nothing opens (nullptr) when this reminder's balloon is open already. The pointer is valid
// until the balloon closes.
TFrmAct_Win_Flat* ShowActWinFlat(const TScheduleInfo& info, const std::string& params, PopupContext& context);

} // namespace almanest
