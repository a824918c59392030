#include "frontend/audio_opening.h"

#include <SDL2/SDL_thread.h>

#include <chrono>
#include <string>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/threads.h"

namespace qv {

void AudioOpening::Start() {
    // Without threads the device opens on the game's thread, at the first Pump.
    opening_ = std::async(kHasThreads ? std::launch::async : std::launch::deferred, [] {
        auto output = std::make_unique<AudioOutput>();
        // SDL keeps per-thread data (its error text) that only threads it made free by themselves.
        SDL_TLSCleanup();
        return output;
    });
}

void AudioOpening::Pump(AudioSystem& audio, Log& log) {
    if (opening_.valid()) {
        const std::future_status status = opening_.wait_for(std::chrono::seconds(0));
        if (status != std::future_status::ready && status != std::future_status::deferred) return;
        output_ = opening_.get();
        if (!output_->isOpen()) log.Warning("Audio: no sound device, playing silent (" + output_->failure() + ")");
    }
    if (output_) output_->Pump(audio);
}

}  // namespace qv
