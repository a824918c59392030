#pragma once
// A first-in, first-out queue of kept storage that reuses its own buffer:
// once it has grown to the size a run needs, neither parking nor taking goes
// to the heap. Each entry remembers when it was parked, so the oldest is
// handed out first and none before the frame it was parked in has ended.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qv {

template <class Entry>
class ReuseQueue {
public:
    // Parks an entry, stamped with the count of frames ended so far.
    void Park(Entry entry, uint64_t framesEnded) {
        // Reclaim the taken front before the buffer would grow.
        if (head_ > 0 && entries_.size() == entries_.capacity()) {
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        entries_.push_back({std::move(entry), framesEnded});
    }
    // The oldest entry when it was parked before framesEnded frames had ended; false otherwise.
    bool Take(uint64_t framesEnded, Entry& out) {
        if (head_ == entries_.size() || entries_[head_].parkedAt >= framesEnded) return false;
        out = std::move(entries_[head_].entry);
        if (++head_ == entries_.size()) {
            entries_.clear();
            head_ = 0;
        }
        return true;
    }
    size_t size() const { return entries_.size() - head_; }
    // When the oldest waiting entry was parked (the count of frames ended then); false when empty.
    bool OldestParkedAt(uint64_t& framesEnded) const {
        if (head_ == entries_.size()) return false;
        framesEnded = entries_[head_].parkedAt;
        return true;
    }
    // The oldest waiting entry that matches, or null; it stays in the queue.
    template <class Match>
    Entry* FindFirst(Match&& match) {
        for (size_t i = head_; i < entries_.size(); ++i)
            if (match(entries_[i].entry)) return &entries_[i].entry;
        return nullptr;
    }
    // Every waiting entry, oldest first.
    template <class Visit>
    void ForEach(Visit&& visit) {
        for (size_t i = head_; i < entries_.size(); ++i) visit(entries_[i].entry);
    }
    void Clear() {
        entries_.clear();
        head_ = 0;
    }

private:
    struct Parked {
        Entry entry;
        uint64_t parkedAt;
    };
    std::vector<Parked> entries_;
    size_t head_ = 0;  // entries before it were taken
};

}  // namespace qv
