// A system tray for tests: present or missing as the test says.
#pragma once

#include "platform/session/SystemTray.h"

namespace almanest {

class FakeSystemTray : public ISystemTray {
public:
    explicit FakeSystemTray(bool available = true) : available_(available) {}

    bool IsAvailable() const override { return available_; }
    void SetAvailable(bool available) { available_ = available; }

private:
    bool available_;
};

} // namespace almanest
