// The outside world of a reminder's actions as interfaces: pop-up and message windows, sound, network,
// power and program start, settings dialogs, the password prompt and the log. The windows and platform
// layers implement them; tests use fakes.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/ScheduleInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace almanest {

// The log of the program. Never hand it a password.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Info(std::string_view text) = 0;
    virtual void Error(std::string_view text) = 0;
};

enum class TReminderWindowKind { Default, Msg, Note, Msn, Flat, MagicFlash };

class IReminderWindows {
public:
    virtual ~IReminderWindows() = default;
    // Opens the pop-up window of that kind for the reminder, set up by the action's params, and returns at
    // once; false when the window could not be opened.
    virtual bool ShowReminderWindow(TReminderWindowKind kind, const TScheduleInfo& info,
                                    const std::string& params) = 0;
};

// The slide-in message windows.
class IMessageWindows {
public:
    virtual ~IMessageWindows() = default;
    virtual void MsnMsgInfo(const std::string& text) = 0;
    // An information window with the default title.
    virtual void MsnMsgInfoTitled(const std::string& text) = 0;
    virtual void MsnMsgError(const std::string& text) = 0;
};

class ISoundActions {
public:
    virtual ~ISoundActions() = default;
    // Each returns true when playing started.
    virtual bool PlayMediaFile(const std::string& fileName) = 0;
    virtual bool PlayMusicString(const std::string& melody) = 0;
    // Speaks the time (0: now) with the voice files of the folder.
    virtual bool StartVoiceTime(const std::string& voiceFolder, TDateTime time) = 0;
};

struct TMailRequest {
    std::string To, From, Subject, Body, SmtpHost;
    bool Login = false;
    std::string Account, Password;
    bool operator==(const TMailRequest&) const = default;
};

// The weather report of a city.
class IWeatherReport {
public:
    virtual ~IWeatherReport() = default;
    // Fetches and shows today's and tomorrow's forecast of a city, or a warning; true when the forecast was
    // shown.
    virtual bool ShowNetWeather(const std::string& cityId, const std::string& cityName) = 0;
};

class INetworkActions : public IWeatherReport {
public:
    // Sets the clock from a time server (empty: the built-in one). True when it was set; a failure gives
    // false or raises.
    virtual bool AdjustTime(const std::string& server) = 0;
    // True when the message was delivered.
    virtual bool SendNetMessage(const std::string& host, const std::string& message) = 0;
    // True when the mail was sent.
    virtual bool SendMail(const TMailRequest& mail) = 0;
};

// The exits of the power actions, numbered as their ExitFlag key.
enum class TSystemExit { Logoff = 0, Shutdown = 1, Reboot = 2, PowerState = 3 };

enum class TShowState { Normal, Maximized, Minimized, Hidden };

struct TOpenFileRequest {
    std::string FileName;
    std::vector<std::string> Arguments; // handed over as they are: no shell sees them
    std::string WorkingFolder;
    TShowState Show = TShowState::Normal;
    bool operator==(const TOpenFileRequest&) const = default;
};

class ISystemActions {
public:
    virtual ~ISystemActions() = default;
    // Shows the countdown of the exit and performs it when confirmed or when the countdown runs out; true
    // when it was performed.
    virtual bool ConfirmSystemExit(TSystemExit exit, bool force) = 0;
    // Starts a program, or opens a document with its program; true when it was started.
    virtual bool OpenFile(const TOpenFileRequest& request) = 0;
};

// The modal settings dialogs of the action kinds.
class IActionDialogs {
public:
    virtual ~IActionDialogs() = default;
    // Edits the params of the kind in its dialog; true on OK, which replaces them; Cancel leaves them.
    virtual bool ConfigureAction(std::string_view kindName, std::string& params) = 0;
    // The power dialog, starting on `initial`. On OK it writes the ActionName of the exit chosen, ExitFlag
    // and isForce into the params and returns true.
    virtual bool ConfigurePowerAction(TSystemExit initial, std::string& params) = 0;
};

class IPasswordPrompt {
public:
    virtual ~IPasswordPrompt() = default;
    // True at once when no password is expected; false when a prompt with the same caption is already open
    // (it is brought to the front) or when the user cancels; true when the user typed the expected password.
    virtual bool CheckPassword(const std::string& expected, const std::string& prompt,
                               const std::string& caption) = 0;
};

// What the action manager works with.
struct TActionServices {
    IReminderWindows& Windows;
    IMessageWindows& Messages;
    ISoundActions& Sound;
    INetworkActions& Network;
    ISystemActions& System;
    IActionDialogs& Dialogs;
    ILogSink& Log;
    std::string SoundsPath; // the program's sound folder, ending with "/"
};

} // namespace almanest
