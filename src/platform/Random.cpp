/*
 * Draws the game's numbers from a single 64-bit Mersenne Twister, seeded from the steady clock
 * until Seed replaces that.
 */
#include "platform/Random.h"

#include <chrono>

namespace platform {

Random& Random::GetInstance() {
    static Random instance;
    return instance;
}

Random::Random() {
    Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void Random::Seed(uint64_t seed) {
    mSeed = seed;
    mEngine.seed(seed);
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(1, 7) draws 1 to 6.
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
    return static_cast<int32_t>(dist(mEngine));
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(mEngine);
}

}  // namespace platform
