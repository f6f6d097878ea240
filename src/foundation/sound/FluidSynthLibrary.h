// libfluidsynth, loaded when the first MIDI sound is rendered.
#pragma once

#include <fluidsynth.h>

namespace almanest {

// The libfluidsynth functions the MIDI renderer calls.
struct TFluidSynthLibrary {
    decltype(&fluid_set_log_function) SetLogFunction;
    decltype(&fluid_is_midifile) IsMidiFile;
    decltype(&new_fluid_settings) NewSettings;
    decltype(&delete_fluid_settings) DeleteSettings;
    decltype(&fluid_settings_setnum) SettingsSetNum;
    decltype(&fluid_settings_setstr) SettingsSetStr;
    decltype(&fluid_settings_setint) SettingsSetInt;
    decltype(&new_fluid_synth) NewSynth;
    decltype(&delete_fluid_synth) DeleteSynth;
    decltype(&fluid_synth_sfload) SynthSfLoad;
    decltype(&fluid_synth_write_s16) SynthWriteS16;
    decltype(&new_fluid_player) NewPlayer;
    decltype(&delete_fluid_player) DeletePlayer;
    decltype(&fluid_player_add) PlayerAdd;
    decltype(&fluid_player_play) PlayerPlay;
    decltype(&fluid_player_get_status) PlayerGetStatus;
};

// Loads libfluidsynth once per process; later calls return the same functions. Raises ElkError when it is
// not installed (a later call tries again). Safe from any thread.
const TFluidSynthLibrary& FluidSynth();

} // namespace almanest
