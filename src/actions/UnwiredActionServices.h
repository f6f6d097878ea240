// Stands in for the action services whose windows and platform parts are not connected yet: every call
// writes an error to the log and reports failure, so an action never claims to have done what it could not.
#pragma once

#include "actions/ActionServices.h"

namespace almanest {

class TUnwiredActionServices final : public IReminderWindows,
                                     public IMessageWindows,
                                     public ISoundActions,
                                     public INetworkActions,
                                     public ISystemActions,
                                     public IActionDialogs,
                                     public IPasswordPrompt {
public:
    explicit TUnwiredActionServices(ILogSink& log) : log_(log) {}

    bool ShowReminderWindow(TReminderWindowKind kind, const TScheduleInfo& info,
                            const std::string& params) override;
    void MsnMsgInfo(const std::string& text) override;
    void MsnMsgInfoTitled(const std::string& text) override;
    void MsnMsgError(const std::string& text) override;
    bool PlayMediaFile(const std::string& fileName) override;
    bool PlayMusicString(const std::string& melody) override;
    bool StartVoiceTime(const std::string& voiceFolder, TDateTime time) override;
    bool AdjustTime(const std::string& server) override;
    bool ShowNetWeather(const std::string& cityId, const std::string& cityName) override;
    bool SendNetMessage(const std::string& host, const std::string& message) override;
    bool SendMail(const TMailRequest& mail) override;
    bool ConfirmSystemExit(TSystemExit exit, bool force) override;
    bool OpenFile(const TOpenFileRequest& request) override;
    bool ConfigureAction(std::string_view kindName, std::string& params) override;
    bool ConfigurePowerAction(TSystemExit initial, std::string& params) override;
    bool CheckPassword(const std::string& expected, const std::string& prompt,
                       const std::string& caption) override;

    // The services of this object bundled for a TActionManager.
    TActionServices Services(std::string soundsPath);

private:
    bool Unavailable(std::string_view service);

    ILogSink& log_;
};

} // namespace almanest
