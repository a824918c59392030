#pragma once
// Counts heap allocations made through operator new while counting is on, by the
// benchmark binary's counting operator new (bench/allocation_counter.cpp), which the
// allocation test binary links too.

#include <cstdint>

namespace qv::test {

void StartCountingAllocations();
// Stops counting and returns the allocations since the start.
uint64_t StopCountingAllocations();

}  // namespace qv::test
