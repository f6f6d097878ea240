// Opening a reminder in the reminder editor, or bringing forward the editor that already has it open.
// An open editor is found by the reminder's ID, since two reminders may share a caption.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"

#include <cstdint>
#include <functional>

class QWidget;

namespace almanest {

// Implemented by the reminder editor window, so that the editor of a reminder can be found.
class IRemindEditorWindow {
public:
    virtual ~IRemindEditorWindow() = default;
    virtual int32_t EditedReminderId() const = 0;
};

// Creates a top-level editor window (deleted when it closes) loaded with the record for editing.
using RemindEditorFactory = std::function<QWidget*(const TScheduleInfo&)>;

// The visible editor window of that stored reminder; none for ID 0 (a reminder not yet stored).
QWidget* FindRemindEditor(int32_t reminderId);

// Brings the reminder's open editor to the front, or creates one, shows it (not modally) and brings it to
// the front. Returns the editor; none when the factory made none.
QWidget* OpenRemindEditor(const TScheduleInfo& info, const RemindEditorFactory& createEditor);

// OpenRemindEditor once the click that asks for it has returned, with copies of the record and the factory:
// the pop-up that was clicked may close on its countdown meanwhile, and the factory may first ask a locked
// group's password in a modal prompt.
void OpenRemindEditorLater(const TScheduleInfo& info, const RemindEditorFactory& createEditor);

} // namespace almanest
