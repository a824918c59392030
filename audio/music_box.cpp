#include "audio/music_box.h"

#include <vector>

#include "audio/audio_manager.h"
#include "audio/sound_names.h"
#include "common/saved_keys.h"
#include "platform/random.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

void MusicBox::OnCreate() { audioSource = GetComponent<AudioSource>(); }

void MusicBox::OnStart() {
    AudioSource* source = audioSource.get();
    if (!source) {
        world().log().ErrorOnce("MusicBox has no audio source on its object", gameObject().name());
        return;
    }
    // A song saved as text reads as its leading number (the store's rule); the menu's random
    // choice saves 0 to 9 while fewer songs may exist, so any number outside the list, like an
    // empty entry, gives a random song that has a clip.
    if (onlyAChosenSong && !world().store().HasKey(key::kSong)) return;
    const int saved = world().store().GetInt(key::kSong);
    int index = saved;
    if (index < 0 || index >= static_cast<int>(songs.size()) || !songs[static_cast<size_t>(index)]) {
        std::vector<int> playable;
        for (size_t i = 0; i < songs.size(); ++i)
            if (songs[i]) playable.push_back(static_cast<int>(i));
        if (playable.empty()) {
            world().log().Warning("MusicBox has no song to play");
            playingIndex_ = -1;
            return;
        }
        // Which song plays is no part of the run: the draw leaves the run's generator alone.
        index = playable[static_cast<size_t>(world().cosmeticRandom().IntInclusive(0, static_cast<int>(playable.size()) - 1))];
    }
    // The menu song that carried over into this scene gives way, so one song plays.
    if (AudioManager* library = AudioManager::audioManagerInstance(world()).get()) {
        for (std::string_view song : sound::kMenuSongs) library->DontPlay(song);
        library->DontPlay(sound::kHappyAndFun);
    }
    source->clip = songs[static_cast<size_t>(index)];
    source->Play();
    playingIndex_ = index;
}

}  // namespace qv
