/*
 * Backs the fight's draws with the shared random source through one dice object, created at first
 * use.
 */
#include "play/element/CombatDice.h"

#include "platform/Random.h"

namespace {

class RandomDice : public CombatDice {
public:
    int32_t Roll(int32_t min, int32_t max) override {
        // Random::Range leaves its upper end out.
        return platform::Random::GetInstance().Range(min, max + 1);
    }
};

}  // namespace

CombatDice& CombatDice::Game() {
    static RandomDice dice;
    return dice;
}
