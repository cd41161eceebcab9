// The warehouse's income arithmetic and the building-upgrade plan against small tables and the
// real player model.
#include <gtest/gtest.h>

#include "PlayerTablesSupport.h"
#include "player/BuildingUpgrade.h"
#include "player/WareHouse.h"

namespace {

using Type = PlayerPropertyType;
using State = BuildingUpgrade::State;

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(env.loaded); }
    UserModel& user() { return env.user(); }

    playertest::EconomyEnvironment env;
    testsupport::LogCapture log;
};

struct IncomeCase {
    float rate;
    int32_t seconds;
    int32_t cap;
    float income;
};

TEST(WareHouseIncome, RateTimesHoursWithinZeroAndTheCap) {
    const IncomeCase cases[] = {
        {30, 5400, 1000, 45},   // one and a half hours
        {30, 5400, 40, 40},     // capped
        {7, 1800, 1000, 3.5f},  // shown and paid as 3
        {30, -600, 1000, 0},    // a clock behind the last collection
        {0, 99999, 1000, 0},
    };
    for (const IncomeCase& c : cases)
        EXPECT_FLOAT_EQ(WareHouse::PendingIncome(c.rate, c.seconds, c.cap), c.income) << c.rate << " " << c.seconds;
    EXPECT_EQ(WareHouse::ShownIncome(7, 1800, 1000), 3);
    EXPECT_EQ(WareHouse::ShownIncome(60, 950, 1000), 15);  // 15.8333 pending shows and pays 15
    EXPECT_EQ(WareHouse::ShownIncome(60, 1, 1000), 0);
    EXPECT_EQ(WareHouse::AccruedSeconds(1800000100, 1800000000), 100);
    EXPECT_EQ(WareHouse::AccruedSeconds(1800000000, 1800000100), -100);
}

// The rate shown and paid is the sum of what the upgrades promised: the upgrade pays its gain
// into the player's rate once, and the upgrade rows of the reached levels add nothing again.
TEST_F(EconomyTest, RatesAreWhatTheUpgradesPromisedCountedOnce) {
    user().gold = 1000;
    user().props["axe"] = 1;
    ASSERT_TRUE(BuildingUpgrade::Plan("farm", user()).Apply(user()));  // level 1 -> 2: AUTO_FOOD +20
    EXPECT_EQ(WareHouse::ReadRates(user()), (WareHouse::RowFloats{20, 0, 0, 0, 0}));  // food, stone, wood, iron, gold
    ASSERT_TRUE(BuildingUpgrade::Plan("farm", user()).Apply(user()));  // level 2 -> 3: AUTO_WOOD +10
    EXPECT_EQ(WareHouse::ReadRates(user()), (WareHouse::RowFloats{20, 0, 10, 0, 0}));
    // A rate a script or an old save set counts as it is.
    user().autoGold = 5;
    EXPECT_EQ(WareHouse::ReadRates(user())[4], 5);
    EXPECT_EQ(WareHouse::ReadCaps(), (WareHouse::RowInts{40, 300, 300, 200, 1000}));
}

// Income accrues from the moment the first producer exists, not from the start of the game.
TEST_F(EconomyTest, TheCollectionClockStartsWithTheFirstProducer) {
    const int64_t start = playertest::EconomyEnvironment::kStartMs / 1000;
    ASSERT_EQ(user().lastGetWardHouseTime, start);
    platform::DeviceClock::GetInstance().Advance(950);
    user().UpdateProperty(Type::FOOD, OperatorType::INCREASE, 5);  // not a rate: the clock stays
    EXPECT_EQ(user().lastGetWardHouseTime, start);
    user().UpdateProperty(Type::AUTO_FOOD, OperatorType::INCREASE, 20);
    EXPECT_EQ(user().lastGetWardHouseTime, start + 950);
    EXPECT_EQ(WareHouse::ShownIncome(20, WareHouse::AccruedSeconds(start + 950, user().lastGetWardHouseTime), 40), 0);
    // Later gains of a rate leave the running clock alone.
    platform::DeviceClock::GetInstance().Advance(600);
    user().UpdateProperty(Type::AUTO_STONE, OperatorType::INCREASE, 10);
    EXPECT_EQ(user().lastGetWardHouseTime, start + 950);
    // Every rate back to 0 and a new producer later: the clock starts again then.
    user().UpdateProperty(Type::AUTO_FOOD, OperatorType::EQUAL, 0);
    user().UpdateProperty(Type::AUTO_STONE, OperatorType::EQUAL, 0);
    platform::DeviceClock::GetInstance().Advance(100);
    user().UpdateProperty(Type::AUTO_GOLD, OperatorType::INCREASE, 1);
    EXPECT_EQ(user().lastGetWardHouseTime, start + 1650);
}

TEST_F(EconomyTest, ANeverUpgradedBuildingPlansLevelOneWithPropertyCostsBeforeProps) {
    user().wood = 30;  // exactly the need: covered
    BuildingUpgrade plan = BuildingUpgrade::Plan("farm", user());
    EXPECT_EQ(plan.state, State::UPGRADABLE);
    EXPECT_EQ(plan.level, 1);
    ASSERT_NE(plan.row, nullptr);
    EXPECT_EQ(plan.row->level, 1);
    ASSERT_EQ(plan.costs.size(), 3u);
    EXPECT_EQ(plan.costs[0].type, Type::GOLD);
    EXPECT_EQ(plan.costs[0].need, 50);
    EXPECT_EQ(plan.costs[0].own, 100);
    EXPECT_EQ(plan.costs[1].type, Type::WOOD);
    EXPECT_TRUE(plan.costs[1].IsCovered());
    EXPECT_TRUE(plan.costs[2].isProp);
    EXPECT_EQ(plan.costs[2].propId, "axe");
    EXPECT_FALSE(plan.costs[2].IsCovered());
    EXPECT_FALSE(plan.IsEnough());
    EXPECT_EQ(plan.gains, (std::vector<std::pair<Type, int32_t>>{{Type::AUTO_FOOD, 20}, {Type::HP, 5}}));
}

TEST_F(EconomyTest, TopLevelAndBeyondCountAsTheTopLevel) {
    for (int32_t level : {3, 7}) {
        user().buildings["farm"] = level;
        BuildingUpgrade plan = BuildingUpgrade::Plan("farm", user());
        EXPECT_EQ(plan.state, State::MAX_LEVEL) << level;
        ASSERT_NE(plan.row, nullptr);
        EXPECT_EQ(plan.row->level, 3);
        EXPECT_TRUE(plan.costs.empty());
        EXPECT_FALSE(plan.Apply(user()));
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(EconomyTest, ABuildingWithoutARowIsLoggedAndCannotBeUpgraded) {
    user().buildings["gap"] = 2;
    for (const char* id : {"lonely", "gap"}) {
        BuildingUpgrade plan = BuildingUpgrade::Plan(id, user());
        EXPECT_EQ(plan.state, State::NO_ROW) << id;
        EXPECT_EQ(plan.row, nullptr);
        EXPECT_FALSE(plan.Apply(user()));
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
    EXPECT_EQ(user().GetBuildingLevel("gap"), 2);
}

TEST_F(EconomyTest, ApplyPaysGainsAndRaisesTheLevelButChecksTheCostsAgainFirst) {
    user().props["axe"] = 1;
    BuildingUpgrade plan = BuildingUpgrade::Plan("farm", user());
    ASSERT_TRUE(plan.IsEnough());
    // An event spends gold after the plan was made: nothing changes.
    user().gold = 49;
    EXPECT_FALSE(plan.Apply(user()));
    EXPECT_EQ(user().gold, 49);
    EXPECT_EQ(user().wood, 40);
    EXPECT_EQ(user().GetPorpCount("axe"), 1);
    EXPECT_EQ(user().GetBuildingLevel("farm"), 1);

    user().gold = 100;
    EXPECT_TRUE(plan.Apply(user()));
    EXPECT_EQ(user().gold, 50);
    EXPECT_EQ(user().wood, 10);
    EXPECT_EQ(user().GetPorpCount("axe"), 0);
    EXPECT_EQ(user().autoFood, 20);
    EXPECT_EQ(user().hp, 105);
    EXPECT_EQ(user().GetBuildingLevel("farm"), 2);
}

}  // namespace
