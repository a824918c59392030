#pragma once
// Heap allocations made through operator new, counted in the benchmark
// binary (which replaces operator new); always on, a relaxed increment.

#include <cstdint>

namespace qv::bench {

uint64_t AllocationsSoFar();

}  // namespace qv::bench
