// The power actions' exits as the actions see them: the shutdown countdown window, then the power request;
// a request the system refuses is written to the log and shown once. The other system actions go to the
// services given for them.
#include "ui/shutdown/SystemExitActions.h"

#include "ui/shutdown/ShutdownCountdown.h"
#include "ui/shutdown/ShutdownWindow.h"

namespace almanest {

bool TSystemExitActions::ConfirmSystemExit(TSystemExit exit, bool force)
{
    // The exits are numbered as the exit flags of the countdown.
    const std::optional<PowerAnswer> answer =
        almanest::ConfirmSystemExit(power_, static_cast<int>(exit), force);
    if (!answer)
        return false;
    if (!answer->accepted)
        ReportRefusal(exit, force, answer->refusal);
    return answer->accepted;
}

bool TSystemExitActions::OpenFile(const TOpenFileRequest& request)
{
    return otherActions_.OpenFile(request);
}

void TSystemExitActions::ReportRefusal(TSystemExit exit, bool force, const std::string& refusal)
{
    const std::string verb = SystemExitVerb(static_cast<int>(exit), force);
    log_.Error("The system refused the power request (" + verb + "): " + refusal);
    messages_.MsnMsgError(verb + "失败！" + (refusal.empty() ? std::string() : "\n" + refusal));
}

} // namespace almanest
