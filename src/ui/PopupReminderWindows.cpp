// The reminder windows of the actions as far as they are built: the default, MSN and message windows open
// here, every other kind goes to the windows given for them.
#include "ui/PopupReminderWindows.h"

#include "ui/FormAct_Win_Default.h"
#include "ui/FormAct_Win_Msg.h"
#include "ui/FormAct_Win_Msn.h"

namespace almanest {

bool TPopupReminderWindows::ShowReminderWindow(TReminderWindowKind kind, const TScheduleInfo& info,
                                               const std::string& params)
{
    switch (kind) {
    case TReminderWindowKind::Default:
        ShowActWinDefault(info, params, context_);
        return true;
    case TReminderWindowKind::Msn:
        ShowActWinMsn(info, params, context_);
        return true;
    case TReminderWindowKind::Msg:
        ShowActWinMsg(info, params, context_);
        return true;
    default:
        return otherKinds_.ShowReminderWindow(kind, info, params);
    }
}

} // namespace almanest
