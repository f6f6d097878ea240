// The hot key that brings the main window up: registered from the user's settings, released with the
// session, and a refused key reported once per attempt.
#pragma once

#include "platform/hotkey/GlobalHotKey.h"

#include <functional>
#include <string>

namespace almanest {

// The hot key's settings, section [system] of the user's settings file.
struct HotKeySettings {
    bool useActiveHotKey = false; // UseActiveHotKey
    int activeAppHotKey = 0;      // ActiveAppHotKey: a shortcut value, 0 for none
};

// The hot key's settings from the user's settings file (off and none when missing).
HotKeySettings ReadHotKeySettings(const std::string& settingFile);

class ActiveHotKey {
public:
    // `onPressed` brings the main window up; `showError` shows the error message window.
    ActiveHotKey(IGlobalHotKey& hotKey, std::function<void()> onPressed,
                 std::function<void(const std::string&)> showError);

    // With the hot key switched on: releases the former key and registers the configured one (none for 0).
    // A refused key leaves nothing registered and shows "热键： '<key>' 冲突！请重新设置热键".
    // With the hot key switched off nothing happens; the caller releases the key with Unregister.
    void Register(const HotKeySettings& settings);
    void Unregister();
    bool IsRegistered() const { return hotKey_.IsRegistered(); }

private:
    IGlobalHotKey& hotKey_;
    std::function<void()> onPressed_;
    std::function<void(const std::string&)> showError_;
};

} // namespace almanest
