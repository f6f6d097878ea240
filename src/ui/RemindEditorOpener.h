// Opening a reminder's editor from a pop-up window: the open editor of that reminder comes forward, or a new
// one opens.
#pragma once

#include "foundation/lkSchedule.h"

namespace almanest {

class RemindEditorOpener {
public:
    virtual ~RemindEditorOpener() = default;

    virtual void OpenRemindEditor(const TScheduleInfo& info) = 0;
};

} // namespace almanest
