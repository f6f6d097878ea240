// The power actions' exits as the actions see them: the shutdown countdown window, then the power request;
// the other system actions go to the services given for them.
#include "ui/shutdown/SystemExitActions.h"

#include "ui/shutdown/ShutdownWindow.h"

namespace almanest {

bool TSystemExitActions::ConfirmSystemExit(TSystemExit exit, bool force)
{
    // The exits are numbered as the exit flags of the countdown.
    return almanest::ConfirmSystemExit(power_, static_cast<int>(exit), force);
}

bool TSystemExitActions::OpenFile(const TOpenFileRequest& request)
{
    return otherActions_.OpenFile(request);
}

} // namespace almanest
