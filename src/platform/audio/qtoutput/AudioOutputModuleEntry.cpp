// The function the sound output module exports: the program's one way into the module.
#include "platform/audio/AudioOutputModule.h"
#include "platform/audio/qtoutput/QtAudioOutput.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT almanest::AudioOutput* almanest_new_audio_output()
{
    return new almanest::QtAudioOutput();
}
