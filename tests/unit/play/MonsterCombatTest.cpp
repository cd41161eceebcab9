// Monster fighting as numbers: the blow and counter-blow formulas, which draws happen in which
// order, strength at a map level with bad content, and regeneration after a quiet second.
#include "play/element/MonsterCombat.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

#include "../data/DataTestSupport.h"
#include "map/ElementData.h"

namespace {

// Hands out fixed numbers and writes down every range asked for.
class ScriptedDice : public CombatDice {
public:
    // Values are handed out front to back, one for each Roll. Values left over fail nothing by
    // themselves, so a test that must notice a skipped draw has to check ranges.
    explicit ScriptedDice(std::deque<int32_t> values) : mValues(std::move(values)) {}
    // The scripted value comes back as it is, even outside min to max, so each script must keep to
    // the range of the draw it answers.
    int32_t Roll(int32_t min, int32_t max) override {
        // Recorded before the empty check, so a draw beyond the script still shows up in ranges.
        ranges.push_back(std::to_string(min) + "-" + std::to_string(max));
        EXPECT_FALSE(mValues.empty()) << "more draws than scripted";
        // EXPECT_FALSE does not stop the function, and front() on an empty deque is undefined, so
        // an unscripted draw falls back to min.
        if (mValues.empty()) return min;
        int32_t value = mValues.front();
        mValues.pop_front();
        return value;
    }
    std::vector<std::string> ranges;

private:
    std::deque<int32_t> mValues;
};

// 100 hit points keep the player out of the weakened branch; a test that wants that branch sets
// curHp to 0 itself.
CombatPlayer Player(int32_t attack, int32_t defense = 0) {
    CombatPlayer player;
    player.curHp = 100;
    player.curAttack = attack;
    player.curDefense = defense;
    return player;
}

MonsterStrength Strength(int32_t hp, int32_t attack, bool isTimesHp = false) {
    MonsterStrength strength;
    strength.hp = hp;
    strength.attack = attack;
    strength.isTimesHp = isTimesHp;
    return strength;
}

TEST(MonsterCombatFormulas, PlayerBlowAndCriticalBlow) {
    struct Case {
        int32_t attack, addRate, r, expected, expectedCritical;
    } cases[] = {
        {10, 0, 80, 8, 12},      // 1 x (0.8 x 10)
        {10, 0, 119, 11, 16},    // 11.9 truncated; 16.5 truncated
        {7, 50, 100, 10, 15},    // 1.5 x 7 = 10.5
        {0, 0, 100, 0, 0},
        {3, 0, 80, 2, 3},        // 2.4
        {std::numeric_limits<int32_t>::max(), 1000, 119, std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},  // saturates instead of wrapping
    };
    for (const Case& c : cases) {
        // The critical blow is worked out from the damage already truncated: 11.9 becomes 11, and
        // 11 x 1.5 = 16.5 becomes 16. Starting from 11.9 would give 17.
        int32_t damage = MonsterCombat::PlayerDamage(c.attack, c.addRate, c.r);
        EXPECT_EQ(damage, c.expected) << c.attack << " " << c.addRate << " " << c.r;
        EXPECT_EQ(MonsterCombat::CriticalDamage(damage), c.expectedCritical);
    }
}

TEST(MonsterCombatFormulas, CounterBlowIsAtLeastOne) {
    struct Case {
        int32_t attack, defense, defenseRate, expected;
    } cases[] = {
        {20, 5, 0, 15}, {20, 5, 20, 12}, {5, 20, 0, 1}, {6, 5, 0, 1}, {10, 0, 150, 1},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max()},
    };
    // 20 - 5 = 15, and a defense rate of 20 takes a fifth off, leaving 12. Defense above attack,
    // or a rate above 100, would go below zero and is raised to 1. In the last row the difference
    // does not fit 32 bits and must stop at the maximum.
    for (const Case& c : cases)
        EXPECT_EQ(MonsterCombat::CounterDamage(c.attack, c.defense, c.defenseRate), c.expected)
            << c.attack << " " << c.defense << " " << c.defenseRate;
}

TEST(MonsterCombatStrike, NormalBlowDrawsDamageCritThenMiss) {
    MonsterCombat monster(Strength(30, 20));
    CombatPlayer player = Player(10, 5);
    player.critRate = 50;
    ScriptedDice dice({80, 50, 60});  // r, c (critical: 50 <= 50), m (hits: 60 > 0)
    BlowOutcome outcome = monster.Strike(player, dice, 1.0f);
    EXPECT_EQ(dice.ranges, (std::vector<std::string>{"80-119", "1-99", "1-99"}));
    EXPECT_TRUE(outcome.critical);
    // 0.8 x 10 = 8, and the critical blow makes it 12, which takes the monster from 30 to 18.
    EXPECT_EQ(outcome.damage, 12);
    EXPECT_FLOAT_EQ(monster.CurHp(), 18);
    EXPECT_TRUE(outcome.counterDrawn);
    EXPECT_FALSE(outcome.missed);
    EXPECT_EQ(outcome.counterDamage, 15);
    // The last argument of Strike becomes the rest that Regenerate has to wait out.
    EXPECT_FLOAT_EQ(monster.RestLeft(), 1.0f);
}

TEST(MonsterCombatStrike, ExactlyZeroStillStrikesBackBelowZeroDoesNot) {
    {
        MonsterCombat monster(Strength(8, 20));
        ScriptedDice dice({80, 99, 1});  // 8 damage leaves exactly 0
        BlowOutcome outcome = monster.Strike(Player(10), dice, 1.0f);
        EXPECT_EQ(monster.CurHp(), 0);
        // Fallen and striking back are not exclusive: at exactly 0 the monster counts as fallen,
        // yet the miss draw is still made.
        EXPECT_TRUE(monster.IsFallen());
        EXPECT_TRUE(outcome.counterDrawn);
        EXPECT_EQ(dice.ranges.size(), 3u);
    }
    {
        MonsterCombat monster(Strength(7, 20));
        // Only two values are scripted, so a miss draw would fail inside Roll as well as in the
        // count below.
        ScriptedDice dice({80, 99});  // 8 damage would leave -1: set to 0, no third draw
        BlowOutcome outcome = monster.Strike(Player(10), dice, 1.0f);
        EXPECT_EQ(monster.CurHp(), 0);
        EXPECT_FALSE(outcome.counterDrawn);
        EXPECT_EQ(outcome.counterDamage, 0);
        EXPECT_EQ(dice.ranges.size(), 2u);
    }
}

TEST(MonsterCombatStrike, MissAndCritRatesAtTheirEnds) {
    struct Case {
        int32_t rate;
        int32_t draw;
        bool expected;
    } cases[] = {{0, 1, false}, {99, 99, true}, {150, 99, true}, {30, 30, true}, {30, 31, false}};
    // One rate and one draw serve both chances, since both succeed when the draw is at most the
    // rate. The lowest draw, 1, fails at rate 0, and the highest, 99, succeeds from rate 99 up.
    for (const Case& c : cases) {
        CombatPlayer player = Player(10);
        player.critRate = c.rate;
        player.missRate = c.rate;
        // Even a critical blow of 15 leaves this monster standing, so the miss draw is reached in
        // every case.
        MonsterCombat monster(Strength(1000, 20));
        ScriptedDice dice({100, c.draw, c.draw});
        BlowOutcome outcome = monster.Strike(player, dice, 1.0f);
        EXPECT_EQ(outcome.critical, c.expected) << c.rate << " " << c.draw;
        EXPECT_EQ(outcome.missed, c.expected) << c.rate << " " << c.draw;
        // A miss gives 0, not the minimum of 1 that CounterDamage keeps for a blow that lands.
        EXPECT_EQ(outcome.counterDamage, c.expected ? 0 : 20);
    }
}

TEST(MonsterCombatStrike, TimesHpMonsterLosesOnePerBlowAndDrawsOnlyTheMiss) {
    MonsterCombat monster(Strength(5, 3, true));
    CombatPlayer player = Player(1000);
    player.missRate = 99;
    for (int blow = 1; blow <= 5; ++blow) {
        // With a single value scripted, a damage or critical draw would use it up and the miss
        // draw would then fail. The fifth blow lands on exactly 0, so it still draws.
        ScriptedDice dice({1});
        monster.Strike(player, dice, 1.0f);
        EXPECT_EQ(dice.ranges, (std::vector<std::string>{"1-99"})) << blow;
        EXPECT_FLOAT_EQ(monster.CurHp(), 5.0f - blow);
    }
    EXPECT_TRUE(monster.IsFallen());
}

TEST(MonsterCombatStrike, WeakenedPlayerDealsNothingButIsStruck) {
    MonsterCombat monster(Strength(30, 9));
    CombatPlayer player = Player(50);
    player.curHp = 0;
    // The one value goes to the miss draw, because a weakened player makes no damage or critical
    // draw.
    ScriptedDice dice({50});
    BlowOutcome outcome = monster.Strike(player, dice, 1.0f);
    EXPECT_TRUE(outcome.weakened);
    EXPECT_EQ(outcome.damage, 0);
    EXPECT_FLOAT_EQ(monster.CurHp(), 30);
    EXPECT_EQ(dice.ranges, (std::vector<std::string>{"1-99"}));
    EXPECT_EQ(outcome.counterDamage, 9);
}

TEST(MonsterCombatRegenerate, RestsOneSecondThenRegainsShareOfMaximum) {
    MonsterCombat monster(Strength(100, 0));
    ScriptedDice dice({100, 99, 99});
    monster.Strike(Player(50), dice, 1.0f);
    ASSERT_FLOAT_EQ(monster.CurHp(), 50);
    // A quarter is exact in binary, so four frames add up to exactly one second; a step such as
    // 0.1 would bring rounding into the frame where the rest ends.
    const float dt = 0.25f;
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(monster.Regenerate(dt, 0.05f)) << frame;
    EXPECT_FLOAT_EQ(monster.CurHp(), 50);
    EXPECT_TRUE(monster.Regenerate(dt, 0.05f));  // the rest ends in this frame, which already regains
    // The share is of the maximum, not of the current points: 0.05 x 100 x 0.25 = 1.25, giving
    // 51.25.
    EXPECT_FLOAT_EQ(monster.CurHp(), 50 + 0.05f * 100 * dt);
    // 48.75 points are missing and each frame regains 1.25, so 39 frames fill them and the others
    // press against the maximum.
    for (int frame = 0; frame < 400; ++frame) monster.Regenerate(dt, 0.05f);
    EXPECT_FLOAT_EQ(monster.CurHp(), 100);  // never past the maximum
    // At full strength nothing is regained, and the result says so.
    EXPECT_FALSE(monster.Regenerate(dt, 0.05f));
}

TEST(MonsterStrengthAtLevel, GrowsWithLevelAndMendsBadHitPoints) {
    ElementDataMonster data;
    data.id = "m";
    data.hp = 20;
    data.hpGrowth = 5;
    data.attack = 4;
    data.attackGrowth = 2;
    {
        testsupport::LogCapture log;
        MonsterStrength strength = MonsterStrength::AtLevel(data, 3);
        // Growth counts once for each level, the first included: 20 + 3 x 5 = 35, and for the
        // attack 4 + 3 x 2 = 10.
        EXPECT_EQ(strength.hp, 35);
        EXPECT_EQ(strength.attack, 10);
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
    }
    struct Case {
        int32_t hp, growth, level;
    } bad[] = {{0, 0, 1}, {-5, 0, 1}, {10, -5, 3}, {std::numeric_limits<int32_t>::min(), -1, 5}};
    // The sums are 0, -5, 10 - 15 = -5 and one below the 32-bit minimum; each is mended to 1 hit
    // point.
    for (const Case& c : bad) {
        data.hp = c.hp;
        data.hpGrowth = c.growth;
        // A fresh capture for each case, so the count of one warning belongs to that case alone.
        testsupport::LogCapture log;
        EXPECT_EQ(MonsterStrength::AtLevel(data, c.level).hp, 1) << c.hp << " " << c.growth;
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    }
    data.hp = std::numeric_limits<int32_t>::max();
    data.hpGrowth = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(MonsterStrength::AtLevel(data, 10).hp, std::numeric_limits<int32_t>::max());  // saturates, no wrap to < 0
}

}  // namespace
