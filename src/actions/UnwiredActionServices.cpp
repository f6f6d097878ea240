// Action services that are not connected yet: each logs its absence and fails.
#include "actions/UnwiredActionServices.h"

#include <string>

namespace almanest {

// Returning false on every path lets a service log its absence and fail in a single return
// statement.
bool TUnwiredActionServices::Unavailable(std::string_view service)
{
    log_.Error(std::string("Action service not available: ") + std::string(service));
    return false;
}

bool TUnwiredActionServices::ShowReminderWindow(TReminderWindowKind, const TScheduleInfo&, const std::string&)
{
    return Unavailable("reminder window");
}

void TUnwiredActionServices::MsnMsgInfo(const std::string& text)
{
    // A void method has no failure to report, so the text itself goes into the log entry and the
    // message is not lost.
    Unavailable("message window: " + text);
}

void TUnwiredActionServices::MsnMsgInfoTitled(const std::string& text)
{
    Unavailable("message window: " + text);
}

void TUnwiredActionServices::MsnMsgError(const std::string& text)
{
    Unavailable("message window: " + text);
}

bool TUnwiredActionServices::PlayMediaFile(const std::string&)
{
    return Unavailable("sound playback");
}

bool TUnwiredActionServices::PlayMusicString(const std::string&)
{
    return Unavailable("melody playback");
}

bool TUnwiredActionServices::StartVoiceTime(const std::string&, TDateTime)
{
    return Unavailable("spoken time");
}

bool TUnwiredActionServices::AdjustTime(const std::string&)
{
    return Unavailable("network time");
}

bool TUnwiredActionServices::ShowNetWeather(const std::string&, const std::string&)
{
    return Unavailable("weather report");
}

bool TUnwiredActionServices::SendNetMessage(const std::string&, const std::string&)
{
    return Unavailable("network message");
}

bool TUnwiredActionServices::SendMail(const TMailRequest&)
{
    return Unavailable("mail");
}

// Neither the kind of exit nor the force flag is looked at, and nothing is shut down.
bool TUnwiredActionServices::ConfirmSystemExit(TSystemExit, bool)
{
    return Unavailable("power control");
}

bool TUnwiredActionServices::OpenFile(const TOpenFileRequest&)
{
    return Unavailable("program start");
}

bool TUnwiredActionServices::ConfigureAction(std::string_view kindName, std::string&)
{
    // The kind name tells the log which dialog was wanted; params stays as the caller passed it.
    return Unavailable("settings dialog of " + std::string(kindName));
}

bool TUnwiredActionServices::ConfigurePowerAction(TSystemExit, std::string&)
{
    return Unavailable("power dialog");
}

bool TUnwiredActionServices::CheckPassword(const std::string& expected, const std::string&,
                                           const std::string&)
{
    // An empty expected password passes at once, and the short circuit keeps that case out of the
    // log. With "abc" expected no prompt can be shown, so the absence is logged and access is
    // refused.
    return expected.empty() || Unavailable("password prompt");
}

TActionServices TUnwiredActionServices::Services(std::string soundsPath)
{
    // Each *this converts to the interface wanted at its place. The interfaces are abstract, so
    // the bundle can only refer to this object, which must outlive it.
    return TActionServices{*this, *this, *this, *this, *this, *this, log_, std::move(soundsPath)};
}

} // namespace almanest
