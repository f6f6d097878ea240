// The reminder windows of the actions as far as they are built: the default, note, floating and magic
// emoticon windows open here, every other kind goes to the windows given for them.
#include "ui/PopupReminderWindows.h"

#include "ui/FormAct_Win_Default.h"
#include "ui/FormAct_Win_Flat.h"
#include "ui/FormAct_Win_MagicFlash.h"
#include "ui/FormAct_Win_Note.h"

namespace almanest {

bool TPopupReminderWindows::ShowReminderWindow(TReminderWindowKind kind, const TScheduleInfo& info,
                                               const std::string& params)
{
    switch (kind) {
    case TReminderWindowKind::Default:
        ShowActWinDefault(info, params, context_);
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
    default:
        return otherKinds_.ShowReminderWindow(kind, info, params);
    }
}

} // namespace almanest
