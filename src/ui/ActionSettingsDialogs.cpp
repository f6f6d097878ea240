// The table of the action kinds' settings dialogs and the dialog service built on it.
#include "ui/ActionSettingsDialogs.h"

#include "ui/FormActCfg_Win_Default.h"
#include "ui/FormActCfg_Win_Flat.h"
#include "ui/FormActCfg_Win_MagicFlash.h"
#include "ui/FormActCfg_Win_Msg.h"
#include "ui/FormActCfg_Win_Msn.h"
#include "ui/FormActCfg_Win_Note.h"

namespace almanest {

// Maps an action kind's name to the function that runs its settings dialog, and lets
// ActionSettingsDialogs::ConfigureAction dispatch through that map. The lambdas bring dialogs with
// different parameter lists to one signature, so a new kind needs one more entry and no change to
// the lookup. The table is built on the first call and shared by later ones. Names compare by
// character code, which is why Action_Win_MSN stands before Action_Win_MagicFlash.
const std::map<std::string, ActionDialogFunction, std::less<>>& ActionDialogTable()
{
    // One line per kind; keep the names sorted.
    static const std::map<std::string, ActionDialogFunction, std::less<>> table{
        {"Action_Win_Default",
         [](const ActionDialogContext& c, std::string& p) { return ConfigureWinDefault(c.owner, p); }},
        {"Action_Win_Flat",
         [](const ActionDialogContext& c, std::string& p) { return ConfigureWinFlat(c.owner, p); }},
        {"Action_Win_MSN",
         [](const ActionDialogContext& c, std::string& p) { return ConfigureWinMsn(c.owner, p); }},
        {"Action_Win_MagicFlash",
         [](const ActionDialogContext& c, std::string& p) {
             // This kind and Action_Win_Note also take the pop-ups of the context; the other
             // dialogs need just the owner window.
             return ConfigureWinMagicFlash(c.owner, p, c.popups);
         }},
        {"Action_Win_Msg",
         [](const ActionDialogContext& c, std::string& p) { return ConfigureWinMsg(c.owner, p); }},
        {"Action_Win_Note",
         [](const ActionDialogContext& c, std::string& p) { return ConfigureWinNote(c.owner, p, c.popups); }},
    };
    return table;
}

bool ActionSettingsDialogs::ConfigureAction(std::string_view kindName, std::string& params)
{
    const auto& table = ActionDialogTable();
    // The transparent std::less<> lets the string_view be looked up without building a
    // std::string.
    const auto found = table.find(kindName);
    // A kind without a dialog is no error: the caller gets false and params stays as it was.
    if (found == table.end())
        return false;
    return found->second(context_, params);
}

bool ActionSettingsDialogs::ConfigurePowerAction(TSystemExit initial, std::string& params)
{
    (void)initial;
    (void)params;
    return false;
}

} // namespace almanest
