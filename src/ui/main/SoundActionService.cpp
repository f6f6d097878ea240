// The sound services of the reminder actions: sound files, melodies and the spoken time, played by the
// program's sound player.
#include "ui/main/SoundActionService.h"

namespace almanest {

bool SoundActionService::Started(bool started, std::string_view what)
{
    if (!started) {
        log_.Error("No sound output for " + std::string(what));
    }
    return started;
}

bool SoundActionService::PlayMediaFile(const std::string& fileName)
{
    return Started(player_.PlaySoundFile(fileName), fileName);
}

bool SoundActionService::PlayMusicString(const std::string& melody)
{
    return Started(player_.PlayMusicString(melody), "the melody");
}

bool SoundActionService::StartVoiceTime(const std::string& voiceFolder, TDateTime time)
{
    return Started(player_.StartVoiceTime(voiceFolder, time), "the spoken time");
}

} // namespace almanest
