// A system tray for tests: present or missing as the test says.
#pragma once

#include "platform/session/SystemTray.h"

namespace almanest {

class FakeSystemTray : public ISystemTray {
public:
    explicit FakeSystemTray(bool available = true) : available_(available) {}

    bool IsAvailable() const override { return available_; }
    void SetAvailable(bool available) { available_ = available; }
    bool CanAppearLater() const override { return canAppearLater_; }
    void SetCanAppearLater(bool canAppearLater) { canAppearLater_ = canAppearLater; }

private:
    bool available_;
    bool canAppearLater_ = true;
};

} // namespace almanest
