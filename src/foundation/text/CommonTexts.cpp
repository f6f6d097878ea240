// Small text routines the main window and the dialogs share.
#include "foundation/text/CommonTexts.h"

#include "foundation/text/StringRoutines.h"

namespace almanest {

namespace {

constexpr std::string_view kCRMarker = "<#C_CR>";

} // namespace

std::string ReplaceFirstText(std::string_view find, std::string_view text, std::string_view replacement)
{
    const int position = lkPos(find, text);
    if (position == 0) {
        return std::string(text);
    }
    const auto start = static_cast<std::size_t>(position - 1);
    return std::string(text.substr(0, start)).append(replacement).append(text.substr(start + find.size()));
}

std::string ExpandCRMarkers(std::string_view text)
{
    // Each round replaces the first marker found without regard to case, as long as an exact one is left.
    std::string result(text);
    while (DbcsPos(result, kCRMarker, 1) > 0) {
        result = ReplaceFirstText(kCRMarker, result, "\n\r");
    }
    return result;
}

} // namespace almanest
