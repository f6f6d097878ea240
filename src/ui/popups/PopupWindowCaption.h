// The caption of the note, floating, magic emoticon, message and MSN pop-ups, "提醒:" and the reminder's ID,
// by which a reminder's open window of a kind is found.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"

#include <string>

namespace almanest {

inline std::string PopupWindowCaption(const TScheduleInfo& info)
{
    return "提醒:" + std::to_string(info.ID);
}

} // namespace almanest
