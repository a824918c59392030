/*
 * Keeps the mixer and the saved level in step: one call writes both, while the query reads the
 * saved level alone.
 */
#include "screens/sound_switches.h"

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

namespace {
constexpr float kSilentDecibels = -80;
constexpr float kFullDecibels = 0;
// Lies between the two levels written here: -80 is below it and reads as off, 0 is not.
constexpr int kMutedBelowDecibels = -20;
}  // namespace

void SetSoundSwitch(World& world, bool music, bool off) {
    const float level = off ? kSilentDecibels : kFullDecibels;
    world.audio().mixer().SetFloat(music ? "musicVolume" : "sfxVolume", level);
    world.store().SetInt(music ? key::kMusicVolume : key::kSfxVolume, static_cast<int>(level));
}

bool IsSoundOff(World& world, bool music) {
    return world.store().GetInt(music ? key::kMusicVolume : key::kSfxVolume) < kMutedBelowDecibels;
}

}  // namespace qv
