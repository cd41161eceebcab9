// Operands, conditions and the event operations of the map data manager.
#include <gtest/gtest.h>

#include <set>

#include "MapTestSupport.h"
#include "platform/Random.h"

namespace {

using maptest::MapEnvironment;
using testsupport::LogCapture;

OperatorNumber Constant(int32_t value) {
    OperatorNumber number;
    number.operatorNumberType = OperatorNumberType::CONSANT;
    number.constantNumber = value;
    return number;
}

// A random operand reads as a draw from start up to, but not including, end, plus one. So {1, 3}
// reads as 2 or 3, as RandomOperandRange checks.
OperatorNumber Random(int32_t start, int32_t end) {
    OperatorNumber number;
    number.operatorNumberType = OperatorNumberType::RANDOM;
    number.randomRange = {start, end};
    return number;
}

OperatorNumber Property(PlayerPropertyType type) {
    OperatorNumber number;
    number.operatorNumberType = OperatorNumberType::PLAYER_PROPERTY;
    number.playerPropertyType = type;
    return number;
}

OperatorNumber Parameter(int32_t key, bool global = false) {
    OperatorNumber number;
    // Both arms of the conditional on the next line are fields of the same type, so it yields the
    // field itself and the key is stored in whichever one the chosen type reads.
    number.operatorNumberType = global ? OperatorNumberType::GLOBAL_PARAMETER : OperatorNumberType::PARAMETER;
    (global ? number.globalParameterKey : number.parameterKey) = key;
    return number;
}

// Each test gets its own environment and a freshly loaded map "m", but the manager is a singleton
// shared with the other tests. The two accessors fetch the variable stores from it on each call,
// so they follow whatever map is loaded at that moment.
class MapConditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The map has to be on disk before it is loaded. If the load fails, the fatal assertion in
        // SetUp keeps the test body from running against a manager without a map.
        content.WriteMap(maptest::MakeMap("m"));
        ASSERT_TRUE(manager.LoadMapData("m", "1"));
    }
    VariableData& MapVariables() { return manager.GetMapRuntimeData()->variableData; }
    VariableData& GlobalVariables() { return manager.GetMapGlobalData().variableData; }

    // Must stay above content, which is constructed from env.dir; members are initialized in the
    // order of their declaration.
    MapEnvironment env{"map-condition"};
    maptest::ContentTree content{env.dir};
    MapDataManager& manager = MapDataManager::GetInstance();
};

TEST_F(MapConditionTest, OperandsByType) {
    // Key 3 gets different values in the map and the global store, so reading the wrong store
    // gives a wrong number instead of passing by chance.
    MapVariables().SetParameter(3, 2.5f);
    GlobalVariables().SetParameter(3, -4);
    env.player.properties[PlayerPropertyType::GOLD] = 77;
    env.player.props["herb"] = 5;
    env.player.buildings["farm"] = 3;

    OperatorNumber prop;
    prop.operatorNumberType = OperatorNumberType::PROP;
    prop.propID = "herb";
    OperatorNumber missingProp = prop;
    missingProp.propID = "silk";
    OperatorNumber upgrade;
    upgrade.operatorNumberType = OperatorNumberType::UPGRADE;
    upgrade.UpgradeID = "farm";
    OperatorNumber unbuilt = upgrade;
    unbuilt.UpgradeID = "barracks";

    EXPECT_EQ(manager.GetNumber(Constant(-12)), -12.0f);
    EXPECT_EQ(manager.GetNumber(Parameter(3)), 2.5f);
    EXPECT_EQ(manager.GetNumber(Parameter(3, true)), -4.0f);
    // A key that was never set reads as 0, with no entry needed.
    EXPECT_EQ(manager.GetNumber(Parameter(99)), 0.0f);
    EXPECT_EQ(manager.GetNumber(Property(PlayerPropertyType::GOLD)), 77.0f);
    EXPECT_EQ(manager.GetNumber(prop), 5.0f);
    EXPECT_EQ(manager.GetNumber(missingProp), 0.0f);
    EXPECT_EQ(manager.GetNumber(upgrade), 3.0f);
    // A building the player lacks reads as 1, whereas a missing prop reads as 0.
    EXPECT_EQ(manager.GetNumber(unbuilt), 1.0f);
    EXPECT_EQ(manager.GetNumber(std::optional<OperatorNumber>()), 0.0f);

    // The capture starts here so that the exact list of errors below holds just the two bad
    // operands: one with its default type and one outside the enumeration. Both read as 0.
    LogCapture log;
    EXPECT_EQ(manager.GetNumber(OperatorNumber{}), 0.0f);
    OperatorNumber outOfRange;
    outOfRange.operatorNumberType = static_cast<OperatorNumberType>(42);
    EXPECT_EQ(manager.GetNumber(outOfRange), 0.0f);
    EXPECT_EQ(log.Texts(platform::LogLevel::Error), (std::vector<std::string>{"数值类型不存在", "数值类型不存在"}));

    // This gives the key, 3, and not the stored 2.5. The global operand gives 0, because its key
    // sits in globalParameterKey.
    EXPECT_EQ(manager.GetParameterKey(Parameter(3)), 3.0f);
    EXPECT_EQ(manager.GetParameterKey(Parameter(3, true)), 0.0f);
    EXPECT_EQ(manager.GetParameterKey(std::nullopt), 0.0f);
    EXPECT_EQ(manager.GetGlobalParemeterValue(3, false), 2.5f);
    EXPECT_EQ(manager.GetGlobalParemeterValue(3, true), -4.0f);
}

TEST_F(MapConditionTest, RandomOperandRange) {
    // A fixed seed makes the 200 draws the same on every run, so the exact set expected below
    // cannot fail now and then.
    platform::Random::GetInstance().Seed(7);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(manager.GetNumber(Random(1, 3)));
    EXPECT_EQ(seen, (std::set<float>{2, 3}));
    // With equal bounds the draw is the bound itself, 5, and the added one gives 6.
    EXPECT_EQ(manager.GetNumber(Random(5, 5)), 6.0f);
    // The added one must not wrap around in 32-bit arithmetic: the result is expected to be large
    // and positive, not INT32_MIN.
    EXPECT_EQ(manager.GetNumber(Random(INT32_MAX, INT32_MAX)), 2147483648.0f);
}

TEST_F(MapConditionTest, ConditionParts) {
    MapDataManager& m = manager;
    Condition empty;
    // A condition without parts holds, and so does an absent one; content that sets no condition
    // is therefore not blocked.
    EXPECT_TRUE(m.IsCondtionTrue(empty));
    EXPECT_TRUE(m.IsCondtionTrue(std::optional<Condition>()));

    Condition offSwitch;
    offSwitch.switch1 = SwitchCondition{3, false};
    EXPECT_TRUE(m.IsCondtionTrue(offSwitch));  // never set reads false
    MapVariables().SetSwitch(3, true);
    EXPECT_FALSE(m.IsCondtionTrue(offSwitch));

    Condition both;
    both.switch1 = SwitchCondition{3, true};
    both.switch2 = SwitchCondition{4, true};
    // The parts are joined by "and": switch 3 is on from above, but switch 4 is still off.
    EXPECT_FALSE(m.IsCondtionTrue(both));
    MapVariables().SetSwitch(4, true);
    EXPECT_TRUE(m.IsCondtionTrue(both));

    Condition global;
    global.globalSwitch = SwitchCondition{3, true};
    EXPECT_FALSE(m.IsCondtionTrue(global));  // the map's switch 3 is not the global one
    GlobalVariables().SetSwitch(3, true);
    EXPECT_TRUE(m.IsCondtionTrue(global));

    Condition emptyList;
    // A list that is present but empty counts like no list at all.
    emptyList.parameters.emplace();
    EXPECT_TRUE(m.IsCondtionTrue(emptyList));

    Condition withNone;
    // 1 against 1 would satisfy an equality test, so the failure comes from the missing judge
    // type: such a comparison fails instead of being skipped.
    withNone.parameters.emplace().push_back({Constant(1), JudgeType::NONE, Constant(1)});
    EXPECT_FALSE(m.IsCondtionTrue(withNone));
}

TEST_F(MapConditionTest, FirstFailingComparisonStopsTheEvaluation) {
    // The player double counts how often properties are read, which makes visible whether the
    // right-hand comparison was evaluated at all.
    env.player.properties[PlayerPropertyType::GOLD] = 10;
    Condition condition;
    condition.parameters.emplace();
    // 1 > 2 fails, so the gold comparison after it must not be reached, though 10 > 0 would hold.
    condition.parameters->push_back({Constant(1), JudgeType::GT, Constant(2)});
    condition.parameters->push_back({Property(PlayerPropertyType::GOLD), JudgeType::GT, Constant(0)});
    EXPECT_FALSE(manager.IsCondtionTrue(condition));
    EXPECT_EQ(env.player.propertyReads, 0);

    // 1 < 2 holds, so evaluation goes on to the gold comparison and reads the property once.
    condition.parameters->at(0).judgeType = JudgeType::LT;
    EXPECT_TRUE(manager.IsCondtionTrue(condition));
    EXPECT_EQ(env.player.propertyReads, 1);

    // A failing switch test comes before any comparison.
    condition.switch2 = SwitchCondition{8, true};
    EXPECT_FALSE(manager.IsCondtionTrue(condition));
    EXPECT_EQ(env.player.propertyReads, 1);
}

// Which random operands are drawn, and in which order, decides what a seeded game does: the left
// operand before the right one, and nothing after the first comparison that fails.
TEST_F(MapConditionTest, RandomOperandsAreDrawnLeftFirstAndOnlyUntilAComparisonFails) {
    auto& random = platform::Random::GetInstance();
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        random.Seed(seed);
        // These three draws are the reference sequence. They use the same bounds as the operands
        // below, so reseeding with the same number makes the operands receive the same values.
        const int32_t first = random.Range(0, 1000000), second = random.Range(0, 1000000), third = random.Range(0, 1000000);
        // Equal draws would give the same answer in either order and so say nothing about which
        // operand came first.
        if (first == second) continue;

        Condition pair;
        pair.parameters.emplace().push_back({Random(0, 1000000), JudgeType::LT, Random(0, 1000000)});
        random.Seed(seed);
        // Each operand is its draw plus one. Adding one to both sides leaves the comparison as it
        // was, so the raw draws can stand in for the operands.
        EXPECT_EQ(manager.IsCondtionTrue(pair), first < second) << "seed " << seed;
        // The next draw being the third reference value shows that the evaluation took exactly
        // two.
        EXPECT_EQ(random.Range(0, 1000000), third) << "seed " << seed;

        // The first comparison fails (a draw is at most 1000000), so the second draws nothing.
        Condition stops;
        stops.parameters.emplace();
        stops.parameters->push_back({Random(0, 1000000), JudgeType::GT, Constant(2000000)});
        stops.parameters->push_back({Random(0, 1000000), JudgeType::GT, Constant(0)});
        random.Seed(seed);
        EXPECT_FALSE(manager.IsCondtionTrue(stops));
        // One draw was used up by the failing comparison, so the second reference value comes
        // next.
        EXPECT_EQ(random.Range(0, 1000000), second) << "seed " << seed;

        // A failing switch test comes before any draw.
        stops.switch1 = SwitchCondition{1, true};
        // With LT the first comparison would now hold and both comparisons would draw. Getting the
        // first reference value below therefore shows that the switch test alone ended the
        // evaluation.
        stops.parameters->at(0).judgeType = JudgeType::LT;
        random.Seed(seed);
        EXPECT_FALSE(manager.IsCondtionTrue(stops));
        EXPECT_EQ(random.Range(0, 1000000), first) << "seed " << seed;
    }
}

TEST_F(MapConditionTest, OperationParameterChangesEmitsAndMarks) {
    maptest::MessageCounter messages;
    VariableData& vars = MapVariables();

    // Adding 0 to an unset parameter leaves it at 0, so there is no message, no change mark and no
    // entry.
    manager.OperationParameter(5, OperatorType::INCREASE, Constant(0), false);
    EXPECT_EQ(messages.count, 0);
    EXPECT_FALSE(vars.isChanged);
    EXPECT_TRUE(vars.parameters.empty());

    manager.OperationParameter(5, OperatorType::INCREASE, Constant(3), false);
    EXPECT_EQ(messages.count, 1);
    EXPECT_EQ(vars.GetParameter(5), 3.0f);
    EXPECT_TRUE(vars.isChanged);

    vars.isChanged = false;
    // EQUAL assigns rather than compares. Assigning the 3 that is already there is no change, so
    // the mark cleared above stays clear.
    manager.OperationParameter(5, OperatorType::EQUAL, Constant(3), false);
    EXPECT_EQ(messages.count, 1);
    EXPECT_FALSE(vars.isChanged);

    // 3 - 3 gives 0, which removes the entry. The parameter still reads as 0, and the removal
    // counts as a change.
    manager.OperationParameter(5, OperatorType::REDUCE, Constant(3), false);
    EXPECT_EQ(messages.count, 2);
    EXPECT_FALSE(vars.parameters.contains(5));  // 0 is never stored
    EXPECT_TRUE(vars.isChanged);

    manager.OperationParameter(6, OperatorType::EQUAL, Constant(2), true);
    EXPECT_EQ(GlobalVariables().GetParameter(6), 2.0f);
    EXPECT_EQ(vars.GetParameter(6), 0.0f);
    // The operand reads the same global parameter that is being changed, so the old value is used
    // on both sides: 2 / 2 = 1.
    manager.OperationParameter(6, OperatorType::DIVIDE, Parameter(6, true), true);
    EXPECT_EQ(GlobalVariables().GetParameter(6), 1.0f);
    // Two messages came from the map parameter and two from the global one.
    EXPECT_EQ(messages.count, 4);
}

TEST_F(MapConditionTest, RandomOperandOfAnOperationIsDrawnOnce) {
    platform::Random::GetInstance().Seed(99);
    manager.OperationParameter(1, OperatorType::EQUAL, Random(0, 1000000), false);
    // Records what the generator yields after the operation, to be compared with the replay below.
    int32_t next = platform::Random::GetInstance().Range(0, 1000000);

    // Replays the sequence from the same seed. The stored value matches the first draw plus one,
    // and the second draw matches the recorded one, so the operation drew a single time.
    platform::Random::GetInstance().Seed(99);
    int32_t first = platform::Random::GetInstance().Range(0, 1000000);
    EXPECT_EQ(MapVariables().GetParameter(1), static_cast<float>(first + 1));
    EXPECT_EQ(platform::Random::GetInstance().Range(0, 1000000), next);
}

TEST_F(MapConditionTest, OperationSwitchEmitsOnlyOnChange) {
    maptest::MessageCounter messages;
    // An unset switch already reads as off, so turning it off is no change.
    manager.OperationSwitch(7, false, false);
    EXPECT_EQ(messages.count, 0);
    manager.OperationSwitch(7, true, false);
    manager.OperationSwitch(7, true, false);
    EXPECT_EQ(messages.count, 1);
    MapVariables().isChanged = false;
    manager.OperationSwitch(7, false, false);
    EXPECT_EQ(messages.count, 2);
    EXPECT_TRUE(MapVariables().isChanged);
    // Turning a switch off removes its entry instead of storing false.
    EXPECT_FALSE(MapVariables().switchs.contains(7));
    // The last argument picks the global store. The same key in the map's store stays off.
    manager.OperationSwitch(7, true, true);
    EXPECT_TRUE(GlobalVariables().GetSwitch(7));
    EXPECT_FALSE(MapVariables().GetSwitch(7));
}

TEST_F(MapConditionTest, PropAndPropertyOperationsReachThePlayer) {
    maptest::MessageCounter messages;
    // -2.7 reaches the player as -2: the operand is cut toward zero, where rounding down would
    // give -3.
    MapVariables().SetParameter(2, -2.7f);
    manager.OperationProp("herb", OperatorType::INCREASE, Parameter(2));
    manager.OperationProp("herb", OperatorType::INCREASE, Constant(0));
    EXPECT_EQ(messages.count, 2);  // always, even when nothing changes
    manager.OperationPlayerProperty(PlayerPropertyType::CUR_HP, OperatorType::REDUCE, Parameter(2));
    EXPECT_EQ(messages.count, 2);  // the player model sends its own messages
    EXPECT_EQ(env.player.calls, (std::vector<std::string>{"UpdateProp herb INCREASE -2", "UpdateProp herb INCREASE 0",
                                                          "UpdateProperty CUR_HP REDUCE -2"}));
}

TEST_F(MapConditionTest, WithoutAPlayerModelOperationsOnThePlayerLogAndDoNothing) {
    // Only the registered instance is taken away. The double in env still exists, so its call list
    // can be checked afterwards.
    IMapPlayerModel::SetInstance(nullptr);
    LogCapture log;
    EXPECT_EQ(manager.GetNumber(Property(PlayerPropertyType::GOLD)), 0.0f);
    manager.OperationPlayerProperty(PlayerPropertyType::GOLD, OperatorType::INCREASE, Constant(5));
    // The failed read and the failed change account for one error each.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
    EXPECT_TRUE(env.player.calls.empty());
}

// Uses a bare VariableData without the manager, so these are the rules of the store itself and no
// messages are involved.
TEST(VariableData, SetRules) {
    VariableData vars;
    vars.SetParameter(5, 0);
    EXPECT_FALSE(vars.isChanged);
    vars.SetParameter(5, 1.5f);
    EXPECT_TRUE(vars.isChanged);
    vars.isChanged = false;
    // Setting the value already held does not mark the store, unlike turning on a switch that is
    // already on, further down.
    vars.SetParameter(5, 1.5f);
    EXPECT_FALSE(vars.isChanged);
    vars.SetParameter(5, 0);
    EXPECT_TRUE(vars.isChanged);
    // Setting 0 erases the entry, so the store ends up as empty as a new one.
    EXPECT_TRUE(vars.parameters.empty());

    vars.isChanged = false;
    // An unset switch reads as off, so there is nothing to erase and nothing to mark.
    vars.SetSwitch(7, false);
    EXPECT_FALSE(vars.isChanged);
    vars.SetSwitch(7, true);
    vars.isChanged = false;
    vars.SetSwitch(7, true);
    EXPECT_TRUE(vars.isChanged);  // setting a switch on marks even when it was on
    vars.isChanged = false;
    vars.SetSwitch(7, false);
    EXPECT_TRUE(vars.isChanged);
    EXPECT_TRUE(vars.switchs.empty());
}

}  // namespace
