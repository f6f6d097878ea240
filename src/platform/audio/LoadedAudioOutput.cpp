// The sound output of the module loaded when the first sound plays.
#include "platform/audio/LoadedAudioOutput.h"

#include "foundation/libraries/SharedLibrary.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/text/LibraryError.h"
#include "platform/audio/AudioOutputModule.h"

namespace almanest {

PlaybackId LoadedAudioOutput::play(std::shared_ptr<IPcmSource> source)
{
    AudioOutput* output = loadedOutput();
    return output != nullptr ? output->play(std::move(source)) : 0;
}

void LoadedAudioOutput::stop(PlaybackId id)
{
    if (output_) {
        output_->stop(id);
    }
}

bool LoadedAudioOutput::isPlaying(PlaybackId id) const
{
    return output_ && output_->isPlaying(id);
}

AudioOutput* LoadedAudioOutput::loadedOutput()
{
    if (!loadTried_) {
        loadTried_ = true;
        try {
            // The module stays loaded until the process ends, as every library opened this way.
            const TSharedLibrary module(moduleFile_.string(), "almanest");
            output_.reset(ALMANEST_FIND_FUNCTION(module, almanest_new_audio_output)());
        } catch (const ElkError& error) {
            loadError_ = error.what();
            WriteLog("No sound output: " + loadError_, llError);
        }
    }
    return output_.get();
}

} // namespace almanest
