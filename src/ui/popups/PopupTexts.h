// The texts a default pop-up window shows: its caption, the due time and the note or status text.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "ui/popups/PopupActionParams.h"

#include <string>

namespace almanest {

// "提醒:" + caption + "(" + ID + ")".
std::string DefaultPopupCaption(const TScheduleInfo& info);

// "提醒于：" and the moment in the program's date-time format ("yyyy-mm-dd hh:nn:ss"; the date alone when the
// moment has no time of day).
std::string DueTimeText(TDateTime moment);

struct PopupBody {
    std::string text;
    bool isRichText; // the reminder's rich-text note (or the custom note), else a plain status text
    bool operator==(const PopupBody&) const = default;
};

// What the window's note area shows: the custom note or the reminder's rich-text note, unless the status text
// (days until or since the trigger) is not blank outside a test run; then the status as plain text.
PopupBody DefaultPopupBody(const TScheduleInfo& info, const PopupActionParams& params,
                           const std::string& status);

// The countdown of a window that closes itself: "<seconds>秒后自动关闭窗口".
std::string AutoCloseText(int secondsShown);

} // namespace almanest
