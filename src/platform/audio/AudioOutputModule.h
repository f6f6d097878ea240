// The module that holds the sound output through Qt Multimedia. The program loads it when the first sound
// plays (LoadedAudioOutput), so that Qt Multimedia and the sound libraries it brings (PulseAudio, the codecs)
// are not loaded at start-up. Its file name and the one function it exports.
#pragma once

#include "platform/audio/AudioOutput.h"

namespace almanest {

// The module's file name in the program's module folder (ProgramModuleFile); the build names it the same.
inline constexpr char kAudioOutputModuleFile[] = "almanest-audio.so";

} // namespace almanest

// A new sound output on the default audio device, owned by the caller, who deletes it through AudioOutput.
// Called on the thread of the QApplication. The module and the program share Qt and the C++ library, so the
// object crosses between them as it is.
extern "C" almanest::AudioOutput* almanest_new_audio_output();
