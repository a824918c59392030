#include "content/sounds/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "content/sounds/songs.h"
#include "platform/voice_mixer.h"

namespace qv {
namespace {

// The sounds the game asks for: pickups, the two runner voices, menus,
// hazards, the lane change, and the six songs of the music choice and switch.
const char* const kEffects[] = {"coin",  "shield", "hover", "magnet", "click", "explosion", "missile", "swish",
                                "jump0", "slide0", "die0",  "jump1",  "slide1", "die1"};
const char* const kSongs[] = {"Default", "RockAndRoll", "AwayAndRun", "DarkGateways", "TheInvisible", "HappyAndFun"};

// Everything made once for the whole suite: the songs take a while.
class SoundSynthTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        audio_ = new AudioSystem;
        AddSynthesizedClips(*audio_);
    }
    static void TearDownTestSuite() {
        delete audio_;
        audio_ = nullptr;
    }
    static const AudioClip& Clip(const std::string& name) {
        ClipRef clip = audio_->FindClip(name);
        if (!clip) throw std::runtime_error("no clip " + name);
        return *clip;
    }
    static AudioSystem* audio_;
};
AudioSystem* SoundSynthTest::audio_ = nullptr;

std::vector<float> Levels(const AudioClip& clip) {
    std::vector<float> levels(clip.samples.size());
    std::transform(clip.samples.begin(), clip.samples.end(), levels.begin(), LevelFromPcm);
    return levels;
}

double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from)));
}

// Strength of each of the twelve pitch classes over an excerpt (Goertzel per
// semitone over four octaves), normalized to length 1.
std::array<double, 12> PitchClassProfile(const AudioClip& clip) {
    std::array<double, 12> profile{};
    const size_t count = std::min(clip.samples.size(), static_cast<size_t>(4 * clip.sampleRate));
    for (int midi = 48; midi < 96; ++midi) {
        const double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
        const double coefficient = 2.0 * std::cos(2.0 * M_PI * hz / clip.sampleRate);
        double s1 = 0, s2 = 0;
        for (size_t i = 0; i < count; ++i) {
            const double s0 = LevelFromPcm(clip.samples[i]) + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        profile[static_cast<size_t>(midi % 12)] += s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    }
    double length = 0;
    for (double p : profile) length += p * p;
    for (double& p : profile) p /= std::sqrt(length);
    return profile;
}

// Fundamental from autocorrelation over the middle of a clip: the shortest
// lag (between 60 and 500 Hz) that scores nearly as well as the best one, so a
// multiple of the period is not taken for the period.
double FundamentalHz(const AudioClip& clip) {
    const size_t span = static_cast<size_t>(0.04 * clip.sampleRate);
    const size_t from = clip.samples.size() / 2 - span / 2;
    const size_t shortest = static_cast<size_t>(clip.sampleRate / 500);
    const size_t longest = static_cast<size_t>(clip.sampleRate / 60);
    std::vector<double> scores;
    for (size_t lag = shortest; lag <= longest; ++lag) {
        double score = 0;
        for (size_t i = from; i < from + span; ++i) score += static_cast<double>(LevelFromPcm(clip.samples[i])) * LevelFromPcm(clip.samples[i + lag]);
        scores.push_back(score);
    }
    const double best = *std::max_element(scores.begin(), scores.end());
    for (size_t k = 1; k + 1 < scores.size(); ++k) {
        const bool peak = scores[k] >= scores[k - 1] && scores[k] >= scores[k + 1];
        if (peak && scores[k] >= 0.85 * best) return clip.sampleRate / static_cast<double>(shortest + k);
    }
    return 0;
}

TEST_F(SoundSynthTest, EveryClipTheGameNamesExistsIsAudibleAndInRange) {
    std::vector<std::string> names(std::begin(kEffects), std::end(kEffects));
    names.insert(names.end(), std::begin(kSongs), std::end(kSongs));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ClipRef clip = audio_->FindClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, kSynthRate);
        ASSERT_FALSE(clip->samples.empty());
        const std::vector<float> levels = Levels(*clip);
        // Nothing was held at full scale on the way to 16 bits.
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        EXPECT_GT(*low, -0.99f);
        EXPECT_LT(*high, 0.99f);
        EXPECT_GT(Rms(levels, 0, levels.size()), 0.03);
    }
}

TEST_F(SoundSynthTest, EffectsAreShortAndStartAndEndInSilence) {
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        const AudioClip& clip = Clip(name);
        EXPECT_GT(clip.length(), 0.03f);
        EXPECT_LE(clip.length(), 2.0f);
        // A jump at either end would click each time the effect plays.
        EXPECT_LT(std::fabs(LevelFromPcm(clip.samples.front())), 1e-3f);
        EXPECT_LT(std::fabs(LevelFromPcm(clip.samples.back())), 1e-3f);
    }
}

TEST_F(SoundSynthTest, SongsAreLoopsThatJoinWithoutAClick) {
    for (const char* name : kSongs) {
        SCOPED_TRACE(name);
        const std::vector<float> s = Levels(Clip(name));
        EXPECT_GE(Clip(name).length(), 8.0f);
        EXPECT_LE(Clip(name).length(), 16.0f);
        // The step from the last sample to the first must look like the steps
        // around it; a loop cut mid-note jumps far beyond them.
        const size_t n = s.size();
        float neighbourhood = 0;
        for (size_t i = 1; i < 64; ++i) {
            neighbourhood = std::max(neighbourhood, std::fabs(s[i] - s[i - 1]));
            neighbourhood = std::max(neighbourhood, std::fabs(s[n - i] - s[n - i - 1]));
        }
        EXPECT_LE(std::fabs(s.front() - s.back()), 1.5f * neighbourhood + 1e-4f);
        // Nor does it fade in or out: every second is about as loud as the others.
        double quietest = 1e9, loudest = 0;
        for (size_t from = 0; from + kSynthRate <= n; from += kSynthRate) {
            const double rms = Rms(s, from, from + kSynthRate);
            quietest = std::min(quietest, rms);
            loudest = std::max(loudest, rms);
        }
        EXPECT_LT(loudest / quietest, 2.0);
    }
}

TEST_F(SoundSynthTest, SongsDifferFromEachOther) {
    std::map<std::string, std::array<double, 12>> profiles;
    for (const char* name : kSongs) profiles[name] = PitchClassProfile(Clip(name));
    for (size_t a = 0; a < std::size(kSongs); ++a) {
        for (size_t b = a + 1; b < std::size(kSongs); ++b) {
            SCOPED_TRACE(std::string(kSongs[a]) + " vs " + kSongs[b]);
            double similarity = 0;
            for (size_t k = 0; k < 12; ++k) similarity += profiles[kSongs[a]][k] * profiles[kSongs[b]][k];
            // Different keys and scales: the harmonic profiles point different ways.
            EXPECT_LT(similarity, 0.9);
            const size_t sizeA = Clip(kSongs[a]).samples.size();
            const size_t sizeB = Clip(kSongs[b]).samples.size();
            EXPECT_NE(sizeA, sizeB);  // and different tempi or lengths
        }
    }
}

TEST_F(SoundSynthTest, TheSecondVoiceGroupIsHigher) {
    for (const char* action : {"jump", "slide", "die"}) {
        SCOPED_TRACE(action);
        const double lower = FundamentalHz(Clip(std::string(action) + "0"));
        const double higher = FundamentalHz(Clip(std::string(action) + "1"));
        EXPECT_GT(higher, 1.5 * lower);
    }
}

TEST_F(SoundSynthTest, IsDeterministicAndKnowsOnlyItsNames) {
    // A song made alone equals the one made beside the others at start.
    for (const char* name : {"coin", "explosion", "die1", "TheInvisible"}) {
        SCOPED_TRACE(name);
        ClipRef again = SynthesizeClip(name);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->samples, Clip(name).samples);
    }
    EXPECT_EQ(SynthesizeClip("ButtonSound"), nullptr);
    EXPECT_EQ(SynthesizeClip(""), nullptr);
}

// The device hears the song as rendered: its 16-bit clip, mixed at the device's rate across the
// loop's seam, stays within one 16-bit step of the float render read the same way.
TEST_F(SoundSynthTest, TheMixOfASongIsItsRenderWithinOneStepOf16Bits) {
    const synth::SongPlan plan = synth::SongPlans().front();
    const std::vector<float> render = synth::RenderSongLevels(plan);
    const ClipRef clip = audio_->FindClip(plan.name);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->samples.size(), render.size());

    constexpr int kDeviceRate = 48000;
    constexpr int kChunk = 1024;
    VoiceMixer mixer(kDeviceRate, kChunk);
    VoiceEvent start{};
    start.kind = VoiceEvent::Kind::Start;
    start.voiceId = 1;
    start.clip = clip;
    start.loop = true;
    start.group = MixerGroup::Music;
    mixer.Apply(start);

    const double step = static_cast<double>(kSynthRate) / kDeviceRate;
    const double length = static_cast<double>(render.size());
    const size_t frames = static_cast<size_t>((length + kSynthRate) / step);  // a second past the seam
    std::vector<float> stereo(2 * kChunk);
    float worst = 0;
    for (size_t done = 0; done < frames; done += kChunk) {
        mixer.Mix(stereo.data(), kChunk);
        for (size_t i = 0; i < kChunk; ++i) {
            const double position = std::fmod(static_cast<double>(done + i) * step, length);
            const size_t index = static_cast<size_t>(position);
            const float fraction = static_cast<float>(position - static_cast<double>(index));
            const float next = index + 1 < render.size() ? render[index + 1] : render[0];
            const float expected = render[index] + (next - render[index]) * fraction;
            worst = std::max(worst, std::fabs(stereo[2 * i] - expected));
        }
    }
    EXPECT_LE(worst, 1.0f / 32768.0f);
}

TEST_F(SoundSynthTest, ListsEveryClipItRegisters) {
    std::vector<std::string> listed = SynthesizedEffectNames();
    const std::vector<std::string> songs = SynthesizedSongNames();
    listed.insert(listed.end(), songs.begin(), songs.end());
    EXPECT_EQ(listed.size(), std::size(kEffects) + std::size(kSongs));
    for (const std::string& name : listed) EXPECT_NE(audio_->FindClip(name), nullptr) << name;
}

}  // namespace
}  // namespace qv
