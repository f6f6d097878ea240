// The reminder windows of the actions as far as they are built: the default, note, floating and magic
// emoticon windows open here, every other kind goes to the windows given for them.
#pragma once

#include "actions/ActionServices.h"
#include "ui/PopupContext.h"

namespace almanest {

class TPopupReminderWindows final : public IReminderWindows {
public:
    TPopupReminderWindows(PopupContext& context, IReminderWindows& otherKinds)
        : context_(context), otherKinds_(otherKinds)
    {
    }

    // A window counts as shown when this reminder's window of that kind is open already.
    bool ShowReminderWindow(TReminderWindowKind kind, const TScheduleInfo& info,
                            const std::string& params) override;

private:
    PopupContext& context_;
    IReminderWindows& otherKinds_;
};

} // namespace almanest
