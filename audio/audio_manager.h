#pragma once
// The sound library: every named sound of the game on one object that survives scene loads, so
// the menu song plays on into the run. The first library registers itself; a copy made by a later
// load of the menu scene destroys itself at the end of that frame.

#include <cstddef>
#include <string_view>
#include <vector>

#include "audio/sound.h"
#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class World;

class AudioManager : public Behaviour {
public:
    static const Ref<AudioManager>& audioManagerInstance(const World& world) { return InstancesOf(world).Get<AudioManager>(); }

    // In content order; lookups take the first record with the name.
    std::vector<Sound> sounds;

    // Creation: registers (or destroys a later copy), survives loads, makes one source per
    // record, then applies the saved music and effects switches to the mixer and the sounds.
    void OnCreate() override;

    // Per-frame, only while a sound waits for its clip: starts it once the clip exists.
    void OnFrame() override;

    // Lookups by name (case-sensitive). A name the library does not hold is ignored.
    // Starts the sound from its beginning; its volume is left as it is. A sound whose clip is
    // still being made starts as soon as it is there.
    void Play(std::string_view soundName);
    // Stops the sound.
    void DontPlay(std::string_view soundName);
    // Volume 0.
    void ReduceVolume(std::string_view soundName);
    // Volume 1 (not the record's own volume).
    void RaiseVolume(std::string_view soundName);

    // The sound's source, or nullptr for a name the library does not hold.
    AudioSource* SourceOf(std::string_view soundName) const;

private:
    Sound* Find(std::string_view soundName);
    // Fills the source's clip from the audio system when it has none yet; false while missing.
    bool ResolveClip(Sound& sound);
    void ApplySavedSwitches();

    // Sounds asked to play before their clip existed, by index into sounds.
    std::vector<size_t> waitingForClip_;
};

// The music switch's effect on the mixer and the library: off sets -80 dB and mutes the five
// switch songs, on sets -14 dB and unmutes them. library may be null (the mixer still changes).
void SetMusicSwitch(World& world, AudioManager* library, bool isOff);
// The effects switch: off sets -80 dB and mutes "ButtonSound", on sets 0 dB and unmutes it.
void SetSfxSwitch(World& world, AudioManager* library, bool isOff);

}  // namespace qv
