#pragma once
// The sound device, opened on a thread of its own: finding one (a sound server, then ALSA's
// devices) takes up to a hundred milliseconds or more, which the first frame need not wait for.
// Until the device is in, the voice events stay queued in the audio model, so a song or click
// started in the first frames still sounds, a moment late.

#include <future>
#include <memory>

#include "frontend/audio_output.h"

namespace qv {

class AudioSystem;
class Log;

class AudioOpening {
public:
    // Starts opening the default device. The game thread makes no other SDL audio calls meanwhile.
    void Start();
    // Game thread, once per frame: once the device is in (or found missing, logged once), pumps
    // the voice events into it; before that leaves them queued.
    void Pump(AudioSystem& audio, Log& log);
    // The device once it is in; nullptr while opening or when no opening was started.
    AudioOutput* output() const { return output_.get(); }

private:
    std::unique_ptr<AudioOutput> output_;
    // Waited for when this goes, so the device thread never outlives the window's SDL.
    std::future<std::unique_ptr<AudioOutput>> opening_;
};

}  // namespace qv
