// The global hot key of an X11 session: a passive key grab on the root window through an XCB connection of
// its own, whose events a socket notifier reads on the GUI thread.
#pragma once

#include "platform/hotkey/GlobalHotKey.h"

#include <cstdint>
#include <memory>

struct xcb_connection_t;
class QSocketNotifier;

namespace almanest {

class X11GlobalHotKey : public IGlobalHotKey {
public:
    X11GlobalHotKey();
    ~X11GlobalHotKey() override;
    X11GlobalHotKey(const X11GlobalHotKey&) = delete;
    X11GlobalHotKey& operator=(const X11GlobalHotKey&) = delete;

    // Connects to the display named by $DISPLAY on the first call; false without an X11 session.
    bool Register(TShortCut shortCut, std::function<void()> onPressed) override;
    void Unregister() override;
    bool IsRegistered() const override { return registered_; }

private:
    bool Connect();
    std::uint8_t KeyCodeOf(std::uint32_t keySym) const;
    bool Grab();
    void Ungrab();
    void ReadEvents();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t rootWindow_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::uint8_t keyCode_ = 0;
    std::uint16_t modifiers_ = 0;
    bool registered_ = false;
    std::function<void()> onPressed_;
};

} // namespace almanest
