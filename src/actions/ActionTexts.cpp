// Captions, hints, images, counts and summaries of actions for the views.
#include "actions/ActionTexts.h"

#include "actions/ActionKinds.h"
#include "foundation/text/StringList.h"
#include "foundation/text/StringRoutines.h"

namespace almanest {

namespace {

constexpr std::string_view kSummarySeparator = " + ";

} // namespace

// Expects the params of one action, not a whole list; GetActionsSummary splits the list first and
// passes each piece here.
std::string GetActionName(std::string_view action)
{
    return GetStrValue(action, kActionNameKey, kActionParamsSeparator);
}

std::string GetActionCaption(std::string_view name)
{
    const TActionKind* kind = FindActionKind(name);
    return kind ? std::string(kind->Caption) : std::string();
}

std::string GetActionHint(std::string_view name)
{
    const TActionKind* kind = FindActionKind(name);
    return kind ? std::string(kind->Hint) : std::string();
}

int GetActionImageIndex(std::string_view name)
{
    const TActionKind* kind = FindActionKind(name);
    return kind ? kind->ImageIndex : -1;
}

int GetActionCount(std::string_view list)
{
    // A blank list counts as 0 although the default actions run for it, so 0 does not mean that
    // the reminder does nothing.
    if (IsBlank(list)) {
        return 0;
    }
    StringList pieces;
    StrToStringList(list, kActionListSeparator, pieces);
    // Pieces are counted without looking up their kinds, so hidden and unknown actions count too.
    return static_cast<int>(pieces.Count());
}

std::string GetActionsSummary(std::string_view list)
{
    if (IsBlank(list)) {
        return SDefaultActions;
    }
    StringList pieces;
    StrToStringList(list, kActionListSeparator, pieces);
    std::string summary;
    for (std::size_t i = 0; i < pieces.Count(); ++i) {
        if (i > 0) {
            summary += kSummarySeparator;
        }
        // A hidden or unknown kind adds an empty caption but keeps its separator: captions A, none
        // and C give "A +  + C".
        summary += GetActionCaption(GetActionName(pieces.Text(i)));
    }
    return summary;
}

} // namespace almanest
