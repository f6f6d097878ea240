// The settings a pop-up window reads from its action's params (items 'Name=Value' joined by the byte 0x01,
// names without regard to letter case); missing or unreadable values give the defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace almanest {

struct PopupActionParams {
    static constexpr int kDefaultAutoCloseSec = 15;

    bool isTest = false;       // isTestAction = "1": a test run that never postpones
    bool isCustomNote = false; // isCustomNote = "1": CustomNote is shown instead of the reminder's note
    std::string customNote;    // CustomNote
    bool isAutoClose = true;   // isAutoClose = "0" turns the countdown off
    int autoCloseSec = kDefaultAutoCloseSec; // AutoCloseSec; a negative number counts as 0
    std::optional<int> opacity; // WinBlendValue (0 transparent .. 255 opaque); nothing leaves it opaque

    // `defaultAutoCloseSec` is used when AutoCloseSec is missing or no number.
    static PopupActionParams Parse(std::string_view params, int defaultAutoCloseSec = kDefaultAutoCloseSec);
};

} // namespace almanest
