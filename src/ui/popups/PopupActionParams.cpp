// The settings a pop-up window reads from its action's params (items 'Name=Value' joined by the byte 0x01,
// names without regard to letter case); missing or unreadable values give the defaults.
#include "ui/popups/PopupActionParams.h"

#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <limits>

namespace almanest {

namespace {

std::string ValueOf(std::string_view params, std::string_view name)
{
    return GetStrValue(params, name, kActionParamsSeparator);
}

// The value as an integer; nothing when it is missing or no number.
std::optional<int> IntegerOf(std::string_view params, std::string_view name)
{
    constexpr int32_t kNoNumber = std::numeric_limits<int32_t>::min();
    const int32_t value = StrToIntSafe(ValueOf(params, name), kNoNumber);
    if (value == kNoNumber)
        return std::nullopt;
    return value;
}

} // namespace

PopupActionParams PopupActionParams::Parse(std::string_view params, int defaultAutoCloseSec)
{
    PopupActionParams result;
    result.isTest = ValueOf(params, "isTestAction") == "1";
    result.isCustomNote = ValueOf(params, "isCustomNote") == "1";
    result.customNote = ValueOf(params, "CustomNote");
    result.isAutoClose = ValueOf(params, "isAutoClose") != "0";
    result.autoCloseSec = std::max(0, IntegerOf(params, "AutoCloseSec").value_or(defaultAutoCloseSec));
    if (const std::optional<int> blend = IntegerOf(params, "WinBlendValue"))
        result.opacity = std::clamp(*blend, 0, 255);
    return result;
}

} // namespace almanest
