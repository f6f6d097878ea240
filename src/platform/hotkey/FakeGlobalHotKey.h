// A global hot key for tests: combinations can be marked as held by another program, and a press can be
// simulated.
#pragma once

#include "platform/hotkey/GlobalHotKey.h"

#include <set>

namespace almanest {

class FakeGlobalHotKey : public IGlobalHotKey {
public:
    bool Register(TShortCut shortCut, std::function<void()> onPressed) override;
    void Unregister() override;
    bool IsRegistered() const override { return registered_; }

    // Another program holds this combination from now on.
    void HoldElsewhere(TShortCut shortCut) { heldElsewhere_.insert(shortCut); }
    // Presses the combination: the handler runs when exactly this combination is registered.
    void Press(TShortCut shortCut) const;

    TShortCut registeredShortCut() const { return registered_ ? shortCut_ : 0; }

private:
    std::set<TShortCut> heldElsewhere_;
    TShortCut shortCut_ = 0;
    bool registered_ = false;
    std::function<void()> onPressed_;
};

} // namespace almanest
