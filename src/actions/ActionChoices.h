// The contents of the views that choose and list actions, without the widgets: the kind tree of the
// reminder editor, the action combo box and the rows of an action list view.
#pragma once

#include "actions/ActionKinds.h"

#include <string>
#include <string_view>
#include <vector>

namespace almanest {

// One group of the kind tree with its visible kinds in table order.
struct TActionTreeGroup {
    std::string_view Heading;
    int ImageIndex;
    std::vector<const TActionKind*> Kinds;
};

// The five groups; the hidden kinds are left out.
std::vector<TActionTreeGroup> ActionTreeGroups();

// One item of the action combo box. KindName is empty for the two first items and the group headings.
struct TActionComboItem {
    std::string Text;
    int ImageIndex; // -1: no image
    int Indent;
    std::string_view KindName;
};

// "默认提醒动作", "<多个提醒动作...>", then each group heading followed by its visible kinds (indent 1).
std::vector<TActionComboItem> ActionComboItems();

// The item to select for an action list: 0 for no action, 1 for several, for one action the item showing its
// caption; `current` when no item shows it.
int ActionComboIndexFor(const std::vector<TActionComboItem>& items, std::string_view list, int current);

// One row of an action list view: the kind's caption and image, and the action's params text.
struct TActionListRow {
    std::string Caption;
    int ImageIndex;
    std::string Action;
};

std::vector<TActionListRow> ActionListRows(std::string_view list);
// Whether the action list holds an action that ends the session or stops the machine (shut down, restart,
// log off, stand-by).
bool HasPowerAction(std::string_view list);
// The actions of the rows joined into an action list; rows without an action text are skipped.
std::string JoinActionRows(const std::vector<TActionListRow>& rows);

} // namespace almanest
