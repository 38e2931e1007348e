/*
 * Draws all numbers from one shared 64-bit Mersenne Twister, so each draw moves the sequence on
 * for whoever draws next.
 */
#include "engine/base/Random.h"

#include <random>

namespace engine {
namespace {

struct RandomState {
    std::mt19937_64 engine{1};
};

RandomState& State() {
    static RandomState state;
    return state;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    State().engine.seed(seed);
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    std::uniform_real_distribution<double> dist(min, max);
    return static_cast<float>(dist(State().engine));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends: Range(0, 3) asks for 0 to 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(State().engine);
}

}  // namespace engine
