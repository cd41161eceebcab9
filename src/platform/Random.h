#pragma once
// The one random source of the game; seeded once at start (--seed) so that runs can be repeated.
#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    static Random& GetInstance();

    void Seed(uint64_t seed);
    uint64_t GetSeed() const { return mSeed; }
    // Uniform integer in [min, max) (max exclusive); min when the range is empty.
    int32_t Range(int32_t min, int32_t max);
    // Uniform float in [min, max].
    float Range(float min, float max);

private:
    Random();
    uint64_t mSeed = 0;
    std::mt19937_64 mEngine;
};

}  // namespace platform
