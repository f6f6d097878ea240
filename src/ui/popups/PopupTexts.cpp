// The texts a default pop-up window shows: its caption, the due time and the note or status text.
#include "ui/popups/PopupTexts.h"

#include "actions/ActionKinds.h"
#include "foundation/text/StringRoutines.h"

#include <fmt/format.h>

namespace almanest {

std::string DefaultPopupCaption(const TScheduleInfo& info)
{
    return fmt::format("{}:{}({})", "提醒", info.Caption, info.ID);
}

std::string DueTimeText(TDateTime moment)
{
    const bool hasTime = TimeOf(moment) != 0;
    return "提醒于：" + FormatDateTime(hasTime ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd", moment);
}

PopupBody DefaultPopupBody(const TScheduleInfo& info, const PopupActionParams& params,
                           const std::string& status)
{
    if (params.isTest || IsBlank(status))
        return {params.isCustomNote ? params.customNote : info.DescriptRich, true};
    return {status, false};
}

std::string AutoCloseText(int secondsShown)
{
    return std::to_string(secondsShown) + "秒后自动关闭窗口";
}

} // namespace almanest
