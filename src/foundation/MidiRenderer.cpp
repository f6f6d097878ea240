// Renders MIDI files to 16-bit PCM with FluidSynth and a General MIDI sound font.
#include "foundation/MidiRenderer.h"

#include "foundation/lkConst.h"

#include <fluidsynth.h>
#include <memory>

namespace almanest {
namespace {

constexpr int kBlockFrames = 1024;
// 44100 * 600 = 26,460,000 frames, roughly 106 MB of 16-bit stereo, which bounds the memory one
// song can take.
constexpr std::size_t kMaxFrames = static_cast<std::size_t>(kMidiRenderFormat.SampleRate) * 600;

template <auto Delete> struct Deleter {
    template <typename T> void operator()(T* object) const { Delete(object); }
};
using Settings = std::unique_ptr<fluid_settings_t, Deleter<delete_fluid_settings>>;
using Synth = std::unique_ptr<fluid_synth_t, Deleter<delete_fluid_synth>>;
using Player = std::unique_ptr<fluid_player_t, Deleter<delete_fluid_player>>;

// FluidSynth writes its complaints to the console; failures are reported through the return values.
void SilenceLibraryLog()
{
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        // The log functions belong to the whole process, so this also silences any other use of
        // FluidSynth in it.
        fluid_set_log_function(level, nullptr, nullptr);
    }
}

void RenderBlock(fluid_synth_t* synth, TPcmSound& sound, int frames)
{
    const std::size_t at = sound.Samples.size();
    sound.Samples.resize(at + static_cast<std::size_t>(frames) * 2);
    // Taken after the resize, which may move the samples.
    int16_t* out = sound.Samples.data() + at;
    // Left starts at offset 0 and right at offset 1, both stepping by 2, which interleaves the
    // channels as L R L R.
    fluid_synth_write_s16(synth, frames, out, 0, 2, out, 1, 2);
}

} // namespace

TPcmSound RenderMidiFile(const std::filesystem::path& file, const std::filesystem::path& soundFont)
{
    std::error_code error;
    // With the error code a failing file system query yields false instead of throwing its own
    // exception, and so ends as a missing file.
    if (!std::filesystem::is_regular_file(file, error)) {
        throw ElkError(SFileNotFound);
    }
    if (!fluid_is_midifile(file.c_str())) {
        throw ElkError("Not a MIDI file");
    }
    SilenceLibraryLog();
    // Settings, synth and player are declared in this order so that they are destroyed in reverse,
    // each before the object it was built on.
    const Settings settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kMidiRenderFormat.SampleRate);
    // The player's clock follows the samples rendered rather than real time, so the song can be
    // rendered as fast as the machine allows.
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    const Synth synth(new_fluid_synth(settings.get()));
    if (!synth || fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
        throw ElkError("The MIDI sound font could not be loaded: " + soundFont.string());
    }
    const Player player(new_fluid_player(synth.get()));
    if (!player || fluid_player_add(player.get(), file.c_str()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK) {
        throw ElkError("The MIDI file could not be played");
    }
    TPcmSound sound{kMidiRenderFormat, {}};
    // The limit is checked between blocks, so a long song ends on a whole block: 25,840 blocks,
    // 160 frames past the limit. Reaching it is not an error.
    while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING && sound.FrameCount() < kMaxFrames) {
        RenderBlock(synth.get(), sound, kBlockFrames);
    }
    return sound;
}

} // namespace almanest
