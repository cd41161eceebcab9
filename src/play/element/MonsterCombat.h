#pragma once
// The numbers of fighting one monster: its strength at the map's level, its hit points, one blow
// of the player with the monster's counter-blow, and regeneration after a quiet second. The
// controller applies the outcome to the player model and the views.
#include <cstdint>
#include <string>

#include "play/element/CombatDice.h"

struct ElementDataMonster;
class UserModel;

// Maximum hit points and attack at a map level. Content that would give no hit points (0 or
// less, also through growth or overflow) gets 1 and a warning; the sums saturate.
struct MonsterStrength {
    int32_t hp = 1;
    int32_t attack = 0;
    bool isTimesHp = false;

    static MonsterStrength AtLevel(const ElementDataMonster& data, int32_t level);
};

// What the fight reads of the player; rates are whole percentages.
struct CombatPlayer {
    int32_t curHp = 0;
    int32_t curAttack = 0;
    int32_t curDefense = 0;
    int32_t attackAddRate = 0;
    int32_t defenseAddRate = 0;
    int32_t critRate = 0;
    int32_t missRate = 0;

    static CombatPlayer Read(UserModel& player);
};

struct BlowOutcome {
    bool weakened = false;  // the player's hit points were 0: the blow did nothing
    int32_t damage = 0;
    bool critical = false;
    bool counterDrawn = false;  // the monster was still standing and struck back (maybe missing)
    bool missed = false;
    int32_t counterDamage = 0;  // hit points the player loses
    // The numbers drawn, 0 for a draw that did not happen (every range starts at 1 or more).
    int32_t r = 0;
    int32_t c = 0;
    int32_t m = 0;
};

class MonsterCombat {
public:
    MonsterCombat() = default;
    explicit MonsterCombat(const MonsterStrength& strength);

    // One blow and the counter-blow. Draws, in order: r in [80, 119] and c in [1, 99] for a
    // normal blow of a player who is not weakened; m in [1, 99] when the monster is left at 0
    // hit points or more. The monster rests for idleTime seconds before it regenerates.
    BlowOutcome Strike(const CombatPlayer& player, CombatDice& dice, float idleTime);
    // One frame; false when the hit points did not change (full, or struck less than a rest ago).
    bool Regenerate(float dt, float sharePerSecond);

    float CurHp() const { return mCurHp; }
    int32_t MaxHp() const { return mStrength.hp; }
    int32_t Attack() const { return mStrength.attack; }
    bool IsFallen() const { return mCurHp <= 0; }
    float RestLeft() const { return mLastBattleTime; }

    // The formulas, truncated toward zero and saturated to 32 bits.
    static int32_t PlayerDamage(int32_t curAttack, int32_t attackAddRate, int32_t r);
    static int32_t CriticalDamage(int32_t damage);
    static int32_t CounterDamage(int32_t monsterAttack, int32_t curDefense, int32_t defenseAddRate);

private:
    MonsterStrength mStrength;
    float mCurHp = 1;
    float mLastBattleTime = 0;
};
