#pragma once
// A simple music player: at its scene's start-up it plays the song saved under "Song" from its
// own list, on the audio source of its own object, in place of the menu song the sound library
// carried over.

#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class MusicBox : public Behaviour {
public:
    // Entries may be empty.
    std::vector<ClipRef> songs;
    // With no "Song" saved, leave the menu song playing rather than start the first entry.
    bool onlyAChosenSong = false;

    // Creation: takes the audio source of its own object.
    void OnCreate() override;
    // Start-up: plays songs[saved "Song"]. An empty entry, a number outside the list or a song
    // saved as text that reads as neither falls back to a random song that has a clip; with no
    // clip at all nothing plays (and the menu song goes on).
    void OnStart() override;

    // The index that start-up chose, -1 when nothing played.
    int playingIndex() const { return playingIndex_; }

private:
    Ref<AudioSource> audioSource;
    int playingIndex_ = -1;
};

}  // namespace qv
