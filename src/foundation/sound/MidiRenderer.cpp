// Renders MIDI files to 16-bit PCM with FluidSynth and a General MIDI sound font, as the sound goes out.
#include "foundation/sound/MidiRenderer.h"

#include "foundation/sound/FluidSynthLibrary.h"
#include "foundation/text/LibraryError.h"

#include <algorithm>

namespace almanest {
namespace {

constexpr std::size_t kMaxFrames = static_cast<std::size_t>(kMidiRenderFormat.SampleRate) * 3600;

template <auto Delete> struct Deleter {
    template <typename T> void operator()(T* object) const { (FluidSynth().*Delete)(object); }
};

// FluidSynth writes its complaints to the console; failures are reported through the return values.
void SilenceLibraryLog()
{
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        FluidSynth().SetLogFunction(level, nullptr, nullptr);
    }
}

} // namespace

// Declared in the order they are made; they go in the reverse order.
struct TMidiSource::Engine {
    std::unique_ptr<fluid_settings_t, Deleter<&TFluidSynthLibrary::DeleteSettings>> Settings;
    std::unique_ptr<fluid_synth_t, Deleter<&TFluidSynthLibrary::DeleteSynth>> Synth;
    std::unique_ptr<fluid_player_t, Deleter<&TFluidSynthLibrary::DeletePlayer>> Player;
};

TMidiSource::TMidiSource(const std::filesystem::path& file, const std::filesystem::path& soundFont)
    : engine_(std::make_unique<Engine>())
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw ElkError(SFileNotFound);
    }
    const TFluidSynthLibrary& fluid = FluidSynth();
    if (!fluid.IsMidiFile(file.c_str())) {
        throw ElkError("Not a MIDI file");
    }
    SilenceLibraryLog();
    engine_->Settings.reset(fluid.NewSettings());
    fluid.SettingsSetNum(engine_->Settings.get(), "synth.sample-rate", kMidiRenderFormat.SampleRate);
    // The player's clock is the count of rendered samples, so the song keeps its tempo however it is pulled.
    fluid.SettingsSetStr(engine_->Settings.get(), "player.timing-source", "sample");
    fluid.SettingsSetInt(engine_->Settings.get(), "synth.lock-memory", 0);
    engine_->Synth.reset(fluid.NewSynth(engine_->Settings.get()));
    if (!engine_->Synth || fluid.SynthSfLoad(engine_->Synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
        throw ElkError("The MIDI sound font could not be loaded: " + soundFont.string());
    }
    engine_->Player.reset(fluid.NewPlayer(engine_->Synth.get()));
    if (!engine_->Player || fluid.PlayerAdd(engine_->Player.get(), file.c_str()) != FLUID_OK ||
        fluid.PlayerPlay(engine_->Player.get()) != FLUID_OK) {
        throw ElkError("The MIDI file could not be played");
    }
}

TMidiSource::~TMidiSource() = default;

std::size_t TMidiSource::Read(int16_t* samples, std::size_t count)
{
    const TFluidSynthLibrary& fluid = FluidSynth();
    if (fluid.PlayerGetStatus(engine_->Player.get()) != FLUID_PLAYER_PLAYING ||
        framesRendered_ >= kMaxFrames) {
        return 0;
    }
    const auto frames = static_cast<int>(std::min<std::size_t>(count / 2, 4096));
    fluid.SynthWriteS16(engine_->Synth.get(), frames, samples, 0, 2, samples, 1, 2);
    framesRendered_ += static_cast<std::size_t>(frames);
    return static_cast<std::size_t>(frames) * 2;
}

} // namespace almanest
