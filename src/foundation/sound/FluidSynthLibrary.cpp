// libfluidsynth, loaded when the first MIDI sound is rendered.
#include "foundation/sound/FluidSynthLibrary.h"

#include "foundation/libraries/SharedLibrary.h"

namespace almanest {
namespace {

TFluidSynthLibrary LoadFluidSynth()
{
    // Static, so the library object outlives this call and the function pointers taken from it
    // stay usable.
    static const TSharedLibrary library("libfluidsynth.so.3", "libfluidsynth3");
    // The entries fill TFluidSynthLibrary by position, so their order must match its members. The
    // compiler cannot catch every swap: fluid_player_play and fluid_player_get_status have the
    // same signature.
    return {
        ALMANEST_FIND_FUNCTION(library, fluid_set_log_function),
        ALMANEST_FIND_FUNCTION(library, fluid_is_midifile),
        ALMANEST_FIND_FUNCTION(library, new_fluid_settings),
        ALMANEST_FIND_FUNCTION(library, delete_fluid_settings),
        ALMANEST_FIND_FUNCTION(library, fluid_settings_setnum),
        ALMANEST_FIND_FUNCTION(library, fluid_settings_setstr),
        ALMANEST_FIND_FUNCTION(library, fluid_settings_setint),
        ALMANEST_FIND_FUNCTION(library, new_fluid_synth),
        ALMANEST_FIND_FUNCTION(library, delete_fluid_synth),
        ALMANEST_FIND_FUNCTION(library, fluid_synth_sfload),
        ALMANEST_FIND_FUNCTION(library, fluid_synth_write_s16),
        ALMANEST_FIND_FUNCTION(library, new_fluid_player),
        ALMANEST_FIND_FUNCTION(library, delete_fluid_player),
        ALMANEST_FIND_FUNCTION(library, fluid_player_add),
        ALMANEST_FIND_FUNCTION(library, fluid_player_play),
        ALMANEST_FIND_FUNCTION(library, fluid_player_get_status),
    };
}

} // namespace

const TFluidSynthLibrary& FluidSynth()
{
    // The first caller runs the load while other threads arriving meanwhile wait for it. If the
    // load throws, the static stays uninitialised, which is why the next call starts over.
    static const TFluidSynthLibrary fluidSynth = LoadFluidSynth();
    return fluidSynth;
}

} // namespace almanest
