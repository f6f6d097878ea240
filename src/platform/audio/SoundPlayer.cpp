// Plays the program's sounds through a sound output: sound files (WAV, MP3, MIDI), melodies in place of the
// PC speaker, and the spoken time.
#include "platform/audio/SoundPlayer.h"

#include "foundation/sound/SoundFiles.h"
#include "foundation/threads/MessagePump.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace almanest {
namespace {

// How long a melody may take beyond its own length (the device's start) before the wait gives up.
constexpr std::chrono::milliseconds kMelodyWaitMargin{2000};
constexpr std::chrono::milliseconds kMelodyWaitStep{10};

} // namespace

SoundPlayer::SoundPlayer(AudioOutput& output, std::filesystem::path soundFont)
    : output_(output), soundFont_(std::move(soundFont))
{
}

bool SoundPlayer::PlaySoundFile(const std::string& fileName)
{
    std::shared_ptr<IPcmSource> source = OpenSoundFile(fileName, soundFont_);
    std::erase_if(soundFiles_, [this](PlaybackId id) { return !output_.isPlaying(id); });
    const PlaybackId id = output_.play(std::move(source));
    if (id != 0) {
        soundFiles_.push_back(id);
    }
    return id != 0;
}

void SoundPlayer::StopSoundFiles()
{
    for (const PlaybackId id : soundFiles_) {
        output_.stop(id);
    }
    soundFiles_.clear();
}

bool SoundPlayer::StartMusic(const std::string& music)
{
    StopMusic();
    std::vector<TMelodyNote> notes = ParseMusicString(music);
    if (notes.empty()) {
        melody_.reset();
        melodyId_ = 0;
        return true;
    }
    melodyMs_ = MelodyDurationMs(notes);
    melody_ = std::make_shared<TMelodySource>(std::move(notes));
    melodyId_ = output_.play(melody_);
    return melodyId_ != 0;
}

bool SoundPlayer::PlayMusicString(const std::string& music)
{
    if (!StartMusic(music)) {
        return false;
    }
    WaitWhilePlaying(melodyId_, melodyMs_);
    return true;
}

void SoundPlayer::StopMusic()
{
    if (IsMusicPlaying()) {
        melody_->RequestStop();
    }
}

bool SoundPlayer::IsMusicPlaying() const
{
    return melody_ && output_.isPlaying(melodyId_);
}

bool SoundPlayer::StartVoiceTime(const std::filesystem::path& folder, TDateTime time)
{
    return output_.play(std::make_shared<TVoiceTimeSource>(folder, SpokenTimeWords(time))) != 0;
}

void SoundPlayer::WaitWhilePlaying(PlaybackId id, int64_t expectedMs)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(expectedMs) + kMelodyWaitMargin;
    while (output_.isPlaying(id) && std::chrono::steady_clock::now() < deadline) {
        if (!ProcessPendingMessages()) {
            return; // nothing would play the sound while this thread waited
        }
        std::this_thread::sleep_for(kMelodyWaitStep);
    }
}

} // namespace almanest
