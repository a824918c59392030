#include "content/sounds/effects.h"

#include <cmath>
#include <string>

#include "audio/synth_blocks.h"

namespace qv::synth {

namespace {

ClipRef Coin(ClipSound sound) {
    // The classic two-note chime: a short B5, then a ringing E6.
    float phase = 0.0f;
    return RenderEffect("coin", 0.4f, [phase](float t) mutable {
        const bool second = t >= 0.07f;
        const float hz = second ? 1318.5f : 987.8f;
        phase += hz / kRate;
        phase = Frac(phase);
        const float local = second ? t - 0.07f : t;
        const float envelope = second ? std::exp(-local / 0.09f) : 1.0f - 0.3f * local / 0.07f;
        return envelope * (0.6f * Pulse(phase, hz / kRate, 0.5f) + 0.4f * SineTurn(phase));
    }, 0.45f, sound);
}

ClipRef Shield(ClipSound sound) {
    // A rising major arpeggio with a shimmering tail: protection switching on.
    const float notes[] = {72, 76, 79, 84, 88};
    float phases[2] = {0, 0};
    return RenderEffect("shield", 0.8f, [=](float t) mutable {
        const int index = std::min(4, static_cast<int>(t / 0.06f));
        const float local = t - 0.06f * index;
        const float hz = MidiHz(notes[index]);
        phases[0] += hz / kRate;
        phases[1] += hz * 1.006f / kRate;
        const float tone = Triangle(phases[0] - std::floor(phases[0])) + SineTurn(phases[1]);
        const float tail = index == 4 ? std::exp(-local / 0.25f) : 1.0f;
        const float tremolo = 0.75f + 0.25f * SineTurn(t * 14.0f);
        return 0.5f * tone * tail * tremolo * std::min(1.0f, local / 0.004f);
    }, 0.5f, sound);
}

ClipRef Hover(ClipSound sound) {
    // Jet pack: a rushing band of noise that opens up, over a low engine rumble.
    Noise noise(0xA11CEu);
    Filter band;
    Filter rumbleFilter;
    rumbleFilter.Tune(220.0f, 0.8f);
    float phase = 0.0f;
    int tick = 0;
    return RenderEffect("hover", 0.9f, [=](float t) mutable {
        if (tick++ % 32 == 0) band.Tune(Lerp(350.0f, 2600.0f, std::min(1.0f, t / 0.6f)), 1.6f);
        const float hiss = band.Process(noise.Next()).band;
        phase += (62.0f + 20.0f * t) / kRate;
        phase = Frac(phase);
        const float rumble = rumbleFilter.Process(Saw(phase, 70.0f / kRate) + 0.3f * noise.Next()).low;
        const float swell = std::min(1.0f, t / 0.12f) * (t > 0.6f ? std::exp(-(t - 0.6f) / 0.12f) : 1.0f);
        return swell * (1.2f * hiss + 0.8f * rumble);
    }, 0.55f, sound);
}

ClipRef Magnet(ClipSound sound) {
    // A wobbling, rising hum: the pull of the magnet.
    float carrier = 0.0f;
    float partial = 0.0f;
    return RenderEffect("magnet", 0.7f, [=](float t) mutable {
        const float wobble = 1.0f + 0.04f * SineTurn(t * 11.0f);
        const float hz = Lerp(330.0f, 660.0f, std::min(1.0f, t / 0.5f)) * wobble;
        carrier += hz / kRate;
        partial += hz * 2.01f / kRate;
        const float envelope = std::min(1.0f, t / 0.03f) * std::exp(-std::max(0.0f, t - 0.3f) / 0.15f);
        return envelope * (SineTurn(carrier) + 0.35f * SineTurn(partial) + 0.2f * SineTurn(carrier * 3.0f));
    }, 0.45f, sound);
}

ClipRef Click(ClipSound sound) {
    // A dry tick: a brief burst of noise and a fast-dying high tone.
    Noise noise(0xC11Cu);
    return RenderEffect("click", 0.06f, [=](float t) mutable {
        const float tone = SineTurn(1750.0f * t) * std::exp(-t / 0.008f);
        // The burst comes just after the clip's 2 ms fade-in, which would swallow it.
        const float burst = t - 0.002f;
        const float tick = burst >= 0.0f && burst < 0.002f ? noise.Next() * (1.0f - burst / 0.002f) : 0.0f;
        return 0.8f * tone + 0.5f * tick;
    }, 0.5f, sound);
}

ClipRef Explosion(ClipSound sound) {
    // A boom: a falling thump and noise whose brightness dies away, with crackle.
    Noise noise(0xB00Bu);
    Filter body;
    int tick = 0;
    float thump = 0.0f;
    return RenderEffect("explosion", 1.5f, [=](float t) mutable {
        if (tick++ % 16 == 0) body.Tune(150.0f + 5000.0f * std::exp(-t / 0.18f), 0.9f);
        const float rumble = body.Process(noise.Next()).low * std::exp(-t / 0.4f);
        thump += (35.0f + 45.0f * std::exp(-t / 0.08f)) / kRate;
        const float low = SineTurn(thump) * std::exp(-t / 0.18f);
        const float spark = noise.Next01() > 0.9985f - 0.002f * std::exp(-t / 0.2f) ? noise.Next() : 0.0f;
        const float crackle = t < 0.6f ? spark * (1.0f - t / 0.6f) : 0.0f;
        const float attack = std::min(1.0f, t / 0.003f);
        return std::tanh(1.8f * attack * (1.4f * rumble + 1.0f * low + 0.6f * crackle));
    }, 0.85f, sound);
}

ClipRef Missile(ClipSound sound) {
    // Launch: a hiss that rises in pitch over a climbing whine.
    Noise noise(0x515Eu);
    Filter band;
    int tick = 0;
    float phase = 0.0f;
    return RenderEffect("missile", 1.2f, [=](float t) mutable {
        const float rise = std::min(1.0f, t / 0.9f);
        if (tick++ % 32 == 0) band.Tune(Lerp(600.0f, 3200.0f, rise), 2.0f);
        const float hiss = band.Process(noise.Next()).band;
        const float hz = Lerp(280.0f, 900.0f, rise * rise);
        phase += hz / kRate;
        phase = Frac(phase);
        const float whine = Saw(phase, hz / kRate) * 0.25f;
        const float envelope = std::min(1.0f, t / 0.05f) * (t > 0.9f ? std::exp(-(t - 0.9f) / 0.08f) : 1.0f);
        return envelope * (1.3f * hiss + whine);
    }, 0.55f, sound);
}

ClipRef Swish(ClipSound sound) {
    // A lane change: a quick breath of air past the ear, brightening as it goes.
    Noise noise(0x5715u);
    Filter band;
    int tick = 0;
    return RenderEffect("swish", 0.22f, [=](float t) mutable {
        if (tick++ % 16 == 0) band.Tune(Lerp(700.0f, 2400.0f, std::min(1.0f, t / 0.16f)), 1.2f);
        const float envelope = std::min(1.0f, t / 0.03f) * std::exp(-std::max(0.0f, t - 0.05f) / 0.06f);
        return envelope * band.Process(noise.Next()).band;
    }, 0.35f, sound);
}

// Runner voices.

// One vocal sound: a buzzing source through three formant resonances, with
// a pitch contour and a breathy onset. Formants are in Hz for the lower voice.
struct VoiceShape {
    float seconds;
    float startPitch, endPitch;         // multiples of the voice's base pitch
    float startF1, startF2, endF1, endF2;  // vowel glide
    float breath;                      // noise share of the source
    float decay;                       // seconds of the tail
};

struct VoiceGroup {
    float baseHz;
    float formantScale;  // shorter vocal tract: all formants higher
    uint32_t seed;
};

ClipRef RenderVocal(const std::string& name, const VoiceShape& shape, const VoiceGroup& voice, ClipSound sound) {
    Noise noise(voice.seed);
    Filter f1, f2, f3;
    float phase = 0.0f;
    int tick = 0;
    return RenderEffect(name, shape.seconds, [=](float t) mutable {
        const float along = std::min(1.0f, t / shape.seconds);
        if (tick++ % 16 == 0) {
            f1.Tune(Lerp(shape.startF1, shape.endF1, along) * voice.formantScale, 6.0f);
            f2.Tune(Lerp(shape.startF2, shape.endF2, along) * voice.formantScale, 8.0f);
            f3.Tune(2600.0f * voice.formantScale, 10.0f);
        }
        const float vibrato = 1.0f + 0.015f * SineTurn(t * 5.5f);
        const float hz = voice.baseHz * Lerp(shape.startPitch, shape.endPitch, along) * vibrato;
        phase += hz / kRate;
        phase = Frac(phase);
        // The breath leads in (an "h") and stays as a share of the sound.
        const float breathShare = std::min(1.0f, shape.breath + std::max(0.0f, 1.0f - t / 0.04f));
        const float source = (1.0f - breathShare) * Saw(phase, hz / kRate) + breathShare * noise.Next();
        const float voiced = 1.0f * f1.Process(source).band + 0.6f * f2.Process(source).band +
                             0.25f * f3.Process(source).band;
        const float envelope = std::min(1.0f, t / 0.015f) *
                               std::exp(-std::max(0.0f, t - (shape.seconds - shape.decay)) / (0.3f * shape.decay));
        return envelope * voiced;
    }, 0.6f, sound);
}

// A short rising "hup".
constexpr VoiceShape kJump{0.26f, 1.0f, 1.3f, 300, 870, 650, 1100, 0.15f, 0.12f};
// A falling "whoa" over a swish of clothes on the ground.
constexpr VoiceShape kSlide{0.42f, 1.15f, 0.85f, 450, 800, 600, 950, 0.35f, 0.2f};
// A long falling "aah".
constexpr VoiceShape kDie{0.8f, 1.35f, 0.6f, 750, 1250, 650, 1000, 0.1f, 0.45f};

constexpr VoiceGroup kVoiceGroups[2] = {
    {115.0f, 1.0f, 0x0A0Au},   // lower voice
    {235.0f, 1.18f, 0x0B0Bu},  // higher voice
};

ClipRef VoiceClip(const std::string& name, ClipSound sound) {
    const int group = name.back() - '0';
    const std::string action = name.substr(0, name.size() - 1);
    const VoiceShape& shape = action == "jump" ? kJump : action == "slide" ? kSlide : kDie;
    return RenderVocal(name, shape, kVoiceGroups[group], sound);
}

}  // namespace

ClipRef Effect(const std::string& name, ClipSound sound) {
    if (name == "coin") return Coin(sound);
    if (name == "shield") return Shield(sound);
    if (name == "hover") return Hover(sound);
    if (name == "magnet") return Magnet(sound);
    if (name == "click") return Click(sound);
    if (name == "explosion") return Explosion(sound);
    if (name == "missile") return Missile(sound);
    if (name == "swish") return Swish(sound);
    for (const char* action : {"jump", "slide", "die"})
        for (const char* group : {"0", "1"})
            if (name == std::string(action) + group) return VoiceClip(name, sound);
    return nullptr;
}

}  // namespace qv::synth
