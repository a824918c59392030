/*
 * Passes a sound name on to the audio manager's Play or DontPlay; the World argument is not used.
 */
#include "screens/menu_audio.h"

#include "audio/audio_manager.h"

namespace qv {

void PlayNamedSound(World&, std::string_view name) {
    if (AudioManager* library = AudioManager::audioManagerInstance.get()) library->Play(name);
}

void StopNamedSound(World&, std::string_view name) {
    if (AudioManager* library = AudioManager::audioManagerInstance.get()) library->DontPlay(name);
}

}  // namespace qv
