/*
 * Tracks playing sounds by arithmetic on a clock and describes each change as a VoiceEvent for
 * whoever drains the queue. An AudioSource keeps one main voice and a list of one-shots; starting,
 * stopping or altering them posts events to the world's AudioSystem, which hands out voice ids and
 * bounds the queue. Advance moves the clock that end times are measured against and collects clips
 * whose futures are ready. The mixer separately turns group levels in decibels into linear gains.
 */
#include "platform/audio.h"

#include <chrono>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/world.h"

namespace qv {

namespace {

// The mixer's floor and ceiling, as sound designers know them from their tools.
constexpr float kSilentDb = -80.0f;
constexpr float kLoudestDb = 20.0f;
constexpr double kNever = std::numeric_limits<double>::infinity();

// Zero, negative and NaN pitches all become 0, which EndsAt reads as a voice that stands still and
// never ends.
float PlayableRate(float pitch) { return pitch > 0.0f ? pitch : 0.0f; }

VoiceEvent EventFor(VoiceEvent::Kind kind, uint64_t voiceId) {
    VoiceEvent event{};
    event.kind = kind;
    event.voiceId = voiceId;
    return event;
}

}  // namespace

int16_t PcmFromLevel(float level) {
    // NaN would pass through clamp unchanged and has no meaningful integer value, so it becomes
    // silence.
    if (std::isnan(level)) return 0;
    return static_cast<int16_t>(std::lround(std::clamp(level, -1.0f, 1.0f) * kPcmFullScale));
}

// ---- mixer ----

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    if (!std::isfinite(decibels)) return false;
    if (name == "musicVolume") {
        musicDb_ = decibels;
    } else if (name == "sfxVolume") {
        sfxDb_ = decibels;
    } else {
        return false;
    }
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
    if (name == "musicVolume") {
        decibels = musicDb_;
    } else if (name == "sfxVolume") {
        decibels = sfxDb_;
    } else {
        return false;
    }
    return true;
}

float AudioMixer::GroupGain(MixerGroup group) const {
    const float db = group == MixerGroup::Music ? musicDb_ : sfxDb_;
    // At the floor the gain is exactly 0, not the 0.0001 the formula gives for -80 dB. Above it,
    // -20 dB gives 0.1, 0 dB gives 1, and anything over 20 dB stays at 10.
    if (db <= kSilentDb) return 0.0f;
    return std::pow(10.0f, std::min(db, kLoudestDb) / 20.0f);
}

// ---- system ----

void AudioSystem::Advance(double realSeconds) {
    clock_ += realSeconds;
    for (auto it = pendingClips_.begin(); it != pendingClips_.end();) {
        // A zero wait only polls, so a clip that is not ready never stalls the frame.
        if (it->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        // get() uses the future up, so the entry is erased next even when it yielded no clip.
        if (ClipRef clip = it->get()) AddClip(std::move(clip));
        it = pendingClips_.erase(it);
    }
}

void AudioSystem::WaitForPendingClips() {
    for (std::future<ClipRef>& clip : pendingClips_)
        if (ClipRef ready = clip.get()) AddClip(std::move(ready));
    pendingClips_.clear();
}

ClipRef AudioSystem::FindClip(const std::string& name) const {
    auto found = clips_.find(name);
    return found == clips_.end() ? nullptr : found->second;
}

std::vector<VoiceEvent> AudioSystem::DrainEvents() {
    std::vector<VoiceEvent> drained;
    drained.swap(events_);
    return drained;
}

void AudioSystem::Post(VoiceEvent event) {
    if (event.kind == VoiceEvent::Kind::Start) ++voicesStarted_;
    events_.push_back(std::move(event));
    if (events_.size() > kMaxQueuedEvents) {
        // Drop a quarter at once so a queue that is never drained costs
        // amortized constant time per event instead of a shift each time.
        const size_t keep = kMaxQueuedEvents * 3 / 4;
        // The oldest events go first; the newest three quarters of the limit stay in order.
        events_.erase(events_.begin(), events_.end() - static_cast<std::ptrdiff_t>(keep));
    }
}

// ---- source ----

AudioSystem& AudioSource::system() const { return world().audio(); }

// Clock time at which the clip runs out at the present pitch. A 3 s clip at position 1 when the
// clock read 10, played at pitch 2, ends at 10 + 2 / 2 = 11. A voice without an id ends at 0, so
// it counts as finished.
double AudioSource::Voice::EndsAt() const {
    if (id == 0) return 0;
    if (looping || pitch == 0.0f) return kNever;
    return positionAt + std::max(0.0, clipSeconds - position) / pitch;
}

// The caller sets volumeScale and pan on the voice beforehand, since the start event copies them.
void AudioSource::StartVoice(Voice& voice, const ClipRef& played, bool looping) {
    AudioSystem& audio = system();
    voice.id = audio.NewVoiceId();
    voice.pitch = PlayableRate(pitch);
    voice.looping = looping;
    voice.clipSeconds = played->length();
    voice.position = 0;
    voice.positionAt = audio.clock();
    VoiceEvent start = EventFor(VoiceEvent::Kind::Start, voice.id);
    start.clip = played;
    start.volume = volume * voice.volumeScale;
    start.pitch = voice.pitch;
    start.loop = looping;
    start.group = group;
    start.pan = voice.pan;
    audio.Post(std::move(start));
}

void AudioSource::Play() {
    if (main_.id != 0) {
        // A voice that ran out by itself gets no Stop event.
        if (system().clock() < main_.EndsAt()) system().Post(EventFor(VoiceEvent::Kind::Stop, main_.id));
        main_ = Voice{};
    }
    if (!clip) return;
    main_.pan = pan;
    StartVoice(main_, clip, loop);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) { PlayOneShotAt(oneShot, pan, volumeScale); }

void AudioSource::PlayOneShotAt(const ClipRef& oneShot, float oneShotPan, float volumeScale) {
    if (!oneShot) return;
    // Pruning here keeps the list from growing with every one-shot played.
    ForgetFinishedOneShots(system().clock());
    Voice& voice = oneShots_.emplace_back();
    voice.volumeScale = volumeScale;
    voice.pan = oneShotPan;
    StartVoice(voice, oneShot, false);
}

void AudioSource::Stop() {
    if (main_.id == 0 && oneShots_.empty()) return;
    AudioSystem& audio = system();
    const double now = audio.clock();
    if (main_.id != 0 && now < main_.EndsAt()) audio.Post(EventFor(VoiceEvent::Kind::Stop, main_.id));
    for (const Voice& voice : oneShots_)
        if (now < voice.EndsAt()) audio.Post(EventFor(VoiceEvent::Kind::Stop, voice.id));
    main_ = Voice{};
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return main_.id != 0 && system().clock() < main_.EndsAt(); }

void AudioSource::SetVolume(float v) {
    volume = v;
    if (main_.id == 0 && oneShots_.empty()) return;
    AudioSystem& audio = system();
    const double now = audio.clock();
    ForgetFinishedOneShots(now);
    auto post = [&](const Voice& voice) {
        if (voice.id == 0 || now >= voice.EndsAt()) return;
        VoiceEvent change = EventFor(VoiceEvent::Kind::SetVolume, voice.id);
        change.volume = volume * voice.volumeScale;
        audio.Post(std::move(change));
    };
    post(main_);
    for (const Voice& voice : oneShots_) post(voice);
}

void AudioSource::SetPitch(float p) {
    pitch = p;
    if (main_.id == 0 && oneShots_.empty()) return;
    AudioSystem& audio = system();
    const double now = audio.clock();
    ForgetFinishedOneShots(now);
    const float rate = PlayableRate(p);
    auto post = [&](Voice& voice) {
        if (voice.id == 0 || now >= voice.EndsAt()) return;
        // What is left of the clip plays on at the new rate.
        voice.position += (now - voice.positionAt) * voice.pitch;
        // Keeps a looping position inside the clip: 7 s into a 3 s loop becomes 1. The length
        // check avoids fmod by zero, which gives NaN.
        if (voice.looping && voice.clipSeconds > 0) voice.position = std::fmod(voice.position, voice.clipSeconds);
        voice.positionAt = now;
        // Replaced only after position was brought up to now with the old rate. A 4 s clip played
        // 1 s at pitch 1 and then set to 2 has 3 s left and ends 1.5 s later.
        voice.pitch = rate;
        VoiceEvent change = EventFor(VoiceEvent::Kind::SetPitch, voice.id);
        change.pitch = rate;
        audio.Post(std::move(change));
    };
    post(main_);
    for (Voice& voice : oneShots_) post(voice);
}

void AudioSource::ForgetFinishedOneShots(double now) {
    // One-shots at pitch 0 never end, so they stay listed until a later pitch lets them finish or
    // Stop clears them.
    std::erase_if(oneShots_, [now](const Voice& voice) { return now >= voice.EndsAt(); });
}

// Stop reaches the audio system through the world whenever a voice is still listed, so the world
// must outlive such a source.
AudioSource::~AudioSource() { Stop(); }

}  // namespace qv
