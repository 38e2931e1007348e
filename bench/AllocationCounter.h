// Counts every heap allocation of the benchmark program (the replaced global operator new
// lives in AllocationCounter.cpp), so benchmarks can report how many one frame makes.
#pragma once

long long AllocationCount();
