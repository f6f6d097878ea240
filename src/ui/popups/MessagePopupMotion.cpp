// How the message reminder window appears and disappears (pull-curtain, fade or plain), and how the mouse
// over it holds it: the window's top, height and opacity step by step, free of any widget.
#include "ui/popups/MessagePopupMotion.h"

namespace almanest {

// Computes the toast's geometry and opacity one timer tick at a time, without touching a window.
// The caller repeats AppearStep until it stops answering Running, and DisappearStep until it
// answers Closed or TurnedBack, and reads top, height and opacity after a step. Mouse and close
// calls just set flags and opacity; the flags take effect in the next DisappearStep.
TFadeKind FadeKindOf(std::string_view fadeKind)
{
    if (fadeKind == "fkFade")
        return TFadeKind::Fade;
    if (fadeKind == "fkNormal")
        return TFadeKind::Normal;
    return TFadeKind::PullCurtain;
}

MsgWindowMotion::MsgWindowMotion(TFadeKind kind, int top, int fullHeight, bool startCollapsed,
                                 int targetOpacity)
    : kind_(kind), top_(top), fullHeight_(fullHeight),
      height_(kind == TFadeKind::PullCurtain && startCollapsed ? 0 : fullHeight), target_(targetOpacity),
      opacity_(targetOpacity), translucent_(targetOpacity != kOpaque)
{
    if (kind_ == TFadeKind::Fade) {
        opacity_ = kFadeStartOpacity;
        translucent_ = true;
    }
}

MsgWindowMotion::Result MsgWindowMotion::AppearStep()
{
    switch (kind_) {
    case TFadeKind::PullCurtain:
        // The last step covers just the rest, so top plus height stays constant and the lower edge
        // stands still. At 130 of 132 pixels, top moves up by 2, not 5.
        if (fullHeight_ < height_ + kStep) {
            top_ += height_ - fullHeight_;
            height_ = fullHeight_;
        } else {
            top_ -= kStep;
            height_ += kStep;
        }
        if (height_ < fullHeight_)
            return Result::Running;
        if (target_ != kOpaque) {
            translucent_ = true;
            opacity_ = target_;
        }
        return Result::Done;
    case TFadeKind::Fade:
        // With target 128 the opacity climbs 10, 15 and so on to 125, then is set to 128 exactly.
        if (opacity_ < target_ - kStep) {
            opacity_ += kStep;
            translucent_ = true;
            return Result::Running;
        }
        opacity_ = target_;
        return Result::Done;
    case TFadeKind::Normal:
        break;
    }
    return Result::Done;
}

MsgWindowMotion::Result MsgWindowMotion::DisappearStep()
{
    // Checked before anything moves, so a step that turns back leaves height and opacity
    // unchanged.
    if ((mouseInside_ || !closeRequested_) && !closeForced_)
        return Result::TurnedBack;
    switch (kind_) {
    case TFadeKind::PullCurtain:
        height_ -= kStep;
        top_ += kStep;
        return height_ <= 0 ? Result::Closed : Result::Running;
    case TFadeKind::Fade:
        if (opacity_ > kStep) {
            opacity_ -= kStep;
            return Result::Running;
        }
        return Result::Closed;
    case TFadeKind::Normal:
        break;
    }
    return Result::Closed;
}

void MsgWindowMotion::ForceClose()
{
    closeForced_ = true;
    closeRequested_ = true;
}

void MsgWindowMotion::MouseEntered()
{
    // After a click the mouse is usually still inside, and holding the window would undo the
    // forced close.
    if (closeForced_)
        return;
    mouseInside_ = true;
    closeRequested_ = false;
    opacity_ = kOpaque;
}

void MsgWindowMotion::MouseLeft(bool disappearing)
{
    mouseInside_ = false;
    if (!disappearing)
        opacity_ = target_;
}

} // namespace almanest
