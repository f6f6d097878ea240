// The reminder windows of the actions: the default, MSN, message, note, floating and magic emoticon windows.
#include "ui/PopupReminderWindows.h"

#include "ui/FormAct_Win_Default.h"
#include "ui/FormAct_Win_Flat.h"
#include "ui/FormAct_Win_MagicFlash.h"
#include "ui/FormAct_Win_Msg.h"
#include "ui/FormAct_Win_Msn.h"
#include "ui/FormAct_Win_Note.h"

namespace almanest {

// Picks the window function for the reminder's kind and hands it the reminder, its parameters and
// the shared pop-up context. The result tells only that the kind has a window here: the called
// functions report nothing back, so true comes whether or not a new window appeared.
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
    case TReminderWindowKind::Note:
        ShowActWinNote(info, params, context_);
        return true;
    case TReminderWindowKind::Flat:
        ShowActWinFlat(info, params, context_);
        return true;
    case TReminderWindowKind::MagicFlash:
        ShowMagicFlash(info, params, context_);
        return true;
    }
    // Reached only by a value without a case. As the switch has no default, compilers can warn
    // when a new kind is added without one.
    return false;
}

} // namespace almanest
