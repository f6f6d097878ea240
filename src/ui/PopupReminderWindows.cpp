// The reminder windows of the actions as far as they are built: the default window opens here, every other
// kind goes to the windows given for them.
#include "ui/PopupReminderWindows.h"

#include "ui/FormAct_Win_Default.h"

namespace almanest {

bool TPopupReminderWindows::ShowReminderWindow(TReminderWindowKind kind, const TScheduleInfo& info,
                                               const std::string& params)
{
    if (kind != TReminderWindowKind::Default)
        return otherKinds_.ShowReminderWindow(kind, info, params);
    ShowActWinDefault(info, params, context_);
    return true;
}

} // namespace almanest
