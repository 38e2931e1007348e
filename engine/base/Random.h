// The one random source of the game and the engine. Seeded once at start-up (--seed), so a
// run with the same seed and the same inputs draws the same numbers.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [min, max].
    static float Range(float min, float max);
    // Uniform in [min, max), like an index draw; returns min when the range is empty.
    static int Range(int min, int max);
};

}  // namespace engine
