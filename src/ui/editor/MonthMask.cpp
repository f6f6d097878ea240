// The twelve months of a monthly reminder as a text mask.
#include "ui/editor/MonthMask.h"

namespace almanest {

// Converts between a text mask and one flag per month. FromText includes a month for '1' and also
// when the text is too short, so "10" leaves out only February. WriteInto turns the flags back
// into digits.
MonthMask MonthMask::FromText(std::string_view mask)
{
    MonthMask result;
    for (int month = 1; month <= kMonths; ++month) {
        const auto index = static_cast<std::size_t>(month - 1);
        result.SetIncluded(month, index >= mask.size() || mask[index] == '1');
    }
    return result;
}

void MonthMask::SelectAll()
{
    months_.fill(true);
}

void MonthMask::Invert()
{
    for (bool& included : months_) {
        included = !included;
    }
}

std::string MonthMask::WriteInto(std::string_view mask) const
{
    std::string result;
    for (const bool included : months_) {
        result += included ? '1' : '0';
    }
    // Characters after the twelve month digits are carried over unchanged, so a mask of 14 keeps
    // its last two.
    if (mask.size() > kMonths) {
        result.append(mask.substr(kMonths));
    }
    return result;
}

} // namespace almanest
