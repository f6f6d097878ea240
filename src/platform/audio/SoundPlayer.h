// Plays the program's sounds through a sound output: sound files (WAV, MP3, MIDI), melodies in place of the
// PC speaker, and the spoken time.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/sound/MidiRenderer.h"
#include "foundation/sound/PcSpeakerMelody.h"
#include "platform/audio/AudioOutput.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace almanest {

class SoundPlayer {
public:
    explicit SoundPlayer(AudioOutput& output, std::filesystem::path soundFont = kGeneralMidiSoundFont);

    // Opens the file and starts playing it (MP3 and MIDI decode as they play); returns at once. Raises
    // ElkError "File not found!" for a missing file and ElkError for one that does not decode; false when no
    // sound output could be opened.
    bool PlaySoundFile(const std::string& fileName);
    // Ends every sound file still playing.
    void StopSoundFiles();

    // Starts playing a melody text and returns at once; a melody still playing is asked to stop. True when
    // it started, and for a melody without a playable note.
    bool StartMusic(const std::string& music);
    // Starts the melody and returns when it has ended or was stopped. Meanwhile the windows' pending
    // messages are processed, so that they stay responsive and StopMusic can be reached; without a message
    // pump on this thread it returns at once and the melody plays on.
    bool PlayMusicString(const std::string& music);
    // Lets the note being played end and starts no further note; nothing when no melody plays.
    void StopMusic();
    bool IsMusicPlaying() const;

    // Starts announcing the time (0: now) with the word files of the folder and returns at once; false when
    // no sound output could be opened. Announcements started close together may overlap.
    bool StartVoiceTime(const std::filesystem::path& folder, TDateTime time);

private:
    void WaitWhilePlaying(PlaybackId id, int64_t expectedMs);

    AudioOutput& output_;
    std::filesystem::path soundFont_;
    std::vector<PlaybackId> soundFiles_;
    PlaybackId melodyId_ = 0;
    int64_t melodyMs_ = 0;
    std::shared_ptr<TMelodySource> melody_;
};

} // namespace almanest
