// The power actions' exits as the actions see them: the shutdown countdown window, then the power request;
// the other system actions go to the services given for them.
#pragma once

#include "actions/ActionServices.h"
#include "platform/power/PowerControl.h"

namespace almanest {

class TSystemExitActions final : public ISystemActions {
public:
    TSystemExitActions(PowerControl& power, ISystemActions& otherActions)
        : power_(power), otherActions_(otherActions)
    {
    }

    bool ConfirmSystemExit(TSystemExit exit, bool force) override;
    bool OpenFile(const TOpenFileRequest& request) override;

private:
    PowerControl& power_;
    ISystemActions& otherActions_;
};

} // namespace almanest
