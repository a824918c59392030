#include "allocation_hook.h"

#include "allocation_counter.h"

namespace qv::test {

namespace {
// The test binary runs one test at a time on one thread: plain state serves.
uint64_t countedFrom = 0;
uint64_t counted = 0;
bool counting = false;
}  // namespace

void StartCountingAllocations() {
    countedFrom = bench::AllocationsSoFar();
    counting = true;
}

uint64_t StopCountingAllocations() {
    if (counting) counted = bench::AllocationsSoFar() - countedFrom;
    counting = false;
    return counted;
}

}  // namespace qv::test
