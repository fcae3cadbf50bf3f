// Counts what the process allocates between a start and a stop: the largest block
// and the sum, so that a load that claims far more memory than its input shows at
// once, in either build. A test that uses this replaces the process's malloc,
// calloc and realloc (the plain build) or hooks the sanitizer's allocator (the
// sanitizer build); one that does not keeps them as they are.
#pragma once

#include <cstddef>

struct AllocationCount {
  size_t largest;
  size_t total;
};

// Starts a count from zero; false when the sanitizer's hooks cannot be installed.
bool StartCountingAllocations();
// Stops counting and returns what was allocated since the start, in every thread.
AllocationCount StopCountingAllocations();
