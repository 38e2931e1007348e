// Counts every heap allocation of the benchmark program: malloc, calloc, realloc and the
// aligned family are replaced (forwarding to the C library's own), so what operator new, the
// C library, the GL driver's calls from our thread and our own code ask for all counts, and a
// zero means no allocation at all. It also keeps the bytes held and their peak. Sanitizer
// builds leave it out (their allocator must see every call): there the counts read as -1.
#pragma once

#include <cstddef>

// Allocations made so far (each malloc, calloc, aligned allocation, and realloc that moves or
// grows a block from nothing).
long long AllocationCount();
// Bytes held now, and the most held since the last ResetPeakBytes().
long long AllocatedBytes();
long long PeakAllocatedBytes();
void ResetPeakBytes();

// Allocations asked for by our own code (the executable), as opposed to the libraries it
// calls (the GL driver, SDL), counted while tracing is on. Tracing walks the stack of every
// allocation, so it is slow: for a few hundred frames, not for timing. An allocation belongs
// to whoever called the allocator, or operator new, or another C or C++ runtime routine.
void TraceOwnAllocations(bool on);
long long OwnAllocationCount();
