// The desktop's system tray as Qt finds it (a StatusNotifier host over D-Bus or an X11 tray).
#pragma once

#include "platform/session/SystemTray.h"

namespace almanest {

class QtSystemTray : public ISystemTray {
public:
    bool IsAvailable() const override;
};

} // namespace almanest
