#pragma once
// The sound library's content: the button click, the five menu songs and "HappyAndFun".

#include <vector>

#include "audio/sound.h"

namespace qv {

class GameObject;
class World;

inline constexpr const char* kSoundLibraryName = "AudioManager";

// The records, in library order. Clips are looked up by name when played, so songs still being
// rendered in the background are found once they are in.
std::vector<Sound> SoundLibraryRecords(World& world);
// Puts the library object in the scene being built (a copy destroys itself when one exists).
void AddSoundLibrary(World& world);
// The run's music player on host (an object of the run scene): the five menu songs, of which
// the saved "Song", once one was chosen, plays in place of the menu song.
void AddRunMusic(GameObject& host);

}  // namespace qv
