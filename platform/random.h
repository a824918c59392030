#pragma once
// The game's one seeded random generator.

#include <cstdint>
#include <random>

namespace qv {

class Random {
public:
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
