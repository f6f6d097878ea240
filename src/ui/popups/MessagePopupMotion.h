// How the message reminder window appears and disappears (pull-curtain, fade or plain), and how the mouse
// over it holds it: the window's top, height and opacity step by step, free of any widget.
#pragma once

#include <string_view>

namespace almanest {

enum class TFadeKind { PullCurtain, Fade, Normal };

// "fkFade" fades, "fkNormal" is plain; any other value, "fkPullCurtain" included, pulls a curtain.
TFadeKind FadeKindOf(std::string_view fadeKind);

class MsgWindowMotion {
public:
    static constexpr int kStep = 5; // pixels or opacity units per tick
    static constexpr int kFadeStartOpacity = 10;
    static constexpr int kOpaque = 255;

    enum class Result { Running, Done, TurnedBack, Closed };

    MsgWindowMotion() = default;
    // A window `fullHeight` high whose top starts at `top`; with a curtain and `startCollapsed` it starts 0
    // high and grows upwards from `top`. A fade starts at opacity 10, otherwise at the target.
    MsgWindowMotion(TFadeKind kind, int top, int fullHeight, bool startCollapsed, int targetOpacity);

    // One tick of appearing; Done when the window is fully there.
    Result AppearStep();
    // One tick of disappearing. TurnedBack (appearing must start again) when the mouse is inside or no close
    // was requested, unless the close was forced; Closed when the window has gone.
    Result DisappearStep();

    void RequestClose() { closeRequested_ = true; }
    // A click: the window goes even with the mouse over it.
    void ForceClose();
    // The mouse entered the window: it is held at full opacity (not after a forced close).
    void MouseEntered();
    // The mouse left the window; the opacity returns to the target unless the window is disappearing.
    void MouseLeft(bool disappearing);

    TFadeKind kind() const { return kind_; }
    int top() const { return top_; }
    int height() const { return height_; }
    int opacity() const { return opacity_; }
    bool isTranslucent() const { return translucent_; }
    bool isMouseInside() const { return mouseInside_; }
    bool isCloseRequested() const { return closeRequested_; }
    bool isCloseForced() const { return closeForced_; }

private:
    TFadeKind kind_ = TFadeKind::PullCurtain;
    int top_ = 0;
    int fullHeight_ = 0;
    int height_ = 0;
    int target_ = kOpaque;
    int opacity_ = kOpaque;
    bool translucent_ = false;
    bool mouseInside_ = false;
    bool closeRequested_ = false;
    bool closeForced_ = false;
};

} // namespace almanest
