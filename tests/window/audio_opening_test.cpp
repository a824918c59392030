// The sound device opened on its own thread: what the game plays before it is in must still
// reach it, and a machine without one says so once. SDL's "dummy" driver stands in for a card.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "frontend/audio_opening.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace qv {
namespace {

// Pumps once a millisecond until the opening is over; false after ten seconds.
bool PumpUntilIn(AudioOpening& opening, AudioSystem& audio, Log& log) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!opening.output()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        opening.Pump(audio, log);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

VoiceEvent LoopingStart(AudioSystem& audio) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->samples.assign(44100, PcmFromLevel(0.1f));
    VoiceEvent start{};
    start.kind = VoiceEvent::Kind::Start;
    start.voiceId = audio.NewVoiceId();
    start.clip = clip;
    start.loop = true;
    return start;
}

TEST(AudioOpening, AVoiceStartedWhileTheDeviceOpensPlaysOnceItIsIn) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem audio;
    Log log;
    AudioOpening opening;
    opening.Start();
    audio.Post(LoopingStart(audio));
    opening.Pump(audio, log);  // most likely still opening: the start must wait, not be dropped

    ASSERT_TRUE(PumpUntilIn(opening, audio, log));
    ASSERT_TRUE(opening.output()->isOpen()) << opening.output()->failure();
    opening.Pump(audio, log);
    EXPECT_EQ(opening.output()->voiceCount(), 1u);
    EXPECT_FALSE(log.Contains("no sound device"));
}

TEST(AudioOpening, NoDeviceIsOneWarningAndTheGameRunsOnSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem audio;
    Log log;
    AudioOpening opening;
    opening.Start();
    audio.Post(LoopingStart(audio));

    ASSERT_TRUE(PumpUntilIn(opening, audio, log));
    EXPECT_FALSE(opening.output()->isOpen());
    for (int frame = 0; frame < 3; ++frame) opening.Pump(audio, log);
    EXPECT_EQ(opening.output()->voiceCount(), 0u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("no sound device, playing silent"));
    // Drained although silent: nothing piles up.
    EXPECT_TRUE(audio.DrainEvents().empty());
}

}  // namespace
}  // namespace qv
