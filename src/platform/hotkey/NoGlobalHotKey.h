// The hot key of a desktop that has none (Wayland without an X server): the user was told so once at
// start-up, so a request for the hot key is taken quietly instead of being reported as a clash each time.
#pragma once

#include "platform/hotkey/GlobalHotKey.h"

namespace almanest {

class NoGlobalHotKey : public IGlobalHotKey {
public:
    bool Register(TShortCut, std::function<void()>) override { return true; }
    void Unregister() override {}
    bool IsRegistered() const override { return false; }
};

} // namespace almanest
