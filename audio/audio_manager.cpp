/*
 * Gives each sound record its own audio source, starts and stops sounds by name, and turns the two
 * switches into mixer levels and source volumes. Creation has to run first, because the name calls
 * act on the sources it stores in the records. A play request whose clip is missing leaves the
 * record's index in a waiting list, which the per-frame call works off as clips turn up.
 */
#include "audio/audio_manager.h"

#include <algorithm>

#include "audio/sound_names.h"
#include "common/access/access_settings.h"
#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

void AudioManager::OnCreate() {
    if (!audioManagerInstance(world())) {
        InstancesOf(world()).Set<AudioManager>(this);
    } else if (audioManagerInstance(world()).get() != this) {
        // A later load of the menu scene: the first library and what it plays carry on.
        world().Destroy(gameObject());
        // Leaving here keeps the copy from making sources or touching the mixer; with no sources,
        // name calls on it do nothing.
        return;
    }
    world().KeepAcrossLoads(gameObject());
    for (Sound& sound : sounds) {
        auto& source = gameObject().AddComponent<AudioSource>();
        // Can still be null here; ResolveClip looks the name up again at play time.
        source.clip = sound.audioClip ? sound.audioClip : world().audio().FindClip(sound.clipName);
        source.volume = sound.volume;
        source.pitch = sound.pitch;
        source.loop = sound.loop;
        source.group = sound.group;
        sound.source = source;
    }
    // Has to follow the loop, since the switches reach sounds through their sources. For the
    // sounds they name, the record's volume is replaced: 0.6 becomes 1 when on, 0 when off.
    ApplySavedSwitches();
}

AudioSource* AudioManager::SourceOf(std::string_view soundName) const {
    for (const Sound& sound : sounds)
        if (sound.audioName == soundName) return sound.source.get();
    return nullptr;
}

Sound* AudioManager::Find(std::string_view soundName) {
    for (Sound& sound : sounds)
        if (sound.audioName == soundName) return &sound;
    return nullptr;
}

bool AudioManager::ResolveClip(Sound& sound) {
    AudioSource* source = sound.source.get();
    if (!source) return false;
    if (!source->clip && !sound.clipName.empty()) source->clip = world().audio().FindClip(sound.clipName);
    return source->clip != nullptr;
}

void AudioManager::OnFrame() {
    if (waitingForClip_.empty()) return;
    // The predicate also does the work: true means the sound was started and its index leaves the
    // list. The indexes hold only while the records keep their places in sounds.
    std::erase_if(waitingForClip_, [this](size_t index) {
        Sound& sound = sounds[index];
        if (!ResolveClip(sound)) return false;
        sound.source->Play();
        return true;
    });
}

void AudioManager::Play(std::string_view soundName) {
    Sound* sound = Find(soundName);
    if (!sound || !sound->source) return;
    const size_t index = static_cast<size_t>(sound - sounds.data());
    // Dropping an earlier request first keeps an index in the list at most once, so two calls
    // before the clip exists give one start.
    std::erase(waitingForClip_, index);
    if (ResolveClip(*sound)) sound->source->Play();
    else waitingForClip_.push_back(index);
}

void AudioManager::DontPlay(std::string_view soundName) {
    Sound* sound = Find(soundName);
    if (!sound || !sound->source) return;
    // Without this, a sound stopped while waiting would start once its clip arrived.
    std::erase(waitingForClip_, static_cast<size_t>(sound - sounds.data()));
    sound->source->Stop();
}

void AudioManager::ReduceVolume(std::string_view soundName) {
    if (AudioSource* source = SourceOf(soundName)) source->SetVolume(0);
}

void AudioManager::RaiseVolume(std::string_view soundName) {
    if (AudioSource* source = SourceOf(soundName)) source->SetVolume(1);
}

// A player expects the switches kept between launches: the levels the switches saved are applied
// before any menu shows, in the same form the switches give them. A first launch has the switches
// on, at the very level "on" gives later, so the music is as loud before any toggle as after.
// Nothing is saved here.
void AudioManager::ApplySavedSwitches() {
    const Store& store = world().store();
    // A missing key counts as on. With the limit at -20, a saved -21 is off and -20 is still on.
    const auto savedOff = [&store](std::string_view levelKey) {
        return store.HasKey(levelKey) && static_cast<float>(store.GetInt(levelKey)) < sound::kSwitchedOffBelowDb;
    };
    SetMusicSwitch(world(), this, savedOff(key::kMusicVolume));
    SetSfxSwitch(world(), this, savedOff(key::kSfxVolume));
    world().audio().mixer().SetMono(AccessSettings::Load(store).monoSound);
}

void SetMusicSwitch(World& world, AudioManager* library, bool isOff) {
    // The player's music level lowers the "on" level; at 100 % it adds nothing.
    const float level = LevelDecibels(AccessSettings::Load(world.store()).musicLevel);
    // Decibels add, with a floor of -80: a level of -20 gives -34, while -70 would give -84 and is
    // held at -80.
    world.audio().mixer().SetFloat(sound::kMusicLevel, isOff ? sound::kMutedDb : std::max(sound::kMutedDb, sound::kMusicOnDb + level));
    if (!library) return;
    for (std::string_view song : sound::kMusicSwitchSongs) {
        if (isOff) library->ReduceVolume(song);
        else library->RaiseVolume(song);
    }
}

void ApplySoundLevels(World& world) {
    const Store& store = world.store();
    AudioManager* library = AudioManager::audioManagerInstance(world).get();
    SetMusicSwitch(world, library, static_cast<float>(store.GetInt(key::kMusicVolume)) < sound::kSwitchedOffBelowDb);
    SetSfxSwitch(world, library, static_cast<float>(store.GetInt(key::kSfxVolume)) < sound::kSwitchedOffBelowDb);
    world.audio().mixer().SetMono(AccessSettings::Load(store).monoSound);
}

void SetSfxSwitch(World& world, AudioManager* library, bool isOff) {
    const float level = LevelDecibels(AccessSettings::Load(world.store()).effectsLevel);
    world.audio().mixer().SetFloat(sound::kSfxLevel, isOff ? sound::kMutedDb : std::max(sound::kMutedDb, sound::kSfxOnDb + level));
    if (!library) return;
    // Of the effects, just this one has its source volume changed; the others depend on the mixer
    // level.
    if (isOff) library->ReduceVolume(sound::kButtonSound);
    else library->RaiseVolume(sound::kButtonSound);
}

}  // namespace qv
