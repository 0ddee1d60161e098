#pragma once

// Counts the process's C++ heap allocations (every global operator new but those the GL driver
// makes for itself), so tests can show that a frame's work allocates nothing: read the count
// before and after and compare.
namespace AllocationCounter {

long count();

}  // namespace AllocationCounter
