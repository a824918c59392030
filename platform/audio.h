#pragma once
// The audio model: clips, sources and a mixer with a music group and an
// effects group with exposed decibel levels. The game thread only records
// what plays; a front end drains the voice events and mixes the sound.

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace qv {

// Clips hold 16-bit samples, the sound card's own depth: half the memory of floats for the
// same sound. Full scale is 32767 both ways, as the device's conversion reads it.
inline constexpr float kPcmFullScale = 32767.0f;
// A level in -1 ... 1 as the nearest 16-bit sample; beyond is held at full scale, and a level
// that is no number is silence.
int16_t PcmFromLevel(float level);
inline float LevelFromPcm(int16_t sample) { return static_cast<float>(sample) / kPcmFullScale; }

struct AudioClip {
    std::string name;
    std::vector<int16_t> samples;  // mono (PcmFromLevel); none in a clip made by its length only
    int sampleRate = 44100;
    size_t lengthOnlyFrames = 0;  // a clip made without its sound: its length in samples
    // Length in seconds at pitch 1.
    float length() const {
        const size_t frames = samples.empty() ? lengthOnlyFrames : samples.size();
        return sampleRate > 0 ? static_cast<float>(frames) / sampleRate : 0.0f;
    }
};
using ClipRef = std::shared_ptr<const AudioClip>;

// How a made clip comes: with its sound, or by its length only, for a run that plays nothing
// (headless): the game sees the same clips, lengths and voices either way.
enum class ClipSound { Rendered, LengthOnly };

enum class MixerGroup { Music, Effects };

// What a front end needs to start, change or stop one playing voice.
struct VoiceEvent {
    enum class Kind { Start, Stop, SetVolume, SetPitch } kind;
    uint64_t voiceId = 0;
    ClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    MixerGroup group = MixerGroup::Effects;
    float pan = 0;  // -1 left ... +1 right, fixed for the voice's life
};

class AudioMixer {
public:
    // Exposed levels in decibels: "musicVolume" and "sfxVolume". False for another name.
    // A level that is not a finite number is refused (false) and the old one kept.
    bool SetFloat(const std::string& name, float decibels);
    bool GetFloat(const std::string& name, float& decibels) const;
    // Linear gain of a group from its level: 10^(dB/20), silent at -80 dB or below, at most +20 dB.
    float GroupGain(MixerGroup group) const;
    // Both speakers carry the same sound (their average), for a player who hears one side.
    void SetMono(bool mono) { mono_ = mono; }
    bool mono() const { return mono_; }

private:
    float musicDb_ = 0;
    float sfxDb_ = 0;
    bool mono_ = false;
};

class AudioSystem {
public:
    // Headless runs never drain; only the latest events are kept so memory stays flat.
    static constexpr size_t kMaxQueuedEvents = 4096;
    // The queue's room is taken once, so posting never allocates.
    AudioSystem() { events_.reserve(kMaxQueuedEvents + 1); }

    AudioMixer& mixer() { return mixer_; }
    // Clips by name, made by content at start.
    void AddClip(ClipRef clip) { clips_[clip->name] = std::move(clip); }
    // A clip still being made on another thread; it joins the clips at the first Advance after
    // it is ready (FindClip misses it until then).
    void AddClipWhenReady(std::future<ClipRef> clip) { pendingClips_.push_back(std::move(clip)); }
    // Waits for every clip still being made and adds it.
    void WaitForPendingClips();
    bool hasPendingClips() const { return !pendingClips_.empty(); }
    ClipRef FindClip(const std::string& name) const;

    // Front-end side: takes the voice events since the last call.
    std::vector<VoiceEvent> DrainEvents();
    uint64_t NewVoiceId() { return ++lastVoiceId_; }
    // Game side: queues one event; past kMaxQueuedEvents the oldest are dropped.
    void Post(VoiceEvent event);
    // Voices started so far, for tests and the headless report.
    uint64_t voicesStarted() const { return voicesStarted_; }
    // Game seconds of audio time; advanced by the frame loop (unscaled).
    double clock() const { return clock_; }
    // Also takes in the clips that became ready.
    void Advance(double realSeconds);

private:
    AudioMixer mixer_;
    std::map<std::string, ClipRef> clips_;
    std::vector<std::future<ClipRef>> pendingClips_;
    std::vector<VoiceEvent> events_;
    uint64_t lastVoiceId_ = 0;
    uint64_t voicesStarted_ = 0;
    double clock_ = 0;
};

// A player on an object. Writing the fields sets up the next Play; SetVolume
// and SetPitch also change what is sounding. playOnCreate is read by the
// content that builds the object (it calls Play), not by the source itself.
class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1;
    float pitch = 1;  // playback rate; 0 holds the voice, below 0 is taken as 0
    bool loop = false;
    bool playOnCreate = false;
    MixerGroup group = MixerGroup::Effects;
    float pan = 0;  // where Play and PlayOneShot sound: -1 left ... +1 right

    // Plays clip from its start (replacing what this source played); no clip stops it.
    void Play();
    // Plays another clip over whatever plays; volumeScale multiplies volume.
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1.0f);
    // The same at a pan of its own (a sound from one side), the source's pan left as it is.
    void PlayOneShotAt(const ClipRef& oneShot, float oneShotPan, float volumeScale = 1.0f);
    void Stop();
    // The main clip is still sounding (by audio time).
    bool isPlaying() const;
    void SetVolume(float v);
    void SetPitch(float p);
    // Room for a few overlapping one-shots is taken with the source, not while it plays.
    AudioSource() { oneShots_.reserve(16); }
    ~AudioSource() override;

private:
    // What the game side knows of one voice, enough to tell when it ends.
    struct Voice {
        uint64_t id = 0;
        float volumeScale = 1;
        float pan = 0;
        float pitch = 1;
        bool looping = false;
        float clipSeconds = 0;
        double position = 0;    // clip seconds played by audio time `positionAt`
        double positionAt = 0;
        // Audio clock seconds at which it stops on its own; infinite while looping or held.
        double EndsAt() const;
    };
    AudioSystem& system() const;
    void StartVoice(Voice& voice, const ClipRef& played, bool looping);
    void ForgetFinishedOneShots(double now);

    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace qv
