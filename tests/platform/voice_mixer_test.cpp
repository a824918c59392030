// The stereo mix: a voice heard from its side, the groups' levels, and the mono fold that puts
// the same sound on both channels.

#include "platform/voice_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace qv {
namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 2048;

// A steady tone, long enough to outlast every mix of a test.
ClipRef Tone(float hz) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    // The clip has the mixers' own rate, so output frame i is clip sample i and the tests can
    // compare by index.
    clip->sampleRate = kRate;
    clip->samples.resize(kRate);
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = PcmFromLevel(0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / kRate));
    return clip;
}

VoiceEvent Start(uint64_t id, const ClipRef& clip, float pan, MixerGroup group = MixerGroup::Effects) {
    VoiceEvent event{};
    event.kind = VoiceEvent::Kind::Start;
    event.voiceId = id;
    event.clip = clip;
    event.pan = pan;
    event.group = group;
    return event;
}

struct Channels {
    std::vector<float> left, right;
    float LeftEnergy() const { return Energy(left); }
    float RightEnergy() const { return Energy(right); }
    // The sum is not divided by the sample count, so only channels of equal length can be
    // compared.
    static float Energy(const std::vector<float>& samples) {
        float sum = 0;
        for (float s : samples) sum += s * s;
        return sum;
    }
};

Channels MixOnce(VoiceMixer& mixer, int frames = kFrames) {
    std::vector<float> stereo(static_cast<size_t>(2 * frames), 99.0f);  // stale data the mix must replace
    mixer.Mix(stereo.data(), frames);
    Channels out;
    for (int i = 0; i < frames; ++i) {
        out.left.push_back(stereo[static_cast<size_t>(2 * i)]);
        out.right.push_back(stereo[static_cast<size_t>(2 * i + 1)]);
    }
    return out;
}

TEST(VoiceMixer, APannedVoiceIsLouderOnItsSideAndMonoPutsTheSameOnBoth) {
    for (const float pan : {-0.8f, -0.3f, 0.5f, 1.0f}) {
        SCOPED_TRACE(pan);
        VoiceMixer stereo(kRate, 512);  // smaller than the mix: mixed in pieces
        stereo.Apply(Start(1, Tone(440), pan));
        const Channels heard = MixOnce(stereo);
        // At full level a tone with a peak of 0.5 has a mean square of 0.125, so 2048 frames sum
        // to about 256; a total below 1 means the voice was not heard.
        ASSERT_GT(heard.LeftEnergy() + heard.RightEnergy(), 1.0f);
        // Twice the energy is about 1.41 times the amplitude, so even a pan of 0.3 must bring the
        // far side under about 0.71 of the near one.
        if (pan < 0) EXPECT_GT(heard.LeftEnergy(), 2 * heard.RightEnergy());
        else EXPECT_GT(heard.RightEnergy(), 2 * heard.LeftEnergy());
        EXPECT_NE(heard.left, heard.right);

        // A fresh mixer starts the tone from its first sample again, which lets the fold be
        // checked against heard index by index.
        VoiceMixer mono(kRate, 512);
        mono.SetLevels(1, 1, true);
        mono.Apply(Start(1, Tone(440), pan));
        const Channels folded = MixOnce(mono);
        EXPECT_EQ(folded.left, folded.right);
        // The fold is the average of the two sides, sample by sample (below the soft clip's knee).
        for (size_t i = 0; i < folded.left.size(); i += 97)
            EXPECT_NEAR(folded.left[i], (heard.left[i] + heard.right[i]) / 2, 1e-6f) << i;
    }
}

TEST(VoiceMixer, TwoVoicesOnOppositeSidesFoldIntoOneMonoSignal) {
    VoiceMixer mixer(kRate, 1024);
    mixer.Apply(Start(1, Tone(300), -1.0f));
    mixer.Apply(Start(2, Tone(700), 1.0f, MixerGroup::Music));
    // The 0.5 must act on the Music voice alone: the left side, which carries the Effects voice,
    // is later compared for exact equality with a mixer whose levels were never set.
    mixer.SetLevels(0.5f, 1, false);
    const Channels apart = MixOnce(mixer);
    mixer.SetLevels(0.5f, 1, true);
    const Channels together = MixOnce(mixer);
    EXPECT_EQ(together.left, together.right);
    // Hard left and hard right: each side carries only its own voice until the fold.
    Channels leftOnly;
    {
        VoiceMixer alone(kRate, 1024);
        alone.Apply(Start(1, Tone(300), -1.0f));
        leftOnly = MixOnce(alone);
        EXPECT_EQ(Channels::Energy(leftOnly.right), 0.0f);
    }
    EXPECT_EQ(apart.left, leftOnly.left);
    EXPECT_GT(Channels::Energy(together.left), 0.0f);
}

TEST(VoiceMixer, ACentredVoiceSoundsAtItsFullLevelOnBothSides) {
    const PanGains centre = GainsForPan(0);
    EXPECT_FLOAT_EQ(centre.left, 1);
    EXPECT_FLOAT_EQ(centre.right, 1);
    // A pan past the end counts as the end: -3 gives the gains of hard left.
    const PanGains beyond = GainsForPan(-3);
    EXPECT_FLOAT_EQ(beyond.left, 1);
    EXPECT_FLOAT_EQ(beyond.right, 0);
    // NaN fails every ordered comparison, so a plain range check does not catch it; it must come
    // out as the centre, or it would spread into the samples it scales.
    const PanGains broken = GainsForPan(std::nanf(""));
    EXPECT_FLOAT_EQ(broken.left, 1);
    EXPECT_FLOAT_EQ(broken.right, 1);

    VoiceMixer mixer(kRate, 1024);
    const ClipRef tone = Tone(440);
    mixer.Apply(Start(1, tone, 0));
    const Channels heard = MixOnce(mixer, 200);
    EXPECT_EQ(heard.left, heard.right);
    // The expected value is read back from the stored PCM, not from the sine, so rounding to PCM
    // does not count as an error.
    for (size_t i = 0; i < heard.left.size(); ++i) EXPECT_NEAR(heard.left[i], LevelFromPcm(tone->samples[i]), 1e-6f) << i;
}

TEST(VoiceMixer, AStoppedVoiceFadesOutAndIsTakenAway) {
    VoiceMixer mixer(kRate, 1024);
    mixer.Apply(Start(7, Tone(440), 0.4f));
    MixOnce(mixer, 256);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    VoiceEvent stop{};
    stop.kind = VoiceEvent::Kind::Stop;
    stop.voiceId = 7;
    mixer.Apply(stop);
    // These 1024 frames, about 21 ms, must hold the whole fade: the voice is gone afterwards and
    // the last sample is exactly zero.
    const Channels fading = MixOnce(mixer, 1024);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(fading.left.back(), 0.0f);
    std::vector<ClipRef> released;
    // The clip outlives its voice in the mixer: the count is already 0, yet the reference is still
    // there to be handed out.
    mixer.TakeFinished(released);
    EXPECT_EQ(released.size(), 1u);
}

}  // namespace
}  // namespace qv
