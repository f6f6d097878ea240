// Sound files and the spoken time: decoding a sound file by its kind, and the word files that announce a
// time in Chinese.
#include "foundation/sound/SoundFiles.h"

#include "foundation/sound/MidiRenderer.h"
#include "foundation/sound/Mp3Decoder.h"
#include "foundation/sound/WavFile.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/StringRoutines.h"

#include <algorithm>

namespace almanest {
namespace {

// "t" and the number with two digits.
std::string NumberWord(int number)
{
    return "t" + IntToStrZero(number, 2);
}

// Both bounds are inclusive: 0 to 6 gives "am0", 7 to 12 "am1", 13 to 18 "pm" and later hours
// "em", so noon still counts as "am1".
std::string DayPartWord(int hour)
{
    if (hour <= 6) {
        return "am0";
    }
    if (hour <= 12) {
        return "am1";
    }
    return hour <= 18 ? "pm" : "em";
}

// Folds the hour to the twelve-hour clock but keeps 12 as it is: 15 becomes "t03", 12 stays "t12",
// and midnight becomes "t00".
std::string HourWord(int hour)
{
    if (hour != 12) {
        hour %= 12;
    }
    // Hours 1 and 2 use the one-digit words "t1" and "t2", distinct from the "t01" and "t02" that
    // the minutes use.
    if (hour == 1 || hour == 2) {
        return "t" + std::to_string(hour);
    }
    return NumberWord(hour);
}

} // namespace

std::shared_ptr<IPcmSource> OpenSoundFile(const std::filesystem::path& file,
                                          const std::filesystem::path& soundFont)
{
    const std::filesystem::path resolved = ResolveFileNoCase(file);
    // The lower-cased extension lets ".MP3" and ".mp3" choose the same decoder.
    const std::string extension = AsciiLowerCase(resolved.extension().string());
    if (extension == ".mp3") {
        return std::make_shared<TMp3Source>(resolved);
    }
    if (extension == ".mid" || extension == ".midi" || extension == ".rmi") {
        return std::make_shared<TMidiSource>(resolved, soundFont);
    }
    return std::make_shared<TPcmBufferSource>(ReadWavFile(resolved));
}

// For example, 14:05 gives timenow, pm, t2, point, t00, t05, min; 14:35 ends in t30, t05, min;
// 14:00 stops after "point".
std::vector<std::string> SpokenTimeWords(int hour, int minute)
{
    std::vector<std::string> words{"timenow", DayPartWord(hour), HourWord(hour), "point"};
    if (minute == 0) {
        return words;
    }
    if (minute < 10) {
        words.insert(words.end(), {NumberWord(0), NumberWord(minute)});
    } else {
        // The tens are a word of their own: 12 is spoken as "t10", "t02", while 30 is "t30" alone.
        words.push_back("t" + std::to_string(minute / 10) + "0");
        if (minute % 10 != 0) {
            words.push_back(NumberWord(minute % 10));
        }
    }
    words.push_back("min");
    return words;
}

std::vector<std::string> SpokenTimeWords(TDateTime time)
{
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeTime(time == 0 ? Now() : time, hour, minute, second, millisecond);
    return SpokenTimeWords(hour, minute);
}

TVoiceTimeSource::TVoiceTimeSource(std::filesystem::path folder, std::vector<std::string> words)
    : folder_(std::move(folder)), words_(std::move(words))
{
    LoadNextWord(); // the first readable word sets the format
}

bool TVoiceTimeSource::LoadNextWord()
{
    while (next_ < words_.size()) {
        // The index moves on before the read, so a word that fails is not tried again and the loop
        // comes to an end.
        const std::string& word = words_[next_++];
        try {
            TPcmSound sound = ReadWavFile(ResolveFileNoCase(folder_ / (word + ".wav")));
            // The format is fixed once, because the caller of Format() relies on it for the whole
            // announcement.
            if (!formatKnown_) {
                format_ = sound.Format;
                formatKnown_ = true;
            }
            current_ = sound.Format == format_ ? std::move(sound) : ConvertPcm(sound, format_);
            position_ = 0;
            return true;
        } catch (const ElkError&) {
            // a missing or damaged word stays silent
        }
    }
    return false;
}

std::size_t TVoiceTimeSource::Read(int16_t* samples, std::size_t count)
{
    std::size_t written = 0;
    // One call may span several words: when the current one is used up, the next is loaded and
    // copied behind it in the same buffer.
    while (written < count) {
        if (position_ >= current_.Samples.size() && !LoadNextWord()) {
            break;
        }
        // CopyFrames advances position_ itself, which is what lets the next call go on inside the
        // same word.
        const std::size_t copied = CopyFrames(current_, position_, samples + written, count - written);
        if (copied == 0) {
            break; // room for less than one frame
        }
        written += copied;
    }
    return written;
}

} // namespace almanest
