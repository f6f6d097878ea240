// The sound services of the reminder actions: sound files, melodies and the spoken time, played by the
// program's sound player.
#pragma once

#include "actions/ActionServices.h"
#include "platform/audio/SoundPlayer.h"

namespace almanest {

class SoundActionService final : public ISoundActions {
public:
    SoundActionService(SoundPlayer& player, ILogSink& log) : player_(player), log_(log) {}

    // Raises ElkError "File not found!" for a missing file, and ElkError for one that does not decode.
    bool PlayMediaFile(const std::string& fileName) override;
    // Returns when the melody has ended or was stopped.
    bool PlayMusicString(const std::string& melody) override;
    bool StartVoiceTime(const std::string& voiceFolder, TDateTime time) override;

private:
    bool Started(bool started, std::string_view what);

    SoundPlayer& player_;
    ILogSink& log_;
};

} // namespace almanest
