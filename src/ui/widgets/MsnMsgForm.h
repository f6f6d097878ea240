// The slide-in message window: a small borderless window that rises at the bottom right of the work area,
// stays for 15 seconds and slides out again, never taking the focus; and the calls that show one.
#pragma once

#include "ui/widgets/MsnMsgSlide.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <chrono>

class QLabel;

namespace almanest {

enum MsnMsgKind : int { MsnMsgKindError = 0, MsnMsgKindInfo = 1, MsnMsgKindWarning = 2 };

// Colour number index (1-based) of a linear gradient of steps colours from "from" to "to"; per channel
// from + round((index - 1) * (to - from) / (steps - 1)), taken modulo 256.
QColor BlendColor(const QColor& from, const QColor& to, int steps, int index);

// The background of a message window of that size: a gradient from `from` at the top to `to` at the bottom,
// four etched one-pixel frames and a separator line 5 pixels above the bottom edge.
QImage MsnMsgBackground(const QSize& size, const QColor& from, const QColor& to);

class TFrmMsnMsg : public QWidget {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 235;
    static constexpr int kClientHeight = 149;
    static constexpr std::chrono::milliseconds kStayTime{15000};
    static constexpr std::chrono::milliseconds kStepInterval{10};

    // A window without owner; it frees itself when it closes.
    TFrmMsnMsg();
    ~TFrmMsnMsg() override;

    // Keeps the text and shows it as plain text.
    void SetMessageText(const QString& text);
    // Shows the kind's icon and default title and picks its colours; unknown kinds are info.
    void SetMessageKind(int kind);
    // Replaces the title shown.
    void SetTitle(const QString& title);
    void SetAutoClose(bool autoClose) { autoClose_ = autoClose; }
    void SetStayTime(std::chrono::milliseconds stayTime) { stayTime_ = stayTime; }
    // Takes a placement slot and moves to its start position below the work area's bottom edge.
    void PlaceWindow();

    QString messageText() const { return text_; }
    QString title() const;
    int kind() const { return kind_; }
    int slot() const { return slot_; }
    QPoint startPosition() const { return startPosition_; }
    MsnMsgSlide::Phase phase() const { return slide_.phase(); }
    bool isStayTimerActive() const { return tmDelay_.isActive(); }
    std::chrono::milliseconds stayTimerInterval() const { return tmDelay_.intervalAsDuration(); }
    // The background as painted when the window is shown: the kind's colour at the top, white at the bottom.
    const QImage& background() const { return background_; }

    // The timers' handlers, public so that tests can drive the window without waiting.
    void slideInStep();
    void stayTimeOver();
    void slideOutStep();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void startSlideOut();
    void paintBackground();
    void releaseSlot();

    void FitMessageFont();

    QLabel* lblMsg_;
    QLabel* lblIcon_;
    QLabel* imgInfo_;
    QLabel* imgError_;
    QLabel* imgWarning_;
    QTimer tmFadeIn_;
    QTimer tmFadeOut_;
    QTimer tmDelay_;
    QImage background_;
    QString text_;
    int kind_ = MsnMsgKindInfo;
    QColor colorFrom_;
    QColor colorTo_ = Qt::white;
    bool autoClose_ = true;
    std::chrono::milliseconds stayTime_ = kStayTime;
    int slot_ = 0;
    QPoint startPosition_;
    MsnMsgSlide slide_;
};

// Creates, fills, places and shows one message window without activating it, and returns at once. An empty
// title keeps the kind's default title. The window owns itself; the pointer is valid until it closes.
// Main thread only.
TFrmMsnMsg* ShowMsnMsg(const QString& text, int kind, const QString& title);
TFrmMsnMsg* MsnMsgInfo(const QString& text);
TFrmMsnMsg* MsnMsgInfoTitled(const QString& text, const QString& title);
TFrmMsnMsg* MsnMsgWarning(const QString& text, const QString& title = {});
TFrmMsnMsg* MsnMsgError(const QString& text, const QString& title = {});

} // namespace almanest
