#pragma once
// A list that only grows at its end, kept in chunks of a fixed number of items: growing never
// copies what is kept, and no more than one chunk stands unused. A list doubled in place would
// hold up to twice its items, and three times while it moves them, over a long session.

#include <cstddef>
#include <utility>
#include <vector>

namespace qv {

template <typename T, std::size_t kChunkItems = 4096>
class ChunkedList {
public:
    void push_back(T item) {
        if (chunks_.empty() || chunks_.back().size() == kChunkItems) {
            chunks_.emplace_back();
            chunks_.back().reserve(kChunkItems);
        }
        chunks_.back().push_back(std::move(item));
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t index) const { return chunks_[index / kChunkItems][index % kChunkItems]; }
    // The items in order, in one vector of exactly their number.
    std::vector<T> ToVector() const {
        std::vector<T> out;
        out.reserve(size_);
        for (const std::vector<T>& chunk : chunks_) out.insert(out.end(), chunk.begin(), chunk.end());
        return out;
    }

private:
    std::vector<std::vector<T>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace qv
