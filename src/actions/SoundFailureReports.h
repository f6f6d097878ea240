// What becomes of a sound of a reminder's actions that cannot play: it is written to the log every time,
// and shown to the user once per session for each thing that failed, the sound output as a whole (no
// device, a format it refuses) or one sound (a missing file, one that does not decode). A reminder that
// fires every few minutes with a broken sound so tells its user once, not at every firing.
#pragma once

#include "actions/ActionServices.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace almanest {

class TSoundFailureReports {
public:
    TSoundFailureReports(IMessageWindows& messages, ILogSink& log) : messages_(messages), log_(log) {}

    // No sound output could be opened for the sound (named for the log).
    void OutputFailed(std::string_view sound, bool test);
    // The sound itself cannot play, for the reason given.
    void SoundFailed(const std::string& sound, std::string_view reason, bool test);

private:
    // Logs the failure and shows the text unless a failure of the same subject was shown before. A test run
    // is the user asking about this very sound, so it is always answered.
    void Report(const std::string& subject, std::string_view logText, const std::string& userText, bool test);

    IMessageWindows& messages_;
    ILogSink& log_;
    std::set<std::string, std::less<>> shown_;
};

} // namespace almanest
