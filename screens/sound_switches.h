#pragma once
// The music and effects switches of the run's pause canvas: a switch that is on silences its
// mixer group (-80 dB) and saves the level; off restores the level the menu's switches give.

namespace qv {

class World;

// Silences (off true) or restores the music group (music true) or the effects group, and saves it.
void SetSoundSwitch(World& world, bool music, bool off);
// Whether the saved level of the group is that of a silenced one.
bool IsSoundOff(World& world, bool music);

}  // namespace qv
