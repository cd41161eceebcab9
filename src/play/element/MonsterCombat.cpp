/*
 * Computes a fight between the player and one monster without touching the view or the player's
 * properties. AtLevel fixes the monster's strength, Read copies the player's values, and Strike
 * combines the two into a BlowOutcome that the caller applies to the player. Strike and Regenerate
 * share the current hit points and the quiet time: each blow restarts that time, and regeneration
 * waits until it has run out.
 */
#include "play/element/MonsterCombat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "map/ElementData.h"
#include "platform/Log.h"
#include "player/UserModel.h"

namespace {

// Casting NaN or an out-of-range number to an integer is undefined, so both are dealt with first.
// Fractions are cut toward zero: 79.9 gives 79, and 3e9 gives the largest int32_t.
int32_t Saturate(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(std::clamp(value, lo, hi)));
}

// Worked in double so that large growth cannot overflow: base 100 with growth 20 at level 3 gives
// 160.
int32_t GrowSaturated(int32_t base, int32_t growth, int32_t level) {
    return Saturate(static_cast<double>(base) + static_cast<double>(growth) * static_cast<double>(level));
}

}  // namespace

MonsterStrength MonsterStrength::AtLevel(const ElementDataMonster& data, int32_t level) {
    MonsterStrength strength;
    strength.hp = GrowSaturated(data.hp, data.hpGrowth, level);
    strength.attack = GrowSaturated(data.attack, data.attackGrowth, level);
    strength.isTimesHp = data.isTimesHp;
    // The maximum must stay positive, because the health bar shows the current hit points as a
    // share of it.
    if (strength.hp <= 0) {
        platform::LogWarning("怪物血量必须大于0，按1处理：" + data.id.value_or("") + " hp=" + std::to_string(strength.hp));
        strength.hp = 1;
    }
    return strength;
}

CombatPlayer CombatPlayer::Read(UserModel& player) {
    CombatPlayer values;
    values.curHp = player.GetPropertyNumber(PlayerPropertyType::CUR_HP);
    values.curAttack = player.curAttack;
    values.curDefense = player.curDefense;
    values.attackAddRate = player.GetPropertyNumber(PlayerPropertyType::ATTACK_ADD_RATE);
    values.defenseAddRate = player.GetPropertyNumber(PlayerPropertyType::DEFENSE_ADD_RATE);
    values.critRate = player.GetPropertyNumber(PlayerPropertyType::CRIT_RATE);
    values.missRate = player.GetPropertyNumber(PlayerPropertyType::MISS_RATE);
    return values;
}

MonsterCombat::MonsterCombat(const MonsterStrength& strength)
    : mStrength(strength), mCurHp(static_cast<float>(strength.hp)) {}

// Attack 50 with an add rate of 25 and a roll of 100 gives 1.25 * 50 = 62.5, cut to 62.
int32_t MonsterCombat::PlayerDamage(int32_t curAttack, int32_t attackAddRate, int32_t r) {
    // Single precision with this grouping, as the numbers have always been computed.
    float rate = 1.0f + static_cast<float>(attackAddRate) / 100.0f;
    float blow = (static_cast<float>(r) / 100.0f) * static_cast<float>(curAttack);
    float damage = rate * blow;
    return Saturate(damage);
}

int32_t MonsterCombat::CriticalDamage(int32_t damage) { return Saturate(static_cast<double>(damage) * 1.5); }

// Attack 30 against defence 10 with a rate of 25 gives 0.75 * 20 = 15. The floor of 1 means that a
// blow which lands always costs something, as with attack 5 against defence 10.
int32_t MonsterCombat::CounterDamage(int32_t monsterAttack, int32_t curDefense, int32_t defenseAddRate) {
    int32_t difference = Saturate(static_cast<double>(monsterAttack) - static_cast<double>(curDefense));
    float damage = (1.0f - static_cast<float>(defenseAddRate) / 100.0f) * static_cast<float>(difference);
    return std::max(Saturate(damage), 1);
}

BlowOutcome MonsterCombat::Strike(const CombatPlayer& player, CombatDice& dice, float idleTime) {
    BlowOutcome outcome;
    // Set even for a weakened player whose blow does no damage, so steady tapping still holds
    // regeneration back.
    mLastBattleTime = idleTime;

    if (player.curHp <= 0) {
        outcome.weakened = true;
    } else if (mStrength.isTimesHp) {
        outcome.damage = 1;
    } else {
        outcome.r = dice.Roll(80, 119);
        outcome.damage = PlayerDamage(player.curAttack, player.attackAddRate, outcome.r);
        outcome.c = dice.Roll(1, 99);
        if (outcome.c <= player.critRate) {
            outcome.critical = true;
            outcome.damage = CriticalDamage(outcome.damage);
        }
    }
    mCurHp -= static_cast<float>(outcome.damage);

    // Only a drop below zero spares the player the counter-blow; a blow that leaves exactly 0 goes
    // on to the roll for it.
    if (mCurHp < 0) {
        mCurHp = 0;
        return outcome;
    }
    outcome.counterDrawn = true;
    outcome.m = dice.Roll(1, 99);
    if (outcome.m <= player.missRate) {
        outcome.missed = true;
        return outcome;
    }
    outcome.counterDamage = CounterDamage(mStrength.attack, player.curDefense, player.defenseAddRate);
    return outcome;
}

bool MonsterCombat::Regenerate(float dt, float sharePerSecond) {
    // Compared in whole points, so 99.5 of 100 still regenerates and the clamp below ends it at
    // 100. Hit points of 0 are no exception here; RefreshMonsterHp is what stops the call for a
    // dead monster.
    if (static_cast<int32_t>(mCurHp) >= mStrength.hp) return false;
    if (mLastBattleTime > 0) {
        mLastBattleTime -= dt;
        if (mLastBattleTime > 0) return false;
    }
    float hp = static_cast<float>(mStrength.hp);
    // With a share of 0.05, a maximum of 200 and a step of 0.1 s, this adds 1 point.
    mCurHp = std::clamp(mCurHp + sharePerSecond * hp * dt, 0.0f, hp);
    return true;
}
