/*
 * Passes a sound's name to the world's audio manager to play or stop it, doing nothing when there
 * is no manager.
 */
#include "screens/menu_audio.h"

#include "audio/audio_manager.h"

namespace qv {

void PlayNamedSound(World& world, std::string_view name) {
    if (AudioManager* library = AudioManager::audioManagerInstance(world).get()) library->Play(name);
}

void StopNamedSound(World& world, std::string_view name) {
    if (AudioManager* library = AudioManager::audioManagerInstance(world).get()) library->DontPlay(name);
}

}  // namespace qv
