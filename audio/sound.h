#pragma once
// One named entry of the sound library, set up by content.

#include <string>

#include "platform/audio.h"
#include "platform/ref.h"

namespace qv {

struct Sound {
    std::string audioName;
    ClipRef audioClip;
    // The clip's name in the audio system, for a clip that is not made yet when the library is
    // (songs render in the background after start): looked up again when the sound is played.
    std::string clipName;
    float pitch = 1;
    float volume = 1;  // 0 to 1
    bool loop = false;
    // Which mixer group the source plays through: songs go to the music group so the music switch
    // silences every one of them, the rest to the effects group.
    MixerGroup group = MixerGroup::Effects;
    // Made by the library at its creation; not content.
    Ref<AudioSource> source;
};

}  // namespace qv
