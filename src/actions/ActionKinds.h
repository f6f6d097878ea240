// The 24 built-in action kinds of a reminder's action chain: their names, groups, images, captions and
// hints, the five group headings, the modes an action runs in and the separators of action lists.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace almanest {

// What an action method is asked to do.
enum TActionMode : uint8_t {
    amCaption = 0, // put the kind's display name into the params argument
    amHint = 1,    // put the kind's description into the params argument
    amRun = 2,     // perform the action
    amTest = 3,    // perform it as a test
    amConfig = 4   // edit its settings in its dialog
};

// Between the actions of an ActionList; the items of one ActionParams are joined by kActionParamsSeparator.
inline constexpr std::string_view kActionListSeparator = "\x02";
inline constexpr std::string_view kActionNameKey = "ActionName";
inline constexpr std::string_view kTestActionKey = "isTestAction";
inline constexpr char kDefaultActionsText[] = "ActionName=Action_Win_Default";
// Shown for a blank action list: the default actions run.
inline constexpr char SDefaultActions[] = "默认提醒动作";
// The combo box item that stands for a list of several actions.
inline constexpr char SMultiActions[] = "<多个提醒动作...>";

struct TActionKind {
    std::string_view Name;
    int Group; // 1..4
    int ImageIndex;
    std::string_view Caption; // empty: a hidden kind, left out of the tree and the combo box
    std::string_view Hint;
};

struct TActionGroup {
    std::string_view Heading;
    int ImageIndex;
};

inline constexpr int kActionKindCount = 24;
inline constexpr int kActionGroupCount = 5;

// The kinds in the order the tree and the combo box show them.
extern const std::array<TActionKind, kActionKindCount> ActionKinds;
// The group headings 1..5 at indexes 0..4; group 5 has no kind.
extern const std::array<TActionGroup, kActionGroupCount> ActionGroups;

// The kind whose name equals `name` exactly (letter case included), or nullptr.
const TActionKind* FindActionKind(std::string_view name);

} // namespace almanest
