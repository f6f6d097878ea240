// PC-speaker melodies: the melody text, its notes, and the square-wave tones that stand in for the speaker.
#include "foundation/sound/PcSpeakerMelody.h"

#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <limits>

namespace almanest {
namespace {

constexpr int16_t kToneAmplitude = 8000;
// Marks an item part that is no integer (no note or length of a melody has this value).
constexpr int32_t kNotANumber = std::numeric_limits<int32_t>::min();

// Multiplies before dividing so that only the final fraction of a sample is lost: 90 ms gives 90 *
// 22050 / 1000 = 1984 samples.
std::size_t SamplesFor(int64_t milliseconds)
{
    return milliseconds <= 0 ? 0
                             : static_cast<std::size_t>(milliseconds * kSpeakerFormat.SampleRate / 1000 *
                                                        kSpeakerFormat.Channels);
}

} // namespace

int64_t NoteFrequency(int note)
{
    if (note < 0) {
        return 0;
    }
    int64_t multiplier = 1;
    // Each pass takes off one octave: note 14 becomes note 2 with multiplier 2, giving 258 * 2 =
    // 516 Hz.
    while (note >= 12) {
        multiplier *= 2;
        note -= 12;
        if (multiplier > kHighestToneHz) {
            break; // far beyond hearing: stays silent, and the doubling stops before it can overflow
        }
    }
    // After the early break the note can still be 12 or more, so the remainder keeps the index
    // inside the table. The multiplier is then 65536, which puts even the lowest entry above
    // kHighestToneHz.
    return kNoteFrequencies[static_cast<std::size_t>(note % 12)] * multiplier;
}

TMelodyNote PlayNote(int note, int length)
{
    // Held in 64 bits so that a very large length does not overflow when multiplied by the tempo
    // unit.
    const int64_t units = std::max(length, 0);
    if (note == kRestNote) {
        return {0, 0, units * kTempoUnitMs};
    }
    return {static_cast<int>(std::min<int64_t>(NoteFrequency(note), std::numeric_limits<int>::max())),
            (units - units / 10) * kTempoUnitMs, units * kTempoUnitMs / 10};
}

std::vector<TMelodyNote> ParseMusicString(std::string_view music)
{
    StringList items;
    StrToStrings(music, items, ";");
    std::vector<TMelodyNote> notes;
    for (const StringList::Line& line : items) {
        const std::string& item = line.Text;
        const std::size_t comma = item.find(',');
        if (comma == std::string::npos) {
            continue;
        }
        const int32_t note = StrToIntSafe(std::string_view(item).substr(0, comma), kNotANumber);
        const int32_t length = StrToIntSafe(std::string_view(item).substr(comma + 1), kNotANumber);
        // kNotANumber lies below kRestNote, so the first test rejects both an unreadable note and
        // one below -1; the length needs its own test.
        if (note < kRestNote || length == kNotANumber) {
            continue;
        }
        notes.push_back(PlayNote(note, length));
    }
    return notes;
}

int64_t MelodyDurationMs(const std::vector<TMelodyNote>& notes)
{
    int64_t total = 0;
    for (const TMelodyNote& note : notes) {
        total += note.ToneMs + note.SilenceMs;
    }
    return total;
}

int16_t SquareWaveSample(int64_t frequency, std::size_t index)
{
    if (frequency < kLowestToneHz || frequency > kHighestToneHz) {
        return 0;
    }
    // Each period is a high half followed by a low half.
    const auto halfPeriods = static_cast<int64_t>(index) * frequency * 2 / kSpeakerFormat.SampleRate;
    // At 441 Hz a period is 50 samples: indexes 0 to 24 give half-period 0 and are high, 25 to 49
    // give 1 and are low.
    return halfPeriods % 2 == 0 ? kToneAmplitude : -kToneAmplitude;
}

bool TMelodySource::StartNextNote()
{
    if (stopRequested_ || next_ >= notes_.size()) {
        return false;
    }
    // The index moves on before the note is played, so each note is started once; restarting
    // position_ also begins its wave with a high half.
    const TMelodyNote& note = notes_[next_++];
    frequency_ = note.Frequency;
    toneSamples_ = SamplesFor(note.ToneMs);
    noteSamples_ = toneSamples_ + SamplesFor(note.SilenceMs);
    position_ = 0;
    return true;
}

std::size_t TMelodySource::Read(int16_t* samples, std::size_t count)
{
    std::size_t written = 0;
    while (written < count) {
        // Both counters start at 0, so the first read starts the first note. A note of no samples
        // is passed over by the next turn of the outer loop.
        if (position_ >= noteSamples_ && !StartNextNote()) {
            break;
        }
        // position_ survives between calls, so a note cut off by a full buffer continues at the
        // same point of its wave in the next one.
        for (; written < count && position_ < noteSamples_; ++written, ++position_) {
            samples[written] = position_ < toneSamples_ ? SquareWaveSample(frequency_, position_) : 0;
        }
    }
    return written;
}

} // namespace almanest
