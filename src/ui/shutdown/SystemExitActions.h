// The power actions' exits as the actions see them: the shutdown countdown window, then the power request;
// a request the system refuses is written to the log and shown once. The other system actions go to the
// services given for them.
#pragma once

#include "actions/ActionServices.h"
#include "platform/power/PowerControl.h"

namespace almanest {

class TSystemExitActions final : public ISystemActions {
public:
    TSystemExitActions(PowerControl& power, ISystemActions& otherActions, ILogSink& log,
                       IMessageWindows& messages)
        : power_(power), otherActions_(otherActions), log_(log), messages_(messages)
    {
    }

    // True when the countdown ended with the exit and the system accepted it.
    bool ConfirmSystemExit(TSystemExit exit, bool force) override;
    bool OpenFile(const TOpenFileRequest& request) override;

private:
    void ReportRefusal(TSystemExit exit, bool force, const std::string& refusal);

    PowerControl& power_;
    ISystemActions& otherActions_;
    ILogSink& log_;
    IMessageWindows& messages_;
};

} // namespace almanest
