/*
 * Mixes playing clips into interleaved stereo at the device's rate. Apply turns events into
 * changes on a list of voices, and Mix adds the voices into left and right buffers chunk by chunk,
 * then clips the sums softly into the output. Volume changes and stops only set a goal that
 * MixVoice glides to. A voice that ends is marked finished and ignored from then on, but keeps its
 * clip until TakeFinished hands it over.
 */
#include "platform/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// A volume change or a stop glides over this long instead of stepping (a click).
constexpr float kRampSeconds = 0.005f;
// Below this the mix passes untouched; above it bends smoothly toward 1.
constexpr float kClipKnee = 0.8f;

float SoftClip(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= kClipKnee) return x;
    // The curve leaves the knee with slope 1, so there is no corner to hear. An input of 1.0 gives
    // 0.8 + 0.2 * tanh(1), about 0.95.
    const float bent = kClipKnee + (1.0f - kClipKnee) * std::tanh((magnitude - kClipKnee) / (1.0f - kClipKnee));
    return std::copysign(bent, x);
}

}  // namespace

PanGains GainsForPan(float pan) {
    if (!std::isfinite(pan)) return {};
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the opposite side: 0.5 gives left 0.5 and right 1, and the centre leaves
    // both at 1.
    return {1.0f - std::max(0.0f, p), 1.0f + std::min(0.0f, p)};
}

// A chunk of at least one frame is needed for the loop in Mix to advance. right_ takes its size
// from left_, so left_ has to be declared first.
VoiceMixer::VoiceMixer(int frameRate, size_t chunkFrames)
    : frameRate_(frameRate > 0 ? frameRate : 48000), left_(std::max<size_t>(chunkFrames, 1)), right_(left_.size()) {
    voices_.reserve(kMaxVoices);
}

void VoiceMixer::SetLevels(float musicGain, float effectsGain, bool mono) {
    musicGain_ = musicGain;
    effectsGain_ = effectsGain;
    mono_ = mono;
}

void VoiceMixer::SilenceAll() {
    // Cuts the voices at once, without the glide that a Stop event gets.
    for (Voice& voice : voices_) voice.finished = true;
}

void VoiceMixer::TakeFinished(std::vector<ClipRef>& released) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->finished) {
            // The clip reference is moved to the caller, so this loop does not drop it. Erasing
            // keeps the remaining voices in starting order, which the search for the oldest one in
            // Apply depends on.
            released.push_back(std::move(it->clip));
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t VoiceMixer::voiceCount() const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished; }));
}

VoiceMixer::Voice* VoiceMixer::Find(uint64_t id) {
    for (Voice& voice : voices_)
        if (voice.id == id && !voice.finished) return &voice;
    return nullptr;
}

void VoiceMixer::Apply(const VoiceEvent& event) {
    switch (event.kind) {
    case VoiceEvent::Kind::Start: {
        // MixVoice reads samples without checking for an empty clip, so such clips must be turned
        // away here.
        if (!event.clip || event.clip->samples.empty() || event.clip->sampleRate <= 0) return;
        if (voices_.size() >= kMaxVoices) {
            // The oldest voice gives way; a crowd of coins must not block the music.
            auto oldest = std::find_if(voices_.begin(), voices_.end(),
                                       [](const Voice& v) { return v.group == MixerGroup::Effects && !v.stopping; });
            // With no effects voice left to give way, the new sound is dropped.
            if (oldest == voices_.end()) return;
            oldest->finished = true;
        }
        Voice voice;
        voice.id = event.voiceId;
        voice.clip = event.clip;
        voice.group = event.group;
        voice.loop = event.loop;
        // A negative pitch would run the position below zero, where it cannot serve as an index;
        // zero holds the voice in place.
        voice.pitch = std::max(0.0f, event.pitch);
        voice.volume = event.volume;
        voice.pan = GainsForPan(event.pan);
        // Clips start from silence, so the first sample may sound at full level.
        voice.gain = event.volume * GroupGain(event.group);
        voices_.push_back(std::move(voice));
        return;
    }
    case VoiceEvent::Kind::Stop:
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

void VoiceMixer::Mix(float* stereo, int frames) {
    // The device may ask for more than the buffer it promised; mix in pieces.
    const int chunk = static_cast<int>(left_.size());
    for (int done = 0; done < frames; done += chunk) {
        const int count = std::min(chunk, frames - done);
        std::fill(left_.begin(), left_.begin() + count, 0.0f);
        std::fill(right_.begin(), right_.begin() + count, 0.0f);
        for (Voice& voice : voices_) {
            if (voice.finished) continue;
            // The target is worked out anew for each chunk, so a change of group level glides just
            // like a change of the voice's own volume.
            MixVoice(voice, voice.stopping ? 0.0f : voice.volume * GroupGain(voice.group), count);
        }
        float* out = stereo + 2 * done;
        for (int i = 0; i < count; ++i) {
            float l = left_[static_cast<size_t>(i)];
            float r = right_[static_cast<size_t>(i)];
            if (mono_) l = r = (l + r) * 0.5f;
            out[2 * i] = SoftClip(l);
            out[2 * i + 1] = SoftClip(r);
        }
    }
}

void VoiceMixer::MixVoice(Voice& voice, float target, int frames) {
    const std::vector<int16_t>& samples = voice.clip->samples;
    const double length = static_cast<double>(samples.size());
    // Clip samples to advance per output frame: a 24000 Hz clip at pitch 1 on a 48000 Hz device
    // moves by 0.5, so every second output falls between two samples and is interpolated.
    const double step = static_cast<double>(voice.pitch) * voice.clip->sampleRate / frameRate_;
    // The gain change allowed per frame; at 48000 Hz it is 1/240, so a full swing takes 240
    // frames.
    const float ramp = 1.0f / (kRampSeconds * static_cast<float>(frameRate_));
    for (int i = 0; i < frames; ++i) {
        if (voice.gain < target) {
            // Clamping to the target stops the gain from swinging around it, and lets a stopping
            // voice land on exactly zero, which the check below waits for.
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
        const size_t nextIndex = index + 1;
        float next = 0.0f;  // past the end of a one-shot the sound falls to silence
        if (nextIndex < samples.size()) {
            next = LevelFromPcm(samples[nextIndex]);
        } else if (voice.loop) {
            // Blending the last sample into the first keeps the loop's seam smooth.
            next = LevelFromPcm(samples[0]);
        }
        const float here = LevelFromPcm(samples[index]);
        const float sample = (here + (next - here) * fraction) * voice.gain;
        left_[static_cast<size_t>(i)] += sample * voice.pan.left;
        right_[static_cast<size_t>(i)] += sample * voice.pan.right;

        voice.position += step;
        if (voice.position >= length) {
            if (!voice.loop) {
                voice.finished = true;
                return;
            }
            // The remainder keeps the fractional position across the seam, and stays in range even
            // when one step is longer than the clip.
            voice.position = std::fmod(voice.position, length);
        }
    }
}

}  // namespace qv
