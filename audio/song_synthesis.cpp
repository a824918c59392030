#include "audio/song_synthesis.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "platform/threads.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qv {

namespace {

// A song's float render is freed once its 16-bit clip is made, but the allocator keeps those
// pages in the worker's arena, between the clips: several megabytes no one uses again. Giving
// them back once the worker's songs are in keeps the window's memory to what it holds.
void GiveBackFreedRenders() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

SongSynthesis::SongSynthesis(std::vector<std::function<ClipRef()>> songs, int threads) {
    if constexpr (!kHasThreads) {
        // No threads: each song renders on the game's thread when it is taken.
        for (auto& song : songs) pending_.push_back(std::async(std::launch::deferred, std::move(song)));
        return;
    }
    std::vector<std::promise<ClipRef>> promises(songs.size());
    for (auto& promise : promises) pending_.push_back(promise.get_future());
    // Song i goes to worker i % threads; each worker renders its share in order.
    auto shared = std::make_shared<std::pair<std::vector<std::function<ClipRef()>>, std::vector<std::promise<ClipRef>>>>(
        std::move(songs), std::move(promises));
    const size_t count = shared->first.size();
    const size_t workers = std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1, std::max<size_t>(count, 1));
    for (size_t w = 0; w < workers; ++w)
        workers_.emplace_back([shared, w, workers, count] {
            for (size_t i = w; i < count; i += workers) shared->second[i].set_value(shared->first[i]());
            GiveBackFreedRenders();
        });
}

SongSynthesis::~SongSynthesis() {
    for (std::thread& worker : workers_) worker.join();
}

void SongSynthesis::AddAll(AudioSystem& audio) {
    for (auto& song : pending_)
        if (song.valid()) audio.AddClip(song.get());
}

bool SongSynthesis::AddFinished(AudioSystem& audio) {
    bool all = true;
    bool renderedHere = false;
    for (auto& song : pending_) {
        if (!song.valid()) continue;
        const std::future_status status = song.wait_for(std::chrono::seconds(0));
        if (status == std::future_status::deferred && !renderedHere) {
            renderedHere = true;  // one song a call: a frame pays for one
            audio.AddClip(song.get());
            continue;
        }
        if (status != std::future_status::ready) {
            all = false;
            continue;
        }
        audio.AddClip(song.get());
    }
    return all;
}

}  // namespace qv
