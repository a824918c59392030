/*
 * Fetches the audio source at creation and picks clips by character: an unmatched index keeps
 * group -1, which the bounds check turns into nullptr.
 */
#include "runner/player_sounds.h"

namespace qv {

void PlayerSounds::OnCreate() { audioSource = GetComponent<AudioSource>(); }

const SoundsGroup* PlayerSounds::GroupFor(int character) const {
    int group = -1;
    if (character == 0 || character == 3) group = 0;
    if (character == 1 || character == 2) group = 1;
    if (group < 0 || group >= static_cast<int>(sounds.size())) return nullptr;
    return &sounds[static_cast<size_t>(group)];
}

}  // namespace qv
