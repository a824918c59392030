#pragma once
// Songs rendered on worker threads while the game starts and runs, so the
// first frame does not wait for them; the frame thread collects each one as it
// is done. What a song sounds like is the content's: this only runs renders.

#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace qv {

class SongSynthesis {
public:
    // Starts the renders on this many threads: one leaves the other cores to the frame. A build
    // without threads renders one song at each AddFinished call instead.
    explicit SongSynthesis(std::vector<std::function<ClipRef()>> songs, int threads = 1);
    // Waits for the songs still rendering.
    ~SongSynthesis();
    SongSynthesis(const SongSynthesis&) = delete;
    SongSynthesis& operator=(const SongSynthesis&) = delete;
    // Adds the songs finished since the last call; true once every song is in.
    bool AddFinished(AudioSystem& audio);
    // Waits for every song still rendering and adds it.
    void AddAll(AudioSystem& audio);

private:
    std::vector<std::future<ClipRef>> pending_;
    std::vector<std::thread> workers_;
};

}  // namespace qv
