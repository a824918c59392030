#pragma once
// Building blocks of the synthesized sounds: seeded noise, oscillators with
// band-limited steps, a state-variable filter, saturation, and the helpers that
// turn a sample function into a clip. The game's effect recipes and songs (content/sounds/)
// are made of them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace qv {
// Sample rate of every synthesized clip, in Hz.
inline constexpr int kSynthRate = 44100;
}  // namespace qv

namespace qv::synth {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kRate = static_cast<float>(kSynthRate);

// Noise with a fixed seed, so every start makes the same sounds.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    // Uniform in [-1, 1).
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    // Uniform in [0, 1).
    float Next01() { return 0.5f * (Next() + 1.0f); }

private:
    uint32_t state_;
};

// The fractional part in [0, 1). std::floor is a library call on plain
// x86-64; this is the hot path of every oscillator.
inline float Frac(float x) {
    const float f = x - static_cast<float>(static_cast<int64_t>(x));
    return f < 0.0f ? f + 1.0f : f;
}

// sin(2 pi x) for any x; a parabola with one refinement step is within 0.1 %
// and several times faster than std::sin over a few million samples.
inline float SineTurn(float turns) {
    const float a = 2.0f * Frac(turns + 0.5f) - 1.0f;  // angle / pi, in [-1, 1)
    const float y = 4.0f * a * (1.0f - std::fabs(a));
    return 0.225f * (y * std::fabs(y) - y) + y;
}

// Band-limited step correction (polyBLEP) for the jumps of saw and square waves.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

inline float Saw(float phase, float dt) { return 2.0f * phase - 1.0f - PolyBlep(phase, dt); }

inline float Pulse(float phase, float dt, float duty) {
    float value = phase < duty ? 1.0f : -1.0f;
    value += PolyBlep(phase, dt);
    float shifted = phase + 1.0f - duty;
    shifted = Frac(shifted);
    value -= PolyBlep(shifted, dt);
    return value;
}

inline float Triangle(float phase) { return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase; }

// Two-pole state-variable filter (trapezoidal form: stable under fast sweeps).
class Filter {
public:
    struct Out {
        float low, band, high;
    };
    void Tune(float cutoffHz, float q) {
        const float fc = std::clamp(cutoffHz, 10.0f, 0.45f * kRate);
        g_ = std::tan(kPi * fc / kRate);
        k_ = 1.0f / std::max(q, 0.1f);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    Out Process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

private:
    float g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// tanh within 2 % and monotonic; the mixes call it millions of times.
inline float SoftSaturate(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

inline float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Scales a clip so its loudest sample sits at peak.
inline void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

// The clip keeps 16-bit samples (the float render goes when the clip is made).
inline ClipRef MakeClip(const std::string& name, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.resize(samples.size());
    std::transform(samples.begin(), samples.end(), clip->samples.begin(), PcmFromLevel);
    clip->sampleRate = kSynthRate;
    return clip;
}

// An effect of the given length from a sample function of time in seconds.
// Short fades at both ends keep the first and last samples at silence.
// Peaks are the mix: at full effects level several can sound at once under
// the music without the sum reaching the limiter.
inline ClipRef RenderEffect(const std::string& name, float seconds, const std::function<float(float)>& sound, float peak,
                            ClipSound made = ClipSound::Rendered) {
    const size_t count = static_cast<size_t>(seconds * kRate);
    if (made == ClipSound::LengthOnly) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->sampleRate = kSynthRate;
        clip->lengthOnlyFrames = count;
        return clip;
    }
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = sound(static_cast<float>(i) / kRate);
    Normalize(samples, peak);
    const size_t fadeIn = std::min(count, static_cast<size_t>(0.002f * kRate));
    const size_t fadeOut = std::min(count, static_cast<size_t>(0.010f * kRate));
    for (size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / fadeIn;
    for (size_t i = 0; i < fadeOut; ++i) samples[count - 1 - i] *= static_cast<float>(i) / fadeOut;
    return MakeClip(name, std::move(samples));
}

}  // namespace qv::synth
