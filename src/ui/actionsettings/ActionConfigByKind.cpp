// The table of the action kinds' settings dialogs and the dialog service built on it.
#include "ui/actionsettings/ActionConfigByKind.h"

#include "ui/actionsettings/ActionConfigDefaultPopup.h"
#include "ui/actionsettings/ActionConfigFloatingPopup.h"
#include "ui/actionsettings/ActionConfigMagicFlashPopup.h"
#include "ui/actionsettings/ActionConfigMessagePopup.h"
#include "ui/actionsettings/ActionConfigMsnPopup.h"
#include "ui/actionsettings/ActionConfigNetwork.h"
#include "ui/actionsettings/ActionConfigNotePopup.h"
#include "ui/actionsettings/ActionConfigSound.h"
#include "ui/actionsettings/ActionConfigSystem.h"
#include "ui/services/DialogOwner.h"

namespace almanest {
namespace {

// Maps the name of an action kind to the function that runs its settings dialog.
// ActionSettingsDialogs looks the name up in ActionDialogTable and calls the function found with a
// fresh context and the caller's params. The small functions here pick from that context just what
// their dialog needs, such as the sound service or the city code file, and pass params on by
// reference. The power kinds share one dialog, which ConfigurePowerAction also reaches without the
// table.
bool ConfigureSoundFile(const ActionDialogContext& context, std::string& params)
{
    return RunSettingsDialog<TFrmActCfg_Sound_PlaySound>(params, context.sound, context.soundsPath,
                                                         context.owner);
}

bool ConfigureMelody(const ActionDialogContext& context, std::string& params)
{
    return RunSettingsDialog<TFrmActCfg_Sound_PCSpeaker>(params, context.sound, context.stopMusic,
                                                         context.owner);
}

bool ConfigureRunExe(const ActionDialogContext& context, std::string& params)
{
    return RunSettingsDialog<TFrmActCfg_Sys_RunExe>(params, context.owner);
}

// The exit kind is an extra parameter, so this does not fit the table's signature by itself;
// PowerDialog binds it for the table, and ConfigurePowerAction passes it directly.
bool ConfigurePower(const ActionDialogContext& context, TSystemExit blankItem, std::string& params)
{
    return RunSettingsDialog<TFrmActCfg_Sys_Shutdown>(params, blankItem, context.owner);
}

// The power kinds share one dialog that starts on the kind's own exit when the params are blank.
ActionDialogFunction PowerDialog(TSystemExit blankItem)
{
    // blankItem is captured by value because the returned function stays in the table long after
    // PowerDialog has ended.
    return [blankItem](const ActionDialogContext& context, std::string& params) {
        return ConfigurePower(context, blankItem, params);
    };
}

bool ConfigureNetWeather(const ActionDialogContext& context, std::string& params)
{
    return RunSettingsDialog<TFrmActCfg_Net_NetWeather>(params, context.cityCodeFile, context.owner);
}

bool ConfigureNetSend(const ActionDialogContext& context, std::string& params)
{
    return RunSettingsDialog<TFrmActCfg_Net_NetSend>(params, context.network, context.owner);
}

bool ConfigureMail(const ActionDialogContext& context, std::string& params)
{
    return RunSettingsDialog<TFrmActCfg_Net_Mail>(params, context.owner);
}

} // namespace

// The table is built on the first call and shared afterwards. std::less<> lets find take a
// string_view without building a std::string. The map orders itself, so a misplaced line still
// works, but of two lines with the same name only the first would be kept.
const std::map<std::string, ActionDialogFunction, std::less<>>& ActionDialogTable()
{
    // One line per kind; keep the names sorted.
    static const std::map<std::string, ActionDialogFunction, std::less<>> table{
        {"Action_Net_Mail", ConfigureMail},
        {"Action_Net_NetSend", ConfigureNetSend},
        {"Action_Net_NetWeather", ConfigureNetWeather},
        {"Action_Sound_PCSpeaker", ConfigureMelody},
        {"Action_Sound_PlaySound", ConfigureSoundFile},
        {"Action_Sys_Logoff", PowerDialog(TSystemExit::Logoff)},
        {"Action_Sys_PowerState", PowerDialog(TSystemExit::PowerState)},
        {"Action_Sys_Reboot", PowerDialog(TSystemExit::Reboot)},
        {"Action_Sys_RunExe", ConfigureRunExe},
        {"Action_Sys_Shutdown", PowerDialog(TSystemExit::Shutdown)},
        {"Action_Win_Default",
         [](const ActionDialogContext& c, std::string& p) { return ConfigureWinDefault(c.owner, p); }},
        {"Action_Win_Flat",
         [](const ActionDialogContext& c, std::string& p) { return ConfigureWinFlat(c.owner, p); }},
        {"Action_Win_MSN",
         [](const ActionDialogContext& c, std::string& p) { return ConfigureWinMsn(c.owner, p); }},
        {"Action_Win_MagicFlash",
         [](const ActionDialogContext& c, std::string& p) {
             // popups is itself a callable that may be unset, so it is tested before the call and
             // the dialog gets a null pointer in its place. It is called when the dialog is
             // opened, not when the table is built.
             return ConfigureWinMagicFlash(c.owner, p, c.popups ? c.popups() : nullptr);
         }},
        {"Action_Win_Msg",
         [](const ActionDialogContext& c, std::string& p) { return ConfigureWinMsg(c.owner, p); }},
        {"Action_Win_Note",
         [](const ActionDialogContext& c, std::string& p) {
             return ConfigureWinNote(c.owner, p, c.popups ? c.popups() : nullptr);
         }},
    };
    return table;
}

// An unknown kind returns false and leaves params untouched; for a known one the result is
// whatever its dialog function returns.
bool ActionSettingsDialogs::ConfigureAction(std::string_view kindName, std::string& params)
{
    const auto& table = ActionDialogTable();
    const auto found = table.find(kindName);
    if (found == table.end())
        return false;
    return found->second(CurrentContext(), params);
}

bool ActionSettingsDialogs::ConfigurePowerAction(TSystemExit initial, std::string& params)
{
    // The caller names the starting exit here, so no kind name is needed and the table is not
    // consulted.
    return ConfigurePower(CurrentContext(), initial, params);
}

ActionDialogContext ActionSettingsDialogs::CurrentContext() const
{
    // Works on a copy, so the owner found for one dialog never replaces the one stored in
    // context_. The owner is asked for again on each call because the current dialog owner can
    // change between calls.
    ActionDialogContext context = context_;
    context.owner = DialogOwnerScope::Current(context_.owner);
    return context;
}

} // namespace almanest
