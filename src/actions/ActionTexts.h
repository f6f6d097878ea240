// What the views show of actions and action lists: a kind's caption, hint and image, the number of actions
// in a list and the one-line summary of a list.
#pragma once

#include <string>
#include <string_view>

namespace almanest {

// The ActionName of one action's params text; empty when it has none.
std::string GetActionName(std::string_view action);
// The kind's display name; empty for a hidden kind and for a name that is no kind.
std::string GetActionCaption(std::string_view name);
// The kind's description; empty for a name that is no kind.
std::string GetActionHint(std::string_view name);
// The kind's image in the action image list; -1 for a name that is no kind.
int GetActionImageIndex(std::string_view name);
// 0 for a blank list, else the number of its actions.
int GetActionCount(std::string_view list);
// "默认提醒动作" for a blank list, else the captions of its actions joined by " + ".
std::string GetActionsSummary(std::string_view list);

} // namespace almanest
