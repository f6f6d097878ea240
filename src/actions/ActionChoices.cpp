// Builds the kind tree, the combo box items and the list rows of actions, and maps a list to its combo item.
#include "actions/ActionChoices.h"

#include "actions/ActionTexts.h"
#include "foundation/text/StringList.h"
#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <array>

namespace almanest {

namespace {

// Turns action list text into what the choosing and listing views show, and turns rows back into
// such text. Lists are cut at kActionListSeparator, and captions and images come from the kind
// tables or a lookup by action name. The combo items are built from the kind tree, so both hide
// the same kinds and keep the same order.
StringList SplitActions(std::string_view list)
{
    StringList pieces;
    StrToStrings(list, pieces, kActionListSeparator);
    return pieces;
}

} // namespace

std::vector<TActionTreeGroup> ActionTreeGroups()
{
    std::vector<TActionTreeGroup> groups;
    for (int group = 1; group <= kActionGroupCount; ++group) {
        // Group numbers start at 1 and the heading table at 0, so group 4 takes its heading from
        // index 3.
        const TActionGroup& heading = ActionGroups[group - 1];
        TActionTreeGroup node{heading.Heading, heading.ImageIndex, {}};
        for (const TActionKind& kind : ActionKinds) {
            if (kind.Group == group && !IsBlank(kind.Caption)) {
                node.Kinds.push_back(&kind);
            }
        }
        groups.push_back(std::move(node));
    }
    return groups;
}

std::vector<TActionComboItem> ActionComboItems()
{
    // ActionComboIndexFor returns 0 and 1 as literals for these two, so they must stay first and
    // in this order.
    std::vector<TActionComboItem> items = {{SDefaultActions, -1, 0, {}}, {SMultiActions, -1, 0, {}}};
    for (const TActionTreeGroup& group : ActionTreeGroups()) {
        items.push_back({std::string(group.Heading), group.ImageIndex, 0, {}});
        for (const TActionKind* kind : group.Kinds) {
            items.push_back({std::string(kind->Caption), kind->ImageIndex, 1, kind->Name});
        }
    }
    return items;
}

int ActionComboIndexFor(const std::vector<TActionComboItem>& items, std::string_view list, int current)
{
    const StringList pieces = SplitActions(list);
    if (pieces.Empty()) {
        return 0;
    }
    if (pieces.Count() > 1) {
        return 1;
    }
    const std::string caption = GetActionCaption(GetActionName(pieces.Text(0)));
    const auto found = std::find_if(items.begin(), items.end(), [&caption](const TActionComboItem& item) {
        return item.Text == caption;
    });
    // With the items of ActionComboItems, a list holding only Action_Win_Msg gives 4: two fixed
    // items, the first heading and the default window come before it.
    return found == items.end() ? current : static_cast<int>(found - items.begin());
}

std::vector<TActionListRow> ActionListRows(std::string_view list)
{
    std::vector<TActionListRow> rows;
    for (const StringList::Line& piece : SplitActions(list)) {
        const std::string name = GetActionName(piece.Text);
        // The row keeps the whole action text, not just the name, so that JoinActionRows can
        // rebuild the list.
        rows.push_back({GetActionCaption(name), GetActionImageIndex(name), piece.Text});
    }
    return rows;
}

bool HasPowerAction(std::string_view list)
{
    static constexpr std::array<std::string_view, 4> kPowerActions = {
        "Action_Sys_Shutdown", "Action_Sys_Reboot", "Action_Sys_Logoff", "Action_Sys_PowerState"};
    const StringList pieces = SplitActions(list);
    return std::any_of(pieces.begin(), pieces.end(), [](const StringList::Line& piece) {
        return std::find(kPowerActions.begin(), kPowerActions.end(), GetActionName(piece.Text)) !=
               kPowerActions.end();
    });
}

std::string JoinActionRows(const std::vector<TActionListRow>& rows)
{
    std::string list;
    for (const TActionListRow& row : rows) {
        if (row.Action.empty()) {
            continue;
        }
        // The separator waits until something is written, so rows A, empty, B give A and B with a
        // single separator between them.
        if (!list.empty()) {
            list += kActionListSeparator;
        }
        list += row.Action;
    }
    return list;
}

} // namespace almanest
