// Sound files and the spoken time: decoding a sound file by its kind, and the word files that announce a
// time in Chinese.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/settings/FolderFile.h"
#include "foundation/sound/PcmSource.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace almanest {

// The sound of a file, decoded by its extension without regard to letter case: ".mp3" through the MP3
// decoder, ".mid", ".midi" and ".rmi" rendered with the sound font, anything else read as WAV. MP3 and
// MIDI are decoded as they play. Raises ElkError "File not found!" for a missing file and ElkError for one
// that does not decode.
std::shared_ptr<IPcmSource> OpenSoundFile(const std::filesystem::path& file,
                                          const std::filesystem::path& soundFont);

// The words ("timenow", "pm", "t02", ...) that announce the hour and minute, in the order they are spoken.
std::vector<std::string> SpokenTimeWords(int hour, int minute);
// The words for a time; 0 means now.
std::vector<std::string> SpokenTimeWords(TDateTime time);

// Speaks a sequence of word files one after the other: each is read only when the one before has ended,
// so an announcement costs the caller no waiting. A missing or unreadable word file is silent and the
// others still play. The sound takes the format of the first readable file; later ones are converted.
class TVoiceTimeSource final : public IPcmSource {
public:
    // `folder` holds the files, named by the word and ".wav".
    TVoiceTimeSource(std::filesystem::path folder, std::vector<std::string> words);

    TPcmFormat Format() const override { return format_; }
    std::size_t Read(int16_t* samples, std::size_t count) override;

private:
    // The sound of the next word that can be read; false when no word is left.
    bool LoadNextWord();

    std::filesystem::path folder_;
    std::vector<std::string> words_;
    std::size_t next_ = 0;
    TPcmFormat format_;
    bool formatKnown_ = false;
    TPcmSound current_;
    std::size_t position_ = 0;
};

} // namespace almanest
