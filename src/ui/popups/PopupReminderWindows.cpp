// The reminder windows of the actions: the default, MSN, message, note, floating and magic emoticon windows.
#include "ui/popups/PopupReminderWindows.h"

#include "ui/popups/DefaultPopup.h"
#include "ui/popups/FloatingPopup.h"
#include "ui/popups/MagicFlashPopup.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/MsnPopup.h"
#include "ui/popups/NotePopup.h"

namespace almanest {

// Passes a reminder, its unparsed params and the shared context to the function for the requested
// window kind. The openers report nothing back here, so true means that the kind was recognised
// and its opener called, not that a new window appeared. The switch has no default label, which
// lets a compiler warn when a new kind is left without a case.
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
    return false;
}

} // namespace almanest
