#include "content/sounds/sound_library.h"

#include <string>

#include "audio/audio_manager.h"
#include "audio/music_box.h"
#include "audio/sound_names.h"
#include "platform/world.h"

namespace qv {

namespace {

// Menu songs loop on the music group, a little below full scale so the clicks sit on top.
constexpr float kSongVolume = 0.8f;
constexpr float kButtonVolume = 0.9f;

Sound Record(World& world, std::string_view name, const std::string& clipName, float volume, bool loop, MixerGroup group) {
    Sound sound;
    sound.audioName = std::string(name);
    sound.clipName = clipName;
    sound.audioClip = world.audio().FindClip(clipName);
    sound.volume = volume;
    sound.loop = loop;
    sound.group = group;
    return sound;
}

}  // namespace

std::vector<Sound> SoundLibraryRecords(World& world) {
    std::vector<Sound> records;
    records.push_back(Record(world, sound::kButtonSound, "click", kButtonVolume, false, MixerGroup::Effects));
    // The songs' clips carry the library's names.
    for (std::string_view song : sound::kMenuSongs)
        records.push_back(Record(world, song, std::string(song), kSongVolume, true, MixerGroup::Music));
    records.push_back(Record(world, sound::kHappyAndFun, std::string(sound::kHappyAndFun), kSongVolume, true, MixerGroup::Music));
    return records;
}

void AddSoundLibrary(World& world) {
    // Built as a template so the records are in place before the library's creation handler.
    world.Create(Template{kSoundLibraryName, [&world](GameObject& root) {
                     root.AddComponent<AudioManager>().sounds = SoundLibraryRecords(world);
                 }},
                 {}, Quat::Identity());
}

}  // namespace qv

namespace qv {

void AddRunMusic(GameObject& host) {
    auto& source = host.AddComponent<AudioSource>();
    source.group = MixerGroup::Music;
    source.loop = true;
    auto& box = host.AddComponent<MusicBox>();
    // Until a run song is chosen, the menu song plays on into the run.
    box.onlyAChosenSong = true;
    // The run music choice numbers the menu's five songs; a song still being made is left out.
    for (std::string_view song : sound::kMenuSongs) box.songs.push_back(host.world().audio().FindClip(std::string(song)));
}

}  // namespace qv
