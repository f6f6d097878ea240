// TActionManager: one method per built-in action kind, the dispatch from a kind's name to its method in the
// five modes, and the running of a reminder's whole action chain.
#pragma once

#include "actions/ActionKinds.h"
#include "actions/ActionServices.h"
#include "actions/SoundFailureReports.h"
#include "foundation/reminders/ScheduleInfo.h"

#include <functional>
#include <string>
#include <string_view>

namespace almanest {

// The actions that run for a reminder whose action list is blank: "ActionName=Action_Win_Default" until the
// user's settings replace it.
extern std::string g_DefaultActions;

// The file the sound action plays for its stored FileName: a name without a folder lies in `soundsPath`.
std::string SoundFilePath(const std::string& storedName, const std::string& soundsPath);

// Whether the name is one of the 24 kinds, letter case included.
bool IsBuiltInAction(std::string_view name);

class TActionManager {
public:
    explicit TActionManager(TActionServices services) : services_(std::move(services)) {}
    TActionManager(const TActionManager&) = delete;
    TActionManager& operator=(const TActionManager&) = delete;

    // Runs one action kind by name in a mode; params (one ActionParams text) are read and may be replaced.
    // Built-in kinds go to their method; other names to the plug-in hook, which does nothing and fails.
    // The result tells the chain whether to go on.
    bool DoAction(std::string_view name, const TScheduleInfo& info, TActionMode mode, std::string& params);

    // Runs the record's action list (the default actions when it is blank) in order, each action on its own
    // copy of its params. The chain stops at an item without ActionName and after an action that fails; a
    // sound that cannot play is reported and does not count as failing.
    // An exception of an action leaves at once; the caller handles it.
    void DoActions(const TScheduleInfo& info, TActionMode mode);

private:
    using ActionMethod = bool (TActionManager::*)(const TScheduleInfo&, TActionMode, std::string&);
    struct NamedMethod {
        std::string_view Name;
        ActionMethod Method;
    };
    static const NamedMethod kMethods[kActionKindCount];

    bool CallActionMethod(std::string_view name, const TScheduleInfo& info, TActionMode mode,
                          std::string& params);
    bool CallPluginAction(std::string_view name, const TScheduleInfo& info, TActionMode mode,
                          std::string& params);

    bool Action_Win_Default(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Win_Calendar(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Win_Msg(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Win_Note(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Win_MSN(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Win_Flat(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Win_MSAgent(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Win_MagicFlash(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Sound_PlaySound(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Sound_PCSpeaker(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Sound_VoiceTime(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Net_NetTimeAdjust(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Net_NetWeather(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Net_NetSend(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Net_NetMsg(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Net_Mail(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Net_FTP(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Net_CheckUpdate(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Net_BrowseUrl(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Sys_Shutdown(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Sys_Reboot(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Sys_Logoff(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Sys_PowerState(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool Action_Sys_RunExe(const TScheduleInfo& info, TActionMode mode, std::string& params);

    // The shapes that several kinds share.
    bool PopupWindow(TReminderWindowKind kind, std::string_view name, const TScheduleInfo& info,
                     TActionMode mode, std::string& params);
    bool HiddenKind(const TScheduleInfo& info, TActionMode mode, std::string& params);
    bool PowerAction(TSystemExit ownExit, TActionMode mode, std::string& params);
    // Plays one sound of a sound action. A sound that cannot play (no sound output, or the sound itself
    // raises) is logged and reported through soundFailures_, and does not stop the chain: always true.
    bool PlaySound(TActionMode mode, const std::string& sound, const std::function<bool()>& play);
    // Opens the kind's dialog; afterwards, on OK and Cancel alike, the params name the kind.
    bool Configure(std::string_view name, std::string& params);
    // Kinds without a dialog: the params only get the kind's name.
    static bool NameOnly(std::string_view name, std::string& params);

    TActionServices services_;
    TSoundFailureReports soundFailures_{services_.Messages, services_.Log};
};

} // namespace almanest
