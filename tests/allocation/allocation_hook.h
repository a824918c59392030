#pragma once
// Counts heap allocations made through operator new while counting is on.
// Linked only into the allocation test binary, whose operator new it replaces.

#include <cstdint>

namespace qv::test {

void StartCountingAllocations();
// Stops counting and returns the allocations since the start.
uint64_t StopCountingAllocations();

}  // namespace qv::test
