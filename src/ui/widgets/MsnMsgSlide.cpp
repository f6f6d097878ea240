// The vertical movement of a message window: sliding in by its own height, staying, sliding out again.
#include "ui/widgets/MsnMsgSlide.h"

namespace almanest {

void MsnMsgSlide::step()
{
    switch (phase_) {
    case Phase::SlidingIn:
        top_ -= kStepPixels;
        if (top_ + height_ <= startTop_)
            phase_ = Phase::Staying;
        break;
    case Phase::SlidingOut:
        top_ += kStepPixels;
        if (top_ >= startTop_ - 2)
            phase_ = Phase::Finished;
        break;
    case Phase::Staying:
    case Phase::Finished:
        break;
    }
}

void MsnMsgSlide::slideOut()
{
    if (phase_ == Phase::SlidingIn || phase_ == Phase::Staying)
        phase_ = Phase::SlidingOut;
}

} // namespace almanest
