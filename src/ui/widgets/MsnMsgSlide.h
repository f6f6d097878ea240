// The vertical movement of a message window: sliding in by its own height, staying, sliding out again.
#pragma once

namespace almanest {

class MsnMsgSlide {
public:
    enum class Phase { SlidingIn, Staying, SlidingOut, Finished };

    static constexpr int kStepPixels = 8;

    MsnMsgSlide() = default;
    // A window of the given height that starts with its top at startTop.
    MsnMsgSlide(int startTop, int height) : startTop_(startTop), height_(height), top_(startTop) {}

    // One timer tick: moves 8 pixels up while sliding in (until the bottom edge reaches the start top), down
    // while sliding out (until the top is back within 2 pixels of the start top). Other phases stay put.
    void step();
    // Starts sliding out from sliding in or staying (the stay time is over, or the window was clicked).
    void slideOut();

    int top() const { return top_; }
    Phase phase() const { return phase_; }

private:
    int startTop_ = 0;
    int height_ = 0;
    int top_ = 0;
    Phase phase_ = Phase::SlidingIn;
};

} // namespace almanest
