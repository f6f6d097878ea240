// A global hot key for tests.
#include "platform/hotkey/FakeGlobalHotKey.h"

#include <utility>

namespace almanest {

// Keeps one registration in memory, and Press calls its handler directly. Register drops the
// former registration before it checks the new combination, so a refused request, for a held
// combination or an unknown key, leaves nothing registered.
bool FakeGlobalHotKey::Register(TShortCut shortCut, std::function<void()> onPressed)
{
    Unregister();
    if (heldElsewhere_.contains(shortCut) || !VirtualKeyToKeySym(shortCut & scKeyMask)) {
        return false;
    }
    shortCut_ = shortCut;
    onPressed_ = std::move(onPressed);
    registered_ = true;
    return true;
}

void FakeGlobalHotKey::Unregister()
{
    registered_ = false;
    shortCut_ = 0;
    onPressed_ = nullptr;
}

void FakeGlobalHotKey::Press(TShortCut shortCut) const
{
    if (registered_ && shortCut == shortCut_ && onPressed_) {
        onPressed_();
    }
}

} // namespace almanest
