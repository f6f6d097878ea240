// The action services of the running program: the message windows, the password prompt, power requests,
// program starts and the log file are real; the services whose windows or players do not exist yet (pop-up
// windows, sound, network actions, settings dialogs) stay with the unwired stand-in, which logs and fails.
#pragma once

#include "actions/ActionServices.h"
#include "actions/UnwiredActionServices.h"

#include <memory>

class QWidget;

namespace almanest {

class PowerControl;
class ProcessLauncher;

// The log file through WriteLog.
class TWriteLogSink final : public ILogSink {
public:
    void Info(std::string_view text) override;
    void Error(std::string_view text) override;
};

class TProgramActionServices final : public IMessageWindows, public ISystemActions, public IPasswordPrompt {
public:
    // `owner` is the window the dialogs are modal to (may be null).
    TProgramActionServices(std::unique_ptr<PowerControl> power, std::unique_ptr<ProcessLauncher> launcher,
                           QWidget* owner = nullptr);
    ~TProgramActionServices() override;

    void MsnMsgInfo(const std::string& text) override;
    void MsnMsgInfoTitled(const std::string& text) override;
    void MsnMsgError(const std::string& text) override;
    // Until the countdown window exists, a Yes/No question stands in for it; Yes performs the exit.
    bool ConfirmSystemExit(TSystemExit exit, bool force) override;
    // Programs are started with their argument list; other files are opened with their desktop program.
    bool OpenFile(const TOpenFileRequest& request) override;
    bool CheckPassword(const std::string& expected, const std::string& prompt,
                       const std::string& caption) override;

    ILogSink& Log() { return log_; }
    IPasswordPrompt& Password() { return *this; }
    IMessageWindows& Messages() { return *this; }
    // Every service bundled for a TActionManager.
    TActionServices Services(std::string soundsPath);

private:
    TWriteLogSink log_;
    TUnwiredActionServices unwired_{log_};
    std::unique_ptr<PowerControl> power_;
    std::unique_ptr<ProcessLauncher> launcher_;
    QWidget* owner_;
};

} // namespace almanest
