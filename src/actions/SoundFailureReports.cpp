// Logging the failed sounds of the actions and telling the user once per failing thing.
#include "actions/SoundFailureReports.h"

namespace almanest {
namespace {

// The subject of every failure of the sound output: one report covers all sounds.
constexpr char kSoundOutput[] = "sound output";

constexpr char SSoundOutputFailed[] = "无法打开声音设备，提醒的声音没有播放。";
constexpr char SSoundFailed[] = "无法播放声音：";

} // namespace

void TSoundFailureReports::OutputFailed(std::string_view sound, bool test)
{
    Report(kSoundOutput, "No sound output could be opened for " + std::string(sound), SSoundOutputFailed,
           test);
}

void TSoundFailureReports::SoundFailed(const std::string& sound, std::string_view reason, bool test)
{
    const std::string why(reason);
    Report(sound, "Sound " + sound + " cannot be played: " + why, SSoundFailed + sound + "\n" + why, test);
}

void TSoundFailureReports::Report(const std::string& subject, std::string_view logText,
                                  const std::string& userText, bool test)
{
    log_.Error(logText);
    const bool firstTime = shown_.insert(subject).second;
    if (firstTime || test)
        messages_.MsnMsgError(userText);
}

} // namespace almanest
