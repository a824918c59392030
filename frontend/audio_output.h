#pragma once
// The sound card: mixes the voices the audio model started into an SDL audio
// device. Without a device (no sound card, CI) it stays silent and the game
// runs on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/voice_mixer.h"

namespace qv {

class AudioOutput {
public:
    // Opens the default device (float stereo, 48000 Hz or what it offers); stays silent when
    // none opens, and failure() says why. May run on a thread of its own (finding a device can
    // take a hundred milliseconds) while the game thread makes no other SDL audio calls.
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Game thread, once per frame: applies the voice events and the mixer's
    // group levels. Drains the events even when silent so none pile up.
    void Pump(AudioSystem& audio);

    // Silences every voice at once and forgets it, so that a world built anew, whose voice ids
    // start again from the first, is heard alone.
    void StopAll();
    // Holds every voice where it is (true) or lets them play on (false); a replay's pause.
    void SetPaused(bool paused);

    // A device is open and playing.
    bool isOpen() const { return device_ != 0; }
    // Why no device is open, for the log; empty when one is.
    const std::string& failure() const { return failure_; }
    // Frames per second of the device; 0 when none is open.
    int sampleRate() const { return sampleRate_; }
    // Voices being mixed now (those that ended are removed at the next Pump).
    size_t voiceCount() const;

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    int sampleRate_ = 0;
    bool ownsSubsystem_ = false;
    std::string failure_;
    // Shared with the device thread; used only with the device locked. Made at open.
    std::unique_ptr<VoiceMixer> mixer_;
};

}  // namespace qv
