// The action services of the running program: message windows, the password prompt, the log file, program
// starts, the default pop-up window, the shutdown countdown, sounds, network messages, mail, network
// time, the weather report and the settings dialogs of the action kinds. The pop-up kinds other than the
// default window stay with the unwired stand-in, which logs and fails.
#pragma once

#include "actions/ActionServices.h"
#include "actions/NetworkActionServices.h"
#include "actions/UnwiredActionServices.h"
#include "platform/audio/LoadedAudioOutput.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/messenger/SmbclientMessenger.h"
#include "platform/processes/QtCommandRunner.h"
#include "ui/actionsettings/ActionConfigByKind.h"
#include "ui/main/SoundActionService.h"
#include "ui/main/WeatherReportService.h"
#include "ui/popups/PopupCascade.h"
#include "ui/popups/PopupContext.h"
#include "ui/popups/PopupRegistry.h"
#include "ui/shutdown/SystemExitActions.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace almanest {

class PowerControl;
class ProcessLauncher;
class TActionManager;
class TPopupReminderWindows;
class TRemindDB;
class TRemindDBTodayListUpdater;

// The log file through WriteLog.
class TWriteLogSink final : public ILogSink {
public:
    void Info(std::string_view text) override;
    void Error(std::string_view text) override;
};

class TProgramActionServices final : public IReminderWindows,
                                     public IMessageWindows,
                                     public ISystemActions,
                                     public IPasswordPrompt {
public:
    // `owner` is the window the dialogs are modal to (may be null).
    TProgramActionServices(std::unique_ptr<PowerControl> power, std::unique_ptr<ProcessLauncher> launcher,
                           QWidget* owner = nullptr);
    ~TProgramActionServices() override;

    // The pop-up windows postpone reminders in the store and open their editor with the action manager.
    // Until this is called no pop-up opens.
    void AttachReminderStore(TRemindDB& db, TActionManager& actions);

    bool ShowReminderWindow(TReminderWindowKind kind, const TScheduleInfo& info,
                            const std::string& params) override;
    void MsnMsgInfo(const std::string& text) override;
    void MsnMsgInfoTitled(const std::string& text) override;
    void MsnMsgError(const std::string& text) override;
    // The shutdown countdown, then the power request; a refusal is logged and shown.
    bool ConfirmSystemExit(TSystemExit exit, bool force) override;
    // Programs are started with their argument list, a name without a folder also from PATH; other files are
    // opened with their desktop program.
    bool OpenFile(const TOpenFileRequest& request) override;
    bool CheckPassword(const std::string& expected, const std::string& prompt,
                       const std::string& caption) override;

    ILogSink& Log() { return log_; }
    IPasswordPrompt& Password() { return *this; }
    IMessageWindows& Messages() { return *this; }
    // The program's sound player ("停止播放PC喇叭", "停止播放MP3").
    SoundPlayer& Player() { return player_; }
    // The weather report action's service.
    WeatherReportService& WeatherReport() { return weatherReport_; }
    const PopupRegistry& OpenPopups() const { return openPopups_; }
    // Every service bundled for a TActionManager. The settings dialogs keep the sound folder of the first
    // call.
    TActionServices Services(std::string soundsPath);

private:
    TWriteLogSink log_;
    TUnwiredActionServices unwired_{log_};
    std::unique_ptr<PowerControl> power_;
    std::unique_ptr<ProcessLauncher> launcher_;
    QWidget* owner_;
    TSystemExitActions systemExit_;
    LoadedAudioOutput audio_;
    SoundPlayer player_{audio_};
    SoundActionService sound_{player_, log_};
    QtCommandRunner commandRunner_;
    SmbclientMessenger messenger_{commandRunner_};
    WeatherReportService weatherReport_{log_};
    TNetworkActionServices network_{messenger_, weatherReport_};
    std::optional<ActionSettingsDialogs> dialogs_;
    PopupRegistry openPopups_;
    PopupCascade defaultWindowCascade_;
    std::unique_ptr<TRemindDBTodayListUpdater> todayList_;
    std::unique_ptr<PopupContext> popupContext_;
    std::unique_ptr<TPopupReminderWindows> popups_;
};

} // namespace almanest
