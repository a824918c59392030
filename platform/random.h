#pragma once
// Seeded random generators: the game's own, and streams beside it drawn from
// the same run seed.

#include <cstdint>
#include <random>

namespace qv {

class Random {
public:
    // Stream number of the cosmetic generator.
    static constexpr uint64_t kCosmeticStream = 1;
    // Stream numbers of the track's pieces, this plus the piece's number: as
    // it is laid, as it starts up, and as it is switched on (its creation handlers).
    static constexpr uint64_t kTrackPieceStreams = uint64_t{1} << 32;
    static constexpr uint64_t kTrackPieceStartStreams = uint64_t{2} << 32;
    static constexpr uint64_t kTrackPieceSwitchOnStreams = uint64_t{3} << 32;
    // A seed for another stream of the run seeded with seed: mixed (splitmix64)
    // so that neighbouring seeds and streams give unrelated sequences.
    static constexpr uint64_t StreamSeed(uint64_t seed, uint64_t stream) {
        uint64_t z = seed + (stream + 1) * 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    // Uniform float in [0, 1).
    float Value01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_) * kBelowOne; }
    // Uniform integer from lo to hi, both included.
    int IntInclusive(int lo, int hi) {
        if (hi < lo) return lo;
        return static_cast<int>(lo + static_cast<int64_t>(engine_() % (static_cast<uint64_t>(hi - lo) + 1)));
    }
    // Uniform float in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Value01(); }

private:
    // uniform_real_distribution may round up to 1.0 for floats; keep it below.
    static constexpr float kBelowOne = 0.99999994f;
    std::mt19937_64 engine_;
};

}  // namespace qv
