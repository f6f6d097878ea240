// The action manager: dispatch by kind name, the action methods and the running of an action chain.
#include "actions/ActionManager.h"

#include "actions/ActionTexts.h"
#include "foundation/text/StringList.h"
#include "foundation/text/StringRoutines.h"

#include <QProcess>
#include <QString>
#include <algorithm>
#include <exception>

namespace almanest {

// Runs a reminder's action chain and answers requests about single actions. DoActions cuts the
// chain into actions and hands them one by one to DoAction, which sends built-in names through
// CallActionMethod and the kMethods table and other names to CallPluginAction. The action methods
// read their settings from the params text and do their work through services_, often by way of
// shared helpers for windows, sounds, dialogs and power. Their result matters, because false ends
// the chain. g_DefaultActions is the chain used when a reminder's own is blank.
std::string g_DefaultActions = kDefaultActionsText;

namespace {

constexpr char SNetTimeAdjusted[] = "网络对时成功！";
constexpr char SNetTimeFailed[] = "网络对时失败！";
constexpr char SMailSent[] = "发送邮件成功!";
constexpr char SMailFailed[] = "发送邮件失败!";

// Reads one item of an action's settings. Items have their own separator, apart from the one
// between actions, so a whole piece of the chain can be passed in.
std::string Param(std::string_view params, std::string_view key)
{
    return GetStrValue(params, key, kActionParamsSeparator);
}

// Stored paths may hold the Windows separator.
std::string StoredPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The folder part of a path with its trailing "/"; empty when the path has none.
std::string FolderOf(const std::string& path)
{
    // Looks for the forward slash only, so stored paths have to go through StoredPath first.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

TShowState ShowStateOf(std::string_view showType)
{
    // Text that is not a number counts as 0 and, like a number outside 1 to 3, gives the normal
    // window.
    switch (StrToIntSafe(showType, 0)) {
    case 1:
        return TShowState::Maximized;
    case 2:
        return TShowState::Minimized;
    case 3:
        return TShowState::Hidden;
    default:
        return TShowState::Normal;
    }
}

// The parameters of a program, split as a command line is: at spaces, with double quotes grouping.
std::vector<std::string> SplitRunParams(const std::string& runParams)
{
    std::vector<std::string> arguments;
    // For example, -f "my file.txt" becomes two arguments, -f and my file.txt, without the quotes.
    for (const QString& argument : QProcess::splitCommand(QString::fromStdString(runParams))) {
        arguments.push_back(argument.toStdString());
    }
    return arguments;
}

bool IsRunMode(TActionMode mode)
{
    // These two modes carry an action out. CallActionMethod answers amCaption and amHint itself,
    // so in a method it calls, false here means amConfig.
    return mode == amRun || mode == amTest;
}

} // namespace

std::string SoundFilePath(const std::string& storedName, const std::string& soundsPath)
{
    std::string fileName = StoredPath(storedName);
    // A bare name belongs to the sounds folder: ding.wav with /s/ gives /s/ding.wav, while
    // x\ding.wav becomes x/ding.wav and is not joined to it. soundsPath must end in a slash, as
    // nothing is put between the two.
    return FolderOf(fileName).empty() ? soundsPath + fileName : fileName;
}

// Decides the route DoAction takes. The match is exact, so a known name in other letter case goes
// to CallPluginAction.
bool IsBuiltInAction(std::string_view name)
{
    return FindActionKind(name) != nullptr;
}

// CallActionMethod searches this table by name, so its order is free and differs from that of
// ActionKinds. A name listed here must also be in ActionKinds, because its row there is used
// without a null check.
const TActionManager::NamedMethod TActionManager::kMethods[kActionKindCount] = {
    {"Action_Win_Default", &TActionManager::Action_Win_Default},
    {"Action_Win_Calendar", &TActionManager::Action_Win_Calendar},
    {"Action_Win_Msg", &TActionManager::Action_Win_Msg},
    {"Action_Win_Note", &TActionManager::Action_Win_Note},
    {"Action_Win_MSN", &TActionManager::Action_Win_MSN},
    {"Action_Win_Flat", &TActionManager::Action_Win_Flat},
    {"Action_Win_MSAgent", &TActionManager::Action_Win_MSAgent},
    {"Action_Win_MagicFlash", &TActionManager::Action_Win_MagicFlash},
    {"Action_Sound_PlaySound", &TActionManager::Action_Sound_PlaySound},
    {"Action_Sound_PCSpeaker", &TActionManager::Action_Sound_PCSpeaker},
    {"Action_Sound_VoiceTime", &TActionManager::Action_Sound_VoiceTime},
    {"Action_Net_NetTimeAdjust", &TActionManager::Action_Net_NetTimeAdjust},
    {"Action_Net_NetWeather", &TActionManager::Action_Net_NetWeather},
    {"Action_Net_NetSend", &TActionManager::Action_Net_NetSend},
    {"Action_Net_NetMsg", &TActionManager::Action_Net_NetMsg},
    {"Action_Net_Mail", &TActionManager::Action_Net_Mail},
    {"Action_Net_FTP", &TActionManager::Action_Net_FTP},
    {"Action_Net_CheckUpdate", &TActionManager::Action_Net_CheckUpdate},
    {"Action_Net_BrowseUrl", &TActionManager::Action_Net_BrowseUrl},
    {"Action_Sys_Shutdown", &TActionManager::Action_Sys_Shutdown},
    {"Action_Sys_Reboot", &TActionManager::Action_Sys_Reboot},
    {"Action_Sys_Logoff", &TActionManager::Action_Sys_Logoff},
    {"Action_Sys_PowerState", &TActionManager::Action_Sys_PowerState},
    {"Action_Sys_RunExe", &TActionManager::Action_Sys_RunExe},
};

bool TActionManager::DoAction(std::string_view name, const TScheduleInfo& info, TActionMode mode,
                              std::string& params)
{
    if (IsBuiltInAction(name)) {
        return CallActionMethod(name, info, mode, params);
    }
    return CallPluginAction(name, info, mode, params);
}

void TActionManager::DoActions(const TScheduleInfo& info, TActionMode mode)
{
    StringList pieces;
    StrToStringList(IsBlank(info.Actions) ? g_DefaultActions : info.Actions, kActionListSeparator, pieces);
    for (const StringList::Line& piece : pieces) {
        const std::string name = GetActionName(piece.Text);
        // A method may rewrite params, so each action gets its own copy and the reminder's chain
        // stays as it is.
        std::string params = piece.Text;
        // The first failure or missing name ends the chain. In a run of A, an unknown name and B,
        // where A succeeds, the unknown name is logged and B never starts.
        if (name.empty() || !DoAction(name, info, mode, params)) {
            return;
        }
    }
}

bool TActionManager::CallActionMethod(std::string_view name, const TScheduleInfo& info, TActionMode mode,
                                      std::string& params)
{
    const auto found = std::find_if(std::begin(kMethods), std::end(kMethods),
                                    [name](const NamedMethod& method) { return method.Name == name; });
    if (found == std::end(kMethods)) {
        return false;
    }
    const TActionKind& kind = *FindActionKind(name);
    switch (mode) {
    case amCaption:
        // Caption and hint replace the whole params text, so a caller that still needs the
        // settings must pass a copy.
        params = kind.Caption;
        return true;
    case amHint:
        params = kind.Hint;
        return true;
    case amRun:
    case amTest:
    case amConfig:
        return (this->*(found->Method))(info, mode, params);
    }
    return false;
}

bool TActionManager::CallPluginAction(std::string_view name, const TScheduleInfo&, TActionMode mode,
                                      std::string&)
{
    // Only an attempt to run or test an unknown name is logged; a request for its caption, hint or
    // settings just gets false.
    if (IsRunMode(mode)) {
        services_.Log.Error("No action kind named " + std::string(name));
    }
    return false;
}

// Calls play at once and reports both ways it can fail, a false result and a standard exception.
// It returns true even then, so a sound that cannot play does not keep the reminder's later
// actions from running.
bool TActionManager::PlaySound(TActionMode mode, const std::string& sound, const std::function<bool()>& play)
{
    const bool test = mode == amTest;
    try {
        if (!play()) {
            soundFailures_.OutputFailed(sound, test);
        }
    } catch (const std::exception& error) {
        soundFailures_.SoundFailed(sound, error.what(), test);
    }
    return true;
}

bool TActionManager::Configure(std::string_view name, std::string& params)
{
    const bool accepted = services_.Dialogs.ConfigureAction(name, params);
    // The name is written after the dialog, accepted or not, so params names its kind whatever the
    // dialog left there. Only the return value tells whether the settings were accepted.
    params = SetStrValue(params, kActionNameKey, name);
    return accepted;
}

// For kinds that have no settings dialog: configuring them succeeds at once and leaves a text that
// names the kind.
bool TActionManager::NameOnly(std::string_view name, std::string& params)
{
    params = SetStrValue(params, kActionNameKey, name);
    return true;
}

bool TActionManager::PopupWindow(TReminderWindowKind kind, std::string_view name, const TScheduleInfo& info,
                                 TActionMode mode, std::string& params)
{
    switch (mode) {
    case amRun:
        return services_.Windows.ShowReminderWindow(kind, info, params);
    case amTest:
        // The test mark goes into the text given to the window and is not assigned to params.
        return services_.Windows.ShowReminderWindow(kind, info, SetStrIntValue(params, kTestActionKey, 1));
    default:
        return Configure(name, params);
    }
}

// Serves the kinds without a window or feature of their own here. A run shows the default window
// with this action's params, so the reminder still appears; a test or a settings request does
// nothing and counts as success.
bool TActionManager::HiddenKind(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    if (mode == amRun) {
        return services_.Windows.ShowReminderWindow(TReminderWindowKind::Default, info, params);
    }
    return true;
}

bool TActionManager::Action_Win_Default(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    return PopupWindow(TReminderWindowKind::Default, "Action_Win_Default", info, mode, params);
}

bool TActionManager::Action_Win_Calendar(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    return HiddenKind(info, mode, params);
}

bool TActionManager::Action_Win_Msg(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    return PopupWindow(TReminderWindowKind::Msg, "Action_Win_Msg", info, mode, params);
}

bool TActionManager::Action_Win_Note(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    return PopupWindow(TReminderWindowKind::Note, "Action_Win_Note", info, mode, params);
}

bool TActionManager::Action_Win_MSN(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    return PopupWindow(TReminderWindowKind::Msn, "Action_Win_MSN", info, mode, params);
}

bool TActionManager::Action_Win_Flat(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    return PopupWindow(TReminderWindowKind::Flat, "Action_Win_Flat", info, mode, params);
}

bool TActionManager::Action_Win_MSAgent(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    return HiddenKind(info, mode, params);
}

bool TActionManager::Action_Win_MagicFlash(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    // The movie window has no test form: a test shows it as a run does.
    if (IsRunMode(mode)) {
        return services_.Windows.ShowReminderWindow(TReminderWindowKind::MagicFlash, info, params);
    }
    return Configure("Action_Win_MagicFlash", params);
}

bool TActionManager::Action_Sound_PlaySound(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    if (!IsRunMode(mode)) {
        return Configure("Action_Sound_PlaySound", params);
    }
    const std::string fileName = SoundFilePath(Param(params, "FileName"), services_.SoundsPath);
    // The lambda may capture fileName by reference because PlaySound calls it before returning.
    // The same path also names the sound in a failure report.
    return PlaySound(mode, fileName, [&] { return services_.Sound.PlayMediaFile(fileName); });
}

bool TActionManager::Action_Sound_PCSpeaker(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    if (!IsRunMode(mode)) {
        return Configure("Action_Sound_PCSpeaker", params);
    }
    const std::string melody = Param(params, "MusicString");
    // A blank melody plays nothing and counts as success, so the chain goes on. Failure reports
    // name the sound with this fixed text instead of the notes.
    return IsBlank(melody) ||
           PlaySound(mode, "the melody", [&] { return services_.Sound.PlayMusicString(melody); });
}

bool TActionManager::Action_Sound_VoiceTime(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    if (!IsRunMode(mode)) {
        return NameOnly("Action_Sound_VoiceTime", params);
    }
    // No slash is added in between, so SoundsPath has to end in one here as well.
    const std::string folder = services_.SoundsPath + "VoiceTime/";
    return PlaySound(mode, folder, [&] { return services_.Sound.StartVoiceTime(folder, 0); });
}

bool TActionManager::Action_Net_NetTimeAdjust(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    if (!IsRunMode(mode)) {
        return NameOnly("Action_Net_NetTimeAdjust", params);
    }
    // Stays false when AdjustTime throws, so an exception and a plain refusal lead to the same
    // failure message; the exception's text goes to the log only.
    bool adjusted = false;
    try {
        adjusted = services_.Network.AdjustTime("");
    } catch (const std::exception& error) {
        services_.Log.Error(std::string("Network time adjustment failed: ") + error.what());
    }
    if (adjusted) {
        services_.Messages.MsnMsgInfoTitled(SNetTimeAdjusted);
    } else {
        services_.Messages.MsnMsgError(SNetTimeFailed);
    }
    // A failed adjustment ends the chain, unlike a failed sound or weather report.
    return adjusted;
}

bool TActionManager::Action_Net_NetWeather(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    if (!IsRunMode(mode)) {
        return Configure("Action_Net_NetWeather", params);
    }
    const std::string cityId = Param(params, "CityID");
    const std::string cityName = Param(params, "CityName");
    if (IsBlank(cityId)) {
        // Nothing to fetch (a reminder made elsewhere may carry the city without its code); leave a trace.
        services_.Log.Error("Weather report skipped: no city code for the city \"" + cityName + "\"");
        return true;
    }
    // The report shows its own failure; the reminder's other actions still run.
    services_.Network.ShowNetWeather(cityId, cityName);
    return true;
}

bool TActionManager::Action_Net_NetSend(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    if (!IsRunMode(mode)) {
        return Configure("Action_Net_NetSend", params);
    }
    const std::string host = Param(params, "Host");
    const std::string message = Param(params, "Msg");
    // Checked from left to right: with a blank host or message nothing is sent, and the false
    // result ends the chain.
    return !IsBlank(host) && !IsBlank(message) && services_.Network.SendNetMessage(host, message);
}

bool TActionManager::Action_Net_NetMsg(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    return HiddenKind(info, mode, params);
}

bool TActionManager::Action_Net_Mail(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    if (!IsRunMode(mode)) {
        return Configure("Action_Net_Mail", params);
    }
    // The fields are filled by position, so this order must follow that of TMailRequest. The login
    // field is true only when SMTPLogin is exactly 1; a text such as true gives false.
    const TMailRequest mail{Param(params, "Address"),     Param(params, "From"),
                            Param(params, "Subject"),     Param(params, "Body"),
                            Param(params, "SMTPHost"),    Param(params, "SMTPLogin") == "1",
                            Param(params, "SMTPAccount"), Param(params, "SMTPPwd")};
    const bool sent = services_.Network.SendMail(mail);
    services_.Messages.MsnMsgInfo(sent ? SMailSent : SMailFailed);
    // A mail that was not sent ends the chain, after the message has told the user.
    return sent;
}

bool TActionManager::Action_Net_FTP(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    return HiddenKind(info, mode, params);
}

bool TActionManager::Action_Net_CheckUpdate(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    return HiddenKind(info, mode, params);
}

bool TActionManager::Action_Net_BrowseUrl(const TScheduleInfo& info, TActionMode mode, std::string& params)
{
    return HiddenKind(info, mode, params);
}

// Shared by the four power kinds. ownExit only sets the dialog's first choice; a run or a test
// obeys the stored ExitFlag, so an Action_Sys_Reboot whose flag stands for another exit asks for
// that one.
bool TActionManager::PowerAction(TSystemExit ownExit, TActionMode mode, std::string& params)
{
    // A missing or unreadable flag becomes -1, which falls outside 0 to 3, the range allowed into
    // the cast to TSystemExit.
    const int exitFlag = StrToIntSafe(Param(params, "ExitFlag"), -1);
    const bool usableFlag = exitFlag >= 0 && exitFlag <= 3;
    if (mode == amConfig) {
        // A new action, or one with an unusable flag such as 7, opens the dialog on the kind's own
        // exit; a stored flag from 0 to 3 is shown again.
        const TSystemExit initial =
            IsBlank(params) || !usableFlag ? ownExit : static_cast<TSystemExit>(exitFlag);
        return services_.Dialogs.ConfigurePowerAction(initial, params);
    }
    if (!usableFlag) {
        // The kind's own exit is not used as a fallback here: the error is logged and the false
        // result ends the chain.
        services_.Log.Error("Power action without a usable ExitFlag");
        return false;
    }
    // A test reaches this call too and makes the same request as a run. Force is asked for only
    // when isForce is exactly 1.
    return services_.System.ConfirmSystemExit(static_cast<TSystemExit>(exitFlag),
                                              Param(params, "isForce") == "1");
}

bool TActionManager::Action_Sys_Shutdown(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    return PowerAction(TSystemExit::Shutdown, mode, params);
}

bool TActionManager::Action_Sys_Reboot(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    return PowerAction(TSystemExit::Reboot, mode, params);
}

bool TActionManager::Action_Sys_Logoff(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    return PowerAction(TSystemExit::Logoff, mode, params);
}

bool TActionManager::Action_Sys_PowerState(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    return PowerAction(TSystemExit::PowerState, mode, params);
}

bool TActionManager::Action_Sys_RunExe(const TScheduleInfo&, TActionMode mode, std::string& params)
{
    if (!IsRunMode(mode)) {
        return Configure("Action_Sys_RunExe", params);
    }
    TOpenFileRequest request;
    // Converted before the working folder is cut from it: C:\Tools\a.exe gives C:/Tools/a.exe and
    // the folder C:/Tools/. A bare file name leaves the folder empty.
    request.FileName = StoredPath(Param(params, "FileName"));
    // Unlike the file name, the parameters do not go through StoredPath, so their backslashes stay
    // as stored.
    request.Arguments = SplitRunParams(Param(params, "RunParams"));
    request.WorkingFolder = FolderOf(request.FileName);
    request.Show = ShowStateOf(Param(params, "ShowType"));
    return services_.System.OpenFile(request);
}

} // namespace almanest
