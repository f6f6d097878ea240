// The global hot key: a key combination that reaches the program wherever the keyboard focus is.
#pragma once

#include "platform/hotkey/ShortCut.h"

#include <functional>

namespace almanest {

class IGlobalHotKey {
public:
    virtual ~IGlobalHotKey() = default;

    // Grabs the combination and calls `onPressed` (on the GUI thread) whenever it is pressed. A former
    // grab of this object is released first. False, with nothing grabbed, when the system refuses: another
    // program holds the combination, there is no X11 session, or the key is unknown.
    virtual bool Register(TShortCut shortCut, std::function<void()> onPressed) = 0;

    // Releases the grab, if any.
    virtual void Unregister() = 0;

    virtual bool IsRegistered() const = 0;
};

} // namespace almanest
