/*
 * Checks sound logic by its numbers and events, without playing anything. Mixer levels in decibels
 * become linear gains, and an AudioSource turns its calls into VoiceEvents, which wait in the
 * world's AudioSystem until DrainEvents takes them out. Draining empties the queue, so tests drain
 * before a step to see only that step's events. The source tests move the audio clock by hand with
 * Advance, which decides when a voice has ended. Voice ids count up from 1 in each AudioSystem,
 * and some tests rely on that.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/world.h"

namespace qv {
namespace {

// ---- mixer ----

struct LevelCase {
    // The name is the one used to set the level, and the group is the one whose gain that level
    // must change.
    const char* name;
    MixerGroup group;
    float decibels;
    float gain;
};

// The gain is 10 to the power of decibels / 20, so -14 dB gives 10^-0.7 = 0.19953. At -80 dB and
// below it is exactly zero instead of the formula's 1e-4, and above +20 dB it stays at 10.
TEST(AudioMixer, LevelsInDecibelsGiveLinearGains) {
    const LevelCase cases[] = {
        {"musicVolume", MixerGroup::Music, 0.0f, 1.0f},
        {"musicVolume", MixerGroup::Music, -14.0f, 0.19953f},   // music switched on
        {"musicVolume", MixerGroup::Music, -6.0206f, 0.5f},
        {"musicVolume", MixerGroup::Music, -79.9f, 1.0116e-4f},  // just above the floor still sounds
        {"musicVolume", MixerGroup::Music, -80.0f, 0.0f},        // switched off
        {"musicVolume", MixerGroup::Music, -200.0f, 0.0f},
        {"sfxVolume", MixerGroup::Effects, 0.0f, 1.0f},
        {"sfxVolume", MixerGroup::Effects, 6.0206f, 2.0f},
        {"sfxVolume", MixerGroup::Effects, 40.0f, 10.0f},        // held at +20 dB
        {"sfxVolume", MixerGroup::Effects, -80.0f, 0.0f},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.decibels) + " dB");
        // A new mixer for each case keeps the level of one row from carrying over into the next.
        AudioMixer mixer;
        ASSERT_TRUE(mixer.SetFloat(c.name, c.decibels));
        // The odd start value can't be mistaken for a level, so it would show if GetFloat reported
        // success without writing.
        float read = 1234.0f;
        ASSERT_TRUE(mixer.GetFloat(c.name, read));
        EXPECT_FLOAT_EQ(read, c.decibels);  // the level reads back as set, even beyond the gain's range
        // The tolerance is a thousandth of the expected gain. The small constant leaves room for
        // rounding where that gain is zero, yet is far below the 1.0116e-4 expected at -79.9 dB,
        // so silence would not pass there.
        EXPECT_NEAR(mixer.GroupGain(c.group), c.gain, c.gain * 1e-3f + 1e-7f);
    }
}

TEST(AudioMixer, GroupsAreIndependent) {
    AudioMixer mixer;
    // An untouched mixer stands at 0 dB, a gain of 1, in both groups.
    EXPECT_FLOAT_EQ(mixer.GroupGain(MixerGroup::Music), 1.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(MixerGroup::Effects), 1.0f);
    mixer.SetFloat("musicVolume", -80.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(MixerGroup::Music), 0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(MixerGroup::Effects), 1.0f);
    mixer.SetFloat("sfxVolume", -14.0f);
    mixer.SetFloat("musicVolume", 0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(MixerGroup::Music), 1.0f);
    EXPECT_NEAR(mixer.GroupGain(MixerGroup::Effects), 0.19953f, 1e-4f);
}

TEST(AudioMixer, RefusesUnknownNamesAndNonNumbers) {
    AudioMixer mixer;
    mixer.SetFloat("musicVolume", -14.0f);
    float read = 5.0f;
    // Names are matched exactly, including upper and lower case.
    for (const char* name : {"MusicVolume", "SfxVolume", "volume", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(mixer.SetFloat(name, -80.0f));
        EXPECT_FALSE(mixer.GetFloat(name, read));
    }
    EXPECT_FLOAT_EQ(read, 5.0f);  // untouched on failure
    // NaN and infinity are refused before anything is stored: the music level stays at -14 and the
    // effects gain at 1.
    EXPECT_FALSE(mixer.SetFloat("musicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(mixer.SetFloat("sfxVolume", std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(mixer.GetFloat("musicVolume", read));
    EXPECT_FLOAT_EQ(read, -14.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(MixerGroup::Effects), 1.0f);
}

// ---- event queue ----

TEST(AudioSystem, QueueKeepsOnlyTheNewestEventsWhenNeverDrained) {
    AudioSystem audio;
    // The count goes well past the limit and is no multiple of it, so the result can't depend on
    // the queue being exactly full at the end.
    const size_t posted = 3 * AudioSystem::kMaxQueuedEvents + 17;
    for (size_t i = 0; i < posted; ++i) {
        VoiceEvent start{};
        start.kind = VoiceEvent::Kind::Start;
        start.voiceId = audio.NewVoiceId();
        audio.Post(start);
    }
    EXPECT_EQ(audio.voicesStarted(), posted);  // counted even when the event itself was dropped
    const std::vector<VoiceEvent> drained = audio.DrainEvents();
    ASSERT_FALSE(drained.empty());
    EXPECT_LE(drained.size(), AudioSystem::kMaxQueuedEvents);
    // The queue may drop old events in blocks, so the exact number left isn't fixed. It must lie
    // between half the limit and the limit.
    EXPECT_GE(drained.size(), AudioSystem::kMaxQueuedEvents / 2);
    // The newest survive, in order and without gaps.
    EXPECT_EQ(drained.back().voiceId, posted);
    // Since ids were handed out one by one, a step of exactly 1 shows that nothing was lost or
    // reordered among the events kept.
    for (size_t i = 1; i < drained.size(); ++i) EXPECT_EQ(drained[i].voiceId, drained[i - 1].voiceId + 1);
    EXPECT_TRUE(audio.DrainEvents().empty());
}

TEST(AudioSystem, FindsClipsByName) {
    AudioSystem audio;
    auto coin = std::make_shared<AudioClip>();
    coin->name = "coin";
    audio.AddClip(coin);
    // The lookup returns the same shared clip that was added, not a copy. A name with different
    // case finds nothing and gives null.
    EXPECT_EQ(audio.FindClip("coin"), coin);
    EXPECT_EQ(audio.FindClip("Coin"), nullptr);
}

// ---- sources ----

// One source on one object, with a clip of one second.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : object(world.CreateObject("Runner")), source(object.AddComponent<AudioSource>()) {
        source.clip = Clip("jump", 1.0f);
    }

    // At 1000 samples a second the length is easy to read off: 0.2 s makes 200 samples.
    static ClipRef Clip(const std::string& name, float seconds) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->sampleRate = 1000;
        clip->samples.assign(static_cast<size_t>(seconds * 1000), PcmFromLevel(0.5f));
        return clip;
    }
    AudioSystem& audio() { return world.audio(); }

    // The world must stay declared before the two references. Members are initialised in the order
    // of their declaration, and both references come from objects the world creates.
    World world;
    GameObject& object;
    AudioSource& source;
};

TEST_F(AudioSourceTest, PlayStartsAVoiceThatEndsByTheAudioClock) {
    source.volume = 0.7f;
    source.group = MixerGroup::Music;
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    // Besides supplying the Start event, this empties the queue, so the check after Stop sees only
    // what Stop itself posts.
    const std::vector<VoiceEvent> events = audio().DrainEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, VoiceEvent::Kind::Start);
    EXPECT_EQ(events[0].clip, source.clip);
    EXPECT_FLOAT_EQ(events[0].volume, 0.7f);
    EXPECT_FLOAT_EQ(events[0].pitch, 1.0f);
    EXPECT_FALSE(events[0].loop);
    EXPECT_EQ(events[0].group, MixerGroup::Music);

    EXPECT_TRUE(source.isPlaying());
    // The two steps add up to 0.99 s and 1.01 s, just before and just after the end of the
    // one-second clip.
    audio().Advance(0.99);
    EXPECT_TRUE(source.isPlaying());
    audio().Advance(0.02);
    EXPECT_FALSE(source.isPlaying());
    // Stopping a voice that has ended on its own needs no event.
    source.Stop();
    EXPECT_TRUE(audio().DrainEvents().empty());
}

TEST_F(AudioSourceTest, PitchScalesHowLongTheClipSounds) {
    struct Case {
        float pitch;
        double endsAfter;
    };
    // The sounding time is the clip's length divided by the pitch: 1 s / 2 = 0.5 s, and 1 s / 0.5
    // = 2 s. Each case ends its voice, so the next Play starts from silence.
    for (const Case c : {Case{2.0f, 0.5}, Case{0.5f, 2.0}, Case{1.0f, 1.0}}) {
        SCOPED_TRACE(c.pitch);
        source.pitch = c.pitch;
        source.Play();
        audio().Advance(c.endsAfter - 0.01);
        EXPECT_TRUE(source.isPlaying());
        audio().Advance(0.02);
        EXPECT_FALSE(source.isPlaying());
    }
}

TEST_F(AudioSourceTest, LoopingAndHeldVoicesPlayUntilStopped) {
    source.loop = true;
    source.Play();
    audio().Advance(100.0);
    EXPECT_TRUE(source.isPlaying());
    // The Start event is taken out here, which leaves the Stop as the only event to find below.
    audio().DrainEvents();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    const std::vector<VoiceEvent> events = audio().DrainEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, VoiceEvent::Kind::Stop);

    // Looping is switched off again so that the zero pitch alone keeps the voice going.
    source.loop = false;
    source.pitch = 0.0f;  // a held clip never reaches its end
    source.Play();
    audio().Advance(100.0);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsWithANewVoice) {
    source.Play();
    audio().Advance(0.5);
    source.Play();
    const std::vector<VoiceEvent> events = audio().DrainEvents();
    // The second Play first stops the sounding voice and then starts another, which makes Start,
    // Stop, Start in that order.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, VoiceEvent::Kind::Stop);
    EXPECT_EQ(events[1].voiceId, events[0].voiceId);
    EXPECT_EQ(events[2].kind, VoiceEvent::Kind::Start);
    EXPECT_NE(events[2].voiceId, events[0].voiceId);
    // The new voice runs its full second from the restart.
    audio().Advance(0.9);
    // This is 1.4 s after the first Play. The first voice would have ended at 1 s, so the source
    // is following the new one.
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipStopsAndStartsNothing) {
    source.Play();
    // Play stops the current voice before it finds that there is no clip. The start count
    // therefore stays at 1, although a Stop was posted.
    source.clip = nullptr;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    const std::vector<VoiceEvent> events = audio().DrainEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, VoiceEvent::Kind::Stop);
    EXPECT_EQ(audio().voicesStarted(), 1u);
}

TEST_F(AudioSourceTest, OneShotsSoundOverTheMainClipAndStopWithIt) {
    source.volume = 0.5f;
    source.Play();
    // The voices get the ids 1 for the main clip, 2 for the coin and 3 for the magnet. The coin's
    // volume is 0.5 x 0.6 = 0.3.
    source.PlayOneShot(Clip("coin", 0.2f), 0.6f);
    source.PlayOneShot(Clip("magnet", 3.0f));
    std::vector<VoiceEvent> events = audio().DrainEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FLOAT_EQ(events[1].volume, 0.3f);  // source volume times the one-shot's scale
    EXPECT_EQ(events[1].clip->name, "coin");
    EXPECT_FALSE(events[1].loop);
    EXPECT_TRUE(source.isPlaying());  // still the main clip's state

    audio().Advance(0.5);  // the coin has ended, the main clip and the magnet sound on
    source.Stop();
    events = audio().DrainEvents();
    // Only the voices still sounding are stopped. Voice 2 ended at 0.2 s and gets no event.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].voiceId, 1u);
    EXPECT_EQ(events[1].voiceId, 3u);
    for (const VoiceEvent& e : events) EXPECT_EQ(e.kind, VoiceEvent::Kind::Stop);
}

TEST_F(AudioSourceTest, OneShotAloneLeavesIsPlayingFalse) {
    source.PlayOneShot(Clip("coin", 0.2f));
    EXPECT_FALSE(source.isPlaying());
    // A null clip is ignored and uses up no voice, so the count stays at 1.
    source.PlayOneShot(nullptr);
    EXPECT_EQ(audio().voicesStarted(), 1u);
}

TEST_F(AudioSourceTest, VolumeAndPitchChangesReachSoundingVoicesOnly) {
    source.SetVolume(0.2f);  // nothing sounds yet: just the field
    EXPECT_TRUE(audio().DrainEvents().empty());
    EXPECT_FLOAT_EQ(source.volume, 0.2f);

    source.Play();
    source.PlayOneShot(Clip("coin", 0.1f), 0.5f);
    audio().DrainEvents();
    // The one-shot keeps its scale of 0.5 when the source's volume changes: the main voice goes to
    // 0.8 and the coin to 0.8 x 0.5 = 0.4.
    source.SetVolume(0.8f);
    std::vector<VoiceEvent> events = audio().DrainEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, VoiceEvent::Kind::SetVolume);
    EXPECT_FLOAT_EQ(events[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(events[1].volume, 0.4f);

    audio().Advance(0.5);  // the coin is over
    source.SetPitch(0.5f);
    events = audio().DrainEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, VoiceEvent::Kind::SetPitch);
    EXPECT_FLOAT_EQ(events[0].pitch, 0.5f);
    // Half a second of clip is left, now at half speed: it ends at 1.5 s.
    audio().Advance(0.95);
    EXPECT_TRUE(source.isPlaying());
    audio().Advance(0.1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, RaisingPitchOfAHeldVoiceLetsItEnd) {
    source.pitch = 0.0f;
    source.Play();
    // Five seconds at pitch zero use up none of the clip. At pitch 2 the full second then takes
    // 0.5 s, and the checks fall at 0.45 s and 0.55 s.
    audio().Advance(5.0);
    source.SetPitch(2.0f);  // the whole second of clip is still ahead
    audio().Advance(0.45);
    EXPECT_TRUE(source.isPlaying());
    audio().Advance(0.1);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourceLifetime, DestroyingTheObjectStopsItsVoices) {
    World world;
    GameObject& object = world.CreateObject("Speaker");
    auto& source = object.AddComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->name = "song";
    clip->samples.assign(1000, PcmFromLevel(0.1f));
    source.clip = clip;
    // The loop keeps the voice sounding until the object goes. A voice that had already ended
    // would need no Stop, and the test would find no event.
    source.loop = true;
    source.Play();
    world.audio().DrainEvents();
    world.Destroy(object);
    // The events are read only after a frame has run, so the test doesn't require the Stop to be
    // posted within Destroy itself.
    world.Frame(0.016);
    const std::vector<VoiceEvent> events = world.audio().DrainEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, VoiceEvent::Kind::Stop);
}

}  // namespace
}  // namespace qv
