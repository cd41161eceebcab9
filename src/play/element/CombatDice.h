#pragma once
// The draws of a fight. The game's dice rolls the one seeded random source; tests hand in a dice
// of their own to fix the numbers and see the order in which they are drawn.
#include <cstdint>

class CombatDice {
public:
    virtual ~CombatDice() = default;
    // A uniform integer in [min, max], both ends included.
    virtual int32_t Roll(int32_t min, int32_t max) = 0;

    // The dice over platform::Random.
    static CombatDice& Game();
};
