#include "frontend/audio_output.h"

#include <SDL.h>

#include <algorithm>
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

}  // namespace

AudioOutput::AudioOutput() {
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
    // The device opens paused: the callback runs only once it is let play, after the mixer is made.
    mixer_ = std::make_unique<VoiceMixer>(have.freq, static_cast<size_t>(std::max<int>(have.samples, kWantedFrames)));
    SDL_PauseAudioDevice(device_, 0);
}

void AudioOutput::StopAll() {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    mixer_->SilenceAll();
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

size_t AudioOutput::voiceCount() const {
    if (device_ == 0) return 0;
    SDL_LockAudioDevice(device_);
    const size_t count = mixer_->voiceCount();
    SDL_UnlockAudioDevice(device_);
    return count;
}

// ---- game thread ----

void AudioOutput::Pump(AudioSystem& audio) {
    std::vector<VoiceEvent> events = audio.DrainEvents();
    if (device_ == 0) return;
    const AudioMixer& levels = audio.mixer();
    // Finished voices leave here, so their clips are released off the device thread.
    std::vector<ClipRef> released;
    SDL_LockAudioDevice(device_);
    mixer_->SetLevels(levels.GroupGain(MixerGroup::Music), levels.GroupGain(MixerGroup::Effects), levels.mono());
    mixer_->TakeFinished(released);
    for (const VoiceEvent& event : events) mixer_->Apply(event);
    SDL_UnlockAudioDevice(device_);
}

// ---- device thread ----

void AudioOutput::Callback(void* self, uint8_t* stream, int bytes) {
    auto* output = static_cast<AudioOutput*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    output->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace qv
