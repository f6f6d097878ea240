// Runs the action chain of one firing with its password check, catching what the chain raises.
#include "actions/ActionThread.h"

#include <exception>
#include <string>

namespace almanest {

namespace {

// The log entry comes first, so it exists even if showing the window raises. Only the log names
// the reminder.
void ReportChainFailure(const TActionRunContext& context, const std::string& caption, const std::string& what)
{
    context.Log.Error("Actions of " + caption + " ended by an error: " + what);
    context.Messages.MsnMsgError(what);
}

} // namespace

void TActionThread::RunActions(const TActionRunContext& context) const
{
    // The password prompt lies inside the try as well, so an exception from it is reported like
    // one from the chain.
    try {
        if (ScheduleInfo.isSecurity &&
            !context.Password.CheckPassword(ScheduleInfo.Password, SRemindPasswordPrompt,
                                            ScheduleInfo.Caption)) {
            // Also reached when a prompt with this caption is already open: that firing ends
            // without running its actions.
            return;
        }
        context.Manager.DoActions(ScheduleInfo, IsTest ? amTest : amRun);
    } catch (const std::exception& error) {
        ReportChainFailure(context, ScheduleInfo.Caption, error.what());
    } catch (...) {
        ReportChainFailure(context, ScheduleInfo.Caption, "unknown error");
    }
}

} // namespace almanest
