// The reminder windows of the actions: the default, MSN, message, note, floating and magic emoticon windows.
#pragma once

#include "actions/ActionServices.h"
#include "ui/popups/PopupContext.h"

namespace almanest {

class TPopupReminderWindows final : public IReminderWindows {
public:
    explicit TPopupReminderWindows(PopupContext& context) : context_(context) {}

    // A window counts as shown when this reminder's window of that kind is open already.
    bool ShowReminderWindow(TReminderWindowKind kind, const TScheduleInfo& info,
                            const std::string& params) override;

private:
    PopupContext& context_;
};

} // namespace almanest
