#include "screens/sound_switches.h"

#include "audio/audio_manager.h"
#include "audio/sound_names.h"
#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

namespace {
// Lies between the two levels written here: -80 is below it and reads as off, 0 is not.
constexpr int kMutedBelowDecibels = -20;
}  // namespace

void SetSoundSwitch(World& world, bool music, bool off) {
    // The same switch as the menu's settings, so "on" is one level wherever it was set.
    AudioManager* library = AudioManager::audioManagerInstance(world).get();
    if (music) SetMusicSwitch(world, library, off);
    else SetSfxSwitch(world, library, off);
    float level = 0;
    world.audio().mixer().GetFloat(music ? sound::kMusicLevel : sound::kSfxLevel, level);
    world.store().SetInt(music ? key::kMusicVolume : key::kSfxVolume, static_cast<int>(level));
}

bool IsSoundOff(World& world, bool music) {
    return world.store().GetInt(music ? key::kMusicVolume : key::kSfxVolume) < kMutedBelowDecibels;
}

}  // namespace qv
