// The flat hint: replaces the application's tool tips by a borderless window with a thin frame, a coloured
// strip holding a small arrow that points towards the mouse, and word-wrapped text.
#pragma once

#include "ui/widgets/FlatHintGeometry.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace almanest {

class TlkFlatHint;

// The hint window itself; shown above all windows without taking the focus.
class TlkFlatHintWindow : public QWidget {
    Q_OBJECT

public:
    explicit TlkFlatHintWindow(const TlkFlatHint& settings);

    // Measures the text, places the hint beside the mouse position (global) and shows it.
    void ActivateHint(const QPoint& mouse, const QString& hint);

    QString hintText() const { return text_; }
    HintCorner arrowCorner() const { return corner_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TlkFlatHint& settings_;
    QString text_;
    HintCorner corner_ = HintCorner::TopLeft;
};

// Installed once (on the main window): from then on every tool tip of the application shows in a
// TlkFlatHintWindow with these colours, width and font. Hints show after half a second, follow each other
// quickly between neighbouring controls, and hide after five seconds.
class TlkFlatHint : public QObject {
    Q_OBJECT

public:
    enum ColorIndex : int { ColorBackground = 0, ColorBorder = 1, ColorArrowBackground = 2, ColorArrow = 3 };

    static constexpr std::chrono::milliseconds kHintPause{500};
    static constexpr std::chrono::milliseconds kHintHidePause{5000};

    explicit TlkFlatHint(QObject* owner = nullptr);
    ~TlkFlatHint() override;

    QColor color(ColorIndex index) const { return colors_[index]; }
    void setColor(ColorIndex index, const QColor& color) { colors_[index] = color; }
    int maxHintWidth() const { return maxHintWidth_; }
    void setMaxHintWidth(int width) { maxHintWidth_ = width; }
    QFont font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }

    // The window of the hint shown last; null before the first hint.
    TlkFlatHintWindow* hintWindow() const { return window_.get(); }
    void hideHint();
    bool isHideTimerActive() const { return hideTimer_.isActive(); }
    std::chrono::milliseconds hideTimerInterval() const { return hideTimer_.intervalAsDuration(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHint(QWidget* control, const QPoint& mouse);

    QColor colors_[4];
    int maxHintWidth_ = 200;
    QFont font_;
    std::unique_ptr<TlkFlatHintWindow> window_;
    QPointer<QWidget> control_;
    QTimer hideTimer_;
};

} // namespace almanest
