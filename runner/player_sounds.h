#pragma once
// The runner's voice clips, by voice group, and the audio source they play on.

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"

namespace qv {

struct SoundsGroup {
    std::string groupName;
    ClipRef jump;
    ClipRef slide;
    ClipRef die;
};

class PlayerSounds : public Behaviour {
public:
    std::vector<SoundsGroup> sounds;
    Ref<AudioSource> audioSource;
    // The swish of a lane change, heard toward the side stepped to.
    ClipRef laneChange;

    // Creation: takes the audio source of the own object.
    void OnCreate() override;

    // The voice group of a character index: 0 for characters 0 and 3, 1 for
    // 1 and 2, nullptr for any other index or a group the content left out.
    const SoundsGroup* GroupFor(int character) const;
};

}  // namespace qv
