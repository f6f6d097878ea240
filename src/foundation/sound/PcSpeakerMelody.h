// PC-speaker melodies: the melody text, its notes, and the square-wave tones that stand in for the speaker.
//
// A melody text is items 'note,length' joined by ";": note -1 is a rest, 0 to 11 are the notes of the
// table, each further 12 an octave higher; the length counts tempo units of 100 ms. Nine tenths of a note
// sound and the last tenth is silent.
#pragma once

#include "foundation/sound/PcmSource.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

namespace almanest {

inline constexpr std::array<int, 12> kNoteFrequencies{230, 244, 258, 274, 289, 307,
                                                      325, 345, 365, 387, 410, 434};
inline constexpr int kTempoUnitMs = 100;
inline constexpr int kRestNote = -1;
// The tones are synthesised at this rate, one channel.
inline constexpr TPcmFormat kSpeakerFormat{22050, 1};
// The lowest and highest frequency the tone generator sounds; others are silent.
inline constexpr int kLowestToneHz = 19;
inline constexpr int kHighestToneHz = 32767;

// One note of a melody: a tone of `Frequency` Hz (0 for a rest) for `ToneMs`, then silence for `SilenceMs`.
struct TMelodyNote {
    int Frequency = 0;
    int64_t ToneMs = 0;
    int64_t SilenceMs = 0;
    bool operator==(const TMelodyNote&) const = default;
};

// The frequency of a note: the table's value doubled for each octave above the first; 0 below note 0.
int64_t NoteFrequency(int note);
// The note of a melody item; a rest is all silence. Negative lengths count as 0.
TMelodyNote PlayNote(int note, int length);
// The notes of a melody text in order. Items that are not two integers, and notes below -1, are skipped.
std::vector<TMelodyNote> ParseMusicString(std::string_view music);
// The length of the notes in milliseconds.
int64_t MelodyDurationMs(const std::vector<TMelodyNote>& notes);

// Sample `index` of a square wave of the frequency in the speaker format; 0 when the frequency is outside
// the range the tone generator sounds.
int16_t SquareWaveSample(int64_t frequency, std::size_t index);

// Plays notes one after the other. A stop request lets the note being played end and starts no other.
class TMelodySource final : public IPcmSource {
public:
    explicit TMelodySource(std::vector<TMelodyNote> notes) : notes_(std::move(notes)) {}

    TPcmFormat Format() const override { return kSpeakerFormat; }
    std::size_t Read(int16_t* samples, std::size_t count) override;
    // May be called from any thread.
    void RequestStop() { stopRequested_ = true; }

private:
    bool StartNextNote();

    std::vector<TMelodyNote> notes_;
    std::size_t next_ = 0;
    // The note being played, generated sample by sample so that a long note costs no memory.
    int64_t frequency_ = 0;
    std::size_t toneSamples_ = 0;
    std::size_t noteSamples_ = 0;
    std::size_t position_ = 0;
    std::atomic<bool> stopRequested_ = false;
};

} // namespace almanest
