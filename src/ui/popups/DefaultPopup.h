// The default reminder window: a small frameless tool window with the reminder's note and due time that lets
// the user accept the reminder or have it come back after a chosen delay, and closes itself after a
// countdown.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "ui/popups/AutoCloseCountdown.h"
#include "ui/popups/PopupActionParams.h"
#include "ui/popups/PopupContext.h"
#include "ui/popups/PopupRegistry.h"

#include <QTimer>
#include <QWidget>
#include <string>

class QComboBox;
class QLabel;
class QRadioButton;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace almanest {

class PopupCaptionBar;

class TFrmAct_Win_Default : public QWidget {
    Q_OBJECT

public:
    // The registry's name of this kind of window.
    static constexpr char kWindowKind[] = "TFrmAct_Win_Default";
    // The size of the window below its caption bar.
    static constexpr int kBodyWidth = 384;
    static constexpr int kBodyHeight = 236;

    // A window without owner for the fired record; it frees itself when it closes.
    TFrmAct_Win_Default(PopupContext& context, const TScheduleInfo& info, const PopupActionParams& params);
    ~TFrmAct_Win_Default() override;

    // Shows the window at the position without taking the focus, and starts its countdown unless the window
    // waits for the user (no automatic closing, or an overdue reminder).
    void ShowPopup(PopupPosition position);

    QString caption() const;
    bool isStayingOnTop() const;
    bool isCountingDown() const { return tmr_.isActive(); }

    QToolButton* Image1() const { return image1_; }
    QTextEdit* redt() const { return redt_; }
    QLabel* lblDate() const { return lblDate_; }
    QRadioButton* rbRemindLater() const { return rbRemindLater_; }
    QComboBox* cbbLaterCount() const { return cbbLaterCount_; }
    QRadioButton* rbAccept() const { return rbAccept_; }
    QLabel* lblDelay() const { return lblDelay_; }
    QPushButton* btnOK() const { return btnOK_; }
    QToolButton* btnNormal() const { return btnNormal_; }
    QToolButton* btnStayOnTop() const { return btnStayOnTop_; }
    PopupCaptionBar* captionBar() const { return captionBar_; }

    // The countdown timer's handler, public so that tests drive the window without waiting.
    void tmrTimer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls();
    void fillTexts();
    void startCountdown();
    // Postpones the reminder by the chosen delay (nothing in a test run).
    void postpone();
    void btnNormalClick();
    void setStayOnTop(bool stayOnTop);

    PopupContext& context_;
    TScheduleInfo scheduleInfo_;
    PopupActionParams params_;
    PopupRegistration registration_;
    AutoCloseCountdown countdown_;
    QTimer tmr_;
    bool closing_ = false;

    PopupCaptionBar* captionBar_ = nullptr;
    QWidget* body_ = nullptr;
    QToolButton* image1_ = nullptr;
    QTextEdit* redt_ = nullptr;
    QLabel* lblDate_ = nullptr;
    QRadioButton* rbRemindLater_ = nullptr;
    QComboBox* cbbLaterCount_ = nullptr;
    QRadioButton* rbAccept_ = nullptr;
    QLabel* lblDelay_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QToolButton* btnNormal_ = nullptr;
    QToolButton* btnStayOnTop_ = nullptr;
};

// Opens the default window for a fired reminder with its action's params and returns at once; the window
// lives on by itself. Nothing opens (nullptr) when this reminder's default window is open already. The
// pointer is valid until the window closes.
TFrmAct_Win_Default* ShowActWinDefault(const TScheduleInfo& info, const std::string& params,
                                       PopupContext& context);

} // namespace almanest
