/*
 * Mixes the game's voices into one mono buffer and writes it to both channels of an SDL device.
 * The game thread turns voice events into changes to the voice list; the device thread plays that
 * list, moves each voice along and marks those that end. Both threads use the list and the two
 * group gains, so the game thread takes the device lock, which SDL also holds around the callback.
 * Ending a voice only sets its finished flag, and the next Pump erases it.
 */
#include "frontend/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace qv {

namespace {

// SDL's error text may be empty, so a fallback keeps failure() from being blank when no device
// opened.
std::string SdlFailure() {
    const char* error = SDL_GetError();
    return error && *error ? error : "no device answered";
}

constexpr int kWantedRate = 48000;
constexpr int kWantedFrames = 1024;  // about 21 ms: low latency without underruns
constexpr size_t kMaxVoices = 128;
// A volume change or a stop glides over this long instead of stepping (a click).
constexpr float kRampSeconds = 0.005f;
// Below this the mix passes untouched; above it bends smoothly toward 1.
constexpr float kClipKnee = 0.8f;

// Keeps the sum of many loud voices within -1 to 1 without a hard edge. An input of 0.5 passes as
// it is; 1.0 becomes 0.8 + 0.2 x tanh(1), about 0.95.
float SoftClip(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= kClipKnee) return x;
    const float bent = kClipKnee + (1.0f - kClipKnee) * std::tanh((magnitude - kClipKnee) / (1.0f - kClipKnee));
    return std::copysign(bent, x);
}

}  // namespace

AudioOutput::AudioOutput() {
    // The subsystem is shut down later only if it was started here, so other users of SDL audio
    // keep theirs.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure_ = SdlFailure();
            return;
        }
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kWantedFrames;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Mixing at the device's own rate spares SDL a second resampling step.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        failure_ = SdlFailure();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return;
    }
    sampleRate_ = have.freq;
    // At least kWantedFrames long, since Mix advances by this size and would never finish with an
    // empty buffer.
    mono_.assign(static_cast<size_t>(std::max<int>(have.samples, kWantedFrames)), 0.0f);
    voices_.reserve(kMaxVoices);
    // SDL opens a device paused, so the callback first runs here, after the rate and the buffer it
    // needs are set.
    SDL_PauseAudioDevice(device_, 0);
}

// Cuts without the usual fade. Find skips finished voices, so an id used again at once reaches the
// new voice and not the old one.
void AudioOutput::StopAll() {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    for (Voice& voice : voices_) voice.finished = true;
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::SetPaused(bool paused) {
    // SDL does not run the callback while paused, so positions and fades stand still too.
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

AudioOutput::~AudioOutput() {
    // Closing ends the callback before the voices and buffer it uses are destroyed, and must come
    // before the subsystem shuts down.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Takes the lock because the device thread sets the finished flags; voices still fading out are
// counted.
size_t AudioOutput::voiceCount() const {
    if (device_ == 0) return 0;
    SDL_LockAudioDevice(device_);
    const size_t count = static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished; }));
    SDL_UnlockAudioDevice(device_);
    return count;
}

// ---- game thread ----

void AudioOutput::Pump(AudioSystem& audio) {
    std::vector<VoiceEvent> events = audio.DrainEvents();
    if (device_ == 0) return;
    const float music = audio.mixer().GroupGain(MixerGroup::Music);
    const float effects = audio.mixer().GroupGain(MixerGroup::Effects);

    // Finished voices leave here, so their clips are released off the device thread.
    std::vector<Voice> released;
    SDL_LockAudioDevice(device_);
    // Set before the events are applied, because a starting voice takes its first gain from these
    // levels.
    musicGain_ = music;
    effectsGain_ = effects;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->finished) {
            // The moved voices are destroyed when the function returns, after the unlock, so
            // freeing clips does not hold up the callback. Erasing keeps the rest in starting
            // order.
            released.push_back(std::move(*it));
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // Events run in order, so a Stop that follows its Start in the same batch finds the voice.
    for (const VoiceEvent& event : events) Apply(event);
    SDL_UnlockAudioDevice(device_);
}

// Returns null for a voice that has already ended, and later events for it are then ignored. The
// pointer holds only until the list changes.
AudioOutput::Voice* AudioOutput::Find(uint64_t id) {
    for (Voice& voice : voices_)
        if (voice.id == id && !voice.finished) return &voice;
    return nullptr;
}

void AudioOutput::Apply(const VoiceEvent& event) {
    switch (event.kind) {
    case VoiceEvent::Kind::Start: {
        // MixVoice reads a sample before it checks the length, so an empty clip must not get in.
        if (!event.clip || event.clip->samples.empty() || event.clip->sampleRate <= 0) return;
        if (voices_.size() >= kMaxVoices) {
            // The oldest voice gives way; a crowd of coins must not block the music.
            auto oldest = std::find_if(voices_.begin(), voices_.end(),
                                       [](const Voice& v) { return v.group == MixerGroup::Effects && !v.stopping; });
            // With only music or fading voices left, the new sound is dropped.
            if (oldest == voices_.end()) return;
            oldest->finished = true;
        }
        Voice voice;
        voice.id = event.voiceId;
        voice.clip = event.clip;
        voice.group = event.group;
        voice.loop = event.loop;
        // A negative pitch would move the position below the clip's start; zero holds it in place.
        voice.pitch = std::max(0.0f, event.pitch);
        voice.volume = event.volume;
        // Clips start from silence, so the first sample may sound at full level.
        voice.gain = event.volume * (event.group == MixerGroup::Music ? musicGain_ : effectsGain_);
        voices_.push_back(std::move(voice));
        return;
    }
    case VoiceEvent::Kind::Stop:
        // Only asks for the fade; MixVoice finishes the voice once its gain reaches zero.
        if (Voice* voice = Find(event.voiceId)) voice->stopping = true;
        return;
    case VoiceEvent::Kind::SetVolume:
        if (Voice* voice = Find(event.voiceId)) voice->volume = event.volume;
        return;
    case VoiceEvent::Kind::SetPitch:
        if (Voice* voice = Find(event.voiceId)) voice->pitch = std::max(0.0f, event.pitch);
        return;
    }
}

// ---- device thread ----

void AudioOutput::Callback(void* self, uint8_t* stream, int bytes) {
    auto* output = static_cast<AudioOutput*>(self);
    // A frame is two floats, 8 bytes, so 8192 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    output->Mix(reinterpret_cast<float*>(stream), frames);
}

void AudioOutput::Mix(float* stereo, int frames) {
    // SDL may ask for more than the buffer it promised; mix in pieces.
    const int chunk = static_cast<int>(mono_.size());
    // With a buffer of 1024, a request for 2500 frames is mixed as 1024, 1024 and 452.
    for (int done = 0; done < frames; done += chunk) {
        const int count = std::min(chunk, frames - done);
        std::fill(mono_.begin(), mono_.begin() + count, 0.0f);
        for (Voice& voice : voices_) {
            if (voice.finished) continue;
            const float group = voice.group == MixerGroup::Music ? musicGain_ : effectsGain_;
            MixVoice(voice, voice.stopping ? 0.0f : voice.volume * group, count);
        }
        float* out = stereo + 2 * done;
        for (int i = 0; i < count; ++i) {
            const float sample = SoftClip(mono_[static_cast<size_t>(i)]);
            out[2 * i] = sample;
            out[2 * i + 1] = sample;
        }
    }
}

// Adds one voice to the buffer, reading between clip samples to match the device's rate. The
// position stays below the clip's length on entry and after each step, which keeps the index in
// range.
void AudioOutput::MixVoice(Voice& voice, float target, int frames) {
    const std::vector<float>& samples = voice.clip->samples;
    const double length = static_cast<double>(samples.size());
    // Clip samples per device frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device moves
    // 0.91875.
    const double step = static_cast<double>(voice.pitch) * voice.clip->sampleRate / sampleRate_;
    // Gain change per frame: at 48000 Hz it is 1/240, so a fade from 1 to 0 takes 240 frames.
    const float ramp = 1.0f / (kRampSeconds * static_cast<float>(sampleRate_));
    for (int i = 0; i < frames; ++i) {
        if (voice.gain < target) {
            voice.gain = std::min(target, voice.gain + ramp);
        } else if (voice.gain > target) {
            voice.gain = std::max(target, voice.gain - ramp);
        }
        if (voice.stopping && voice.gain <= 0.0f) {
            voice.finished = true;
            return;
        }
        const size_t index = static_cast<size_t>(voice.position);
        const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
        size_t nextIndex = index + 1;
        float next = 0.0f;  // past the end of a one-shot the sound falls to silence
        if (nextIndex < samples.size()) {
            next = samples[nextIndex];
        } else if (voice.loop) {
            next = samples[0];
        }
        const float sample = samples[index] + (next - samples[index]) * fraction;
        mono_[static_cast<size_t>(i)] += sample * voice.gain;

        voice.position += step;
        if (voice.position >= length) {
            if (!voice.loop) {
                voice.finished = true;
                return;
            }
            // Keeps the overshoot, so a loop holds its timing, and copes with a step longer than
            // the clip.
            voice.position = std::fmod(voice.position, length);
        }
    }
}

}  // namespace qv
