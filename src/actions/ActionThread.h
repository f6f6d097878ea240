// One firing of a reminder: its own copy of the record and the run of its action chain on the main thread,
// after the reminder's password when it has one. An exception of the chain ends the chain, is logged and is
// shown once in an error message window.
#pragma once

#include "actions/ActionManager.h"
#include "actions/ActionServices.h"
#include "foundation/reminders/ScheduleInfo.h"

namespace almanest {

// The prompt of the password of a protected reminder.
inline constexpr char SRemindPasswordPrompt[] = "请输入提醒的密码：";

// What a firing runs with; every part outlives the queued runs.
struct TActionRunContext {
    TActionManager& Manager;
    IPasswordPrompt& Password;
    IMessageWindows& Messages;
    ILogSink& Log;
};

class TActionThread {
public:
    TActionThread(const TScheduleInfo& info, bool isTest) : ScheduleInfo(info), IsTest(isTest) {}

    // Asks for the password of a protected reminder, then runs the chain in the test or the run mode.
    void RunActions(const TActionRunContext& context) const;

    const TScheduleInfo ScheduleInfo;
    const bool IsTest;
};

} // namespace almanest
