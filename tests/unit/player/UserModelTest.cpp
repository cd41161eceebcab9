/*
 * Runs the player model, a process-wide singleton, against small CSV tables and a real save
 * directory made afresh for the test. The fixture loads the tables, redirects the save root, hooks
 * a recorder into the message and reward channels and then starts the model, so the tests begin
 * from known start values. They change the model through its update calls and compare its fields,
 * the recorded events, the logged errors and the files left on disk. Persistence is checked by
 * calling InitUserData again, which stands for a restart and replaces what is in memory. As the
 * model, tables, listeners and file system are shared, teardown has to undo each redirection.
 */
#include "player/UserModel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../data/DataTestSupport.h"
#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "map/BinarySerializeOpt.h"
#include "platform/FileSystem.h"
#include "player/IRewardPresenter.h"
#include "player/UserSaveData.h"
#include "shell/Config.h"
#include "shell/Constant.h"
#include "shell/MessageManager.h"

namespace {

using testsupport::CsvText;
using testsupport::LogCapture;
using Type = PlayerPropertyType;
using Op = OperatorType;

// Messages and reward pop-ups in the order they happened.
class Recorder : public IMessageHandler, public IRewardPresenter {
public:
    // Writes the bare route, or "route:TYPE" when the payload holds a property type. A payload of
    // another kind is dropped from the text, so a test can tell which property was animated but
    // sees nothing of other data.
    void MessageCallbackHandler(const std::string& route, const MessagePayload& msg) override {
        std::string text = route;
        if (const auto* type = std::get_if<PlayerPropertyType>(&msg)) text += ":" + std::string(PlayerPropertyTypeName(*type));
        events.push_back(text);
    }
    // Both overloads write the form "reward:name:count", for example "reward:HP:10" for a property
    // and "reward:axe:2" for a prop. The count is the one passed to the pop-up, which can differ
    // from the real gain.
    void AddRewardDialog(PlayerPropertyType type, int count) override {
        events.push_back("reward:" + std::string(PlayerPropertyTypeName(type)) + ":" + std::to_string(count));
    }
    void AddRewardDialog(const std::string& propID, int count) override {
        events.push_back("reward:" + propID + ":" + std::to_string(count));
    }
    // Messages and pop-ups share one list, so an expected list also fixes their order relative to
    // each other.
    std::vector<std::string> events;
};

// Held as std::string so that expected events can be joined together, as in kAnim + ":HP".
const std::string kUpdate = Constant::MSG_UPDATE_PROPERTY_NOTIFY;
const std::string kAnim = Constant::MSG_PLAY_ANIM_ADD_PROPERTY_NOTIFY;
const std::string kReduce = Constant::MSG_CUROWRKMAN_REDUCE_NOTIFY;

class UserModelTest : public ::testing::Test {
protected:
    // The order matters: the tables must be written before they are loaded, and the save root,
    // listeners and presenter must be in place before InitUserData, which reads all start values
    // from the Config table and looks for a save under the root.
    void SetUp() override {
        // The first row names the columns and the second only describes them. The start amounts
        // all differ from one another, so a value read into the wrong field shows up in the
        // first-run test.
        dir.Write("Assets/Game/Csv/Config.csv",
                  CsvText({"id,describe,value", "说明,说明,说明", "START_GOLD,金币,120", "START_DIAMOND,钻石,3",
                           "START_HP,兵力,80", "START_ATTACK,武器,12", "START_DEFENSE,防具,6", "START_WORKMAN,工人,8",
                           "START_FOOD,粮食,50", "START_WOOD,木材,20", "START_STONE,石头,7", "START_IRON,铁矿,4",
                           "START_PEOPLE,人口,90", "START_MAP_ID,地图,map1", "START_CHILD_MAP_ID,区域,2",
                           "RECOVERY_HP,恢复,2", "RECOVERY_HP_PERCENT,恢复,0.5", "RECOVERY_MONSTER_ATTACK,恢复,0.25",
                           "RECOVERY_MONSTER_DEFENSE,恢复,0.5", "RECOVERY_WORKMAN_PERCENT,恢复,0.125",
                           "RECOVERY_PEOPLE_PERCENT,恢复,0.1"}));
        // Types and amounts are semicolon lists paired by position. In "mixed", 3;0;31 with
        // 20;9;10 means 20 for type 3 (HP), 9 for type 0, which is skipped, and 10 for type 31
        // (the crit rate). "nothing" has empty lists, which gives an active buff that changes no
        // property.
        dir.Write("Assets/Game/Csv/Buff.csv",
                  CsvText({"id,remark,name,describe,continueTime,resetType,getPropertyTypes,getPropertyNumbers",
                           "说明,说明,说明,说明,说明,说明,说明,说明", "courage,备注,勇气,武器+5,60,0,5,5",
                           "mixed,备注,混合,多项,0,1,3;0;31,20;9;10", "nothing,备注,无,无效果,0,0,,"}));
        // This object lives until SetUp returns, so both loads happen within its lifetime, while
        // the test bodies run after it is gone and rely on the tables already being in memory.
        testsupport::DevelopmentRoot root(dir.Path());
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on
        // half-loaded tables.
        ASSERT_TRUE(StaticDataInterface::ConfigInfo().Load());
        ASSERT_TRUE(StaticDataInterface::BuffInfo().Load());
        // Kept because the save root is a global that later tests in the same process also read.
        // The new root ends in a slash, and tests that copy a file into it before the first save
        // create the directory themselves.
        savedRoot = Config::SAVE_DATA_ROOT;
        Config::SAVE_DATA_ROOT = dir.Path("SaveData") + "/";
        MessageManager::GetInstance().Init();
        for (const std::string& route : {kUpdate, kAnim, kReduce}) MessageManager::GetInstance().AddListener(route, &recorder);
        IRewardPresenter::SetInstance(&recorder);
        user().InitUserData();  // a first run in an empty save directory
    }
    // The recorder is a member that dies with the fixture, so the presenter pointer and the
    // listeners must be dropped here, or later code would call into a destroyed object. A null
    // file system instance means the normal one again, which covers a test that leaves with its
    // own still installed.
    void TearDown() override {
        platform::FileSystem::SetInstance(nullptr);
        IRewardPresenter::SetInstance(nullptr);
        MessageManager::GetInstance().Deinit();
        Config::SAVE_DATA_ROOT = savedRoot;
        StaticDataInterface::Deinit();
    }
    // The object outlives each test, and its fields keep their values until the next InitUserData
    // or ResetUserData. The call at the end of SetUp is what keeps one test's progress out of the
    // next.
    static UserModel& user() { return UserModel::GetInstance(); }
    // Gives the bare file names. Comparing the complete list also reveals leftovers, such as a
    // half-written temporary file.
    std::vector<std::string> SaveDirectory() const { return platform::FileSystem::GetInstance().ListDirectory(dir.Path("SaveData")); }

    testsupport::TempDir dir{"player"};
    std::string savedRoot;
    Recorder recorder;
};

// One configured number fills both the maximum and the current value, so START_HP 80 gives hp 80
// and curHp 80. The start map also counts as explored, with its child map "2" as the first entry.
TEST_F(UserModelTest, FirstRunTakesTheStartValuesAndWritesNothing) {
    UserModel& u = user();
    EXPECT_EQ(u.gold, 120);
    EXPECT_EQ(u.diamond, 3);
    EXPECT_EQ(u.hp, 80);
    EXPECT_EQ(u.curHp, 80);
    EXPECT_EQ(u.attack, 12);
    EXPECT_EQ(u.curAttack, 12);
    EXPECT_EQ(u.defense, 6);
    EXPECT_EQ(u.curDefense, 6);
    EXPECT_EQ(u.workman, 8);
    EXPECT_EQ(u.curWorkman, 8);
    EXPECT_EQ(u.food, 50);
    EXPECT_EQ(u.wood, 20);
    EXPECT_EQ(u.stone, 7);
    EXPECT_EQ(u.iron, 4);
    EXPECT_EQ(u.people, 90);
    EXPECT_EQ(u.curPeople, 90);
    EXPECT_EQ(u.curMapId, "map1");
    EXPECT_EQ(u.curChildMapId, "2");
    ASSERT_TRUE(u.exploreMapIDs.contains("map1"));
    EXPECT_EQ(u.exploreMapIDs.find("map1")->second, std::vector<std::string>{"2"});
    EXPECT_GT(u.lastGetWardHouseTime, 1600000000);  // world-clock seconds
    EXPECT_FALSE(u.isChanged);
    // SaveData writes only while isChanged is set. A player who has done nothing therefore leaves
    // no file, and the next start is a first run again.
    u.SaveData();
    EXPECT_FALSE(platform::FileSystem::GetInstance().Exists(UserModel::SaveFilePath()));
}

// One row of the update table: the amounts in before are set with EQUAL, then a single operation
// runs, and the result, properties, events and error count are compared.
struct PropertyCase {
    const char* name;
    Type type;
    Op op;
    int32_t number;
    bool result;
    // Applied in order, which matters for a maximum and its current value. Setting a higher
    // maximum refills the current one, so {HP, 100} must come before {CUR_HP, 40}; the other way
    // round the 40 would be lost.
    std::vector<std::pair<Type, int32_t>> before;
    std::vector<std::pair<Type, int32_t>> after;
    std::vector<std::string> events;
    // Defaults to none, so only the rows that expect a refusal name a count.
    size_t errors = 0;
};

// googletest finds this by argument lookup and prints the row's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.name; }

// The fixture is built anew for each row, so the rows do not depend on each other and start from
// the configured values.
class UpdatePropertyCases : public UserModelTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(UpdatePropertyCases, ClampAndMessageOrder) {
    const PropertyCase& c = GetParam();
    for (auto [type, value] : c.before) ASSERT_TRUE(user().UpdateProperty(type, Op::EQUAL, value));
    // Setting up the row raises the flag and sends messages of its own. Both traces are wiped so
    // that what follows belongs to the one operation under test.
    user().isChanged = false;
    recorder.events.clear();
    LogCapture log;
    EXPECT_EQ(user().UpdateProperty(c.type, c.op, c.number), c.result);
    // The second part of a maximum and current pair is often listed here too, since changing one
    // side can move the other.
    for (auto [type, value] : c.after) EXPECT_EQ(user().GetPropertyNumber(type), value) << PlayerPropertyTypeName(type);
    EXPECT_EQ(recorder.events, c.events);
    // A refused type logs two errors in an update, whereas reading such a type logs one.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), c.errors);
    // Ties the flag to the message: the model must be marked for saving exactly when the row
    // expects an update notification. A change without a message, or a message without a change,
    // fails here.
    EXPECT_EQ(user().isChanged, std::find(c.events.begin(), c.events.end(), kUpdate) != c.events.end());
}

// Clamping comes after the arithmetic: 30 - 50 gives 0, and 40 of 100 with the maximum raised by
// 10 gives 110 of 110. The pop-up shows the requested amount, so 500 is announced although a full
// CUR_HP stays at 100. Division drops the remainder (50 / 4 = 12). The product 100000 * 100000 =
// 10000000000 keeps its low 32 bits: less 2 * 4294967296 that is 1410065408. INCREASE and DIVIDE
// with 0 succeed without effect, while EQUAL 0 still writes.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdatePropertyCases,
    ::testing::Values(
        PropertyCase{"ZeroAmountChangesNothing", Type::GOLD, Op::INCREASE, 0, true, {}, {{Type::GOLD, 120}}, {}},
        PropertyCase{"EqualZeroStillApplies", Type::CUR_ATTACK, Op::EQUAL, 0, true, {}, {{Type::CUR_ATTACK, 0}, {Type::ATTACK, 12}}, {kUpdate}},
        PropertyCase{"RaisingAMaximumRefillsIt", Type::HP, Op::INCREASE, 10, true, {{Type::HP, 100}, {Type::CUR_HP, 40}},
                     {{Type::HP, 110}, {Type::CUR_HP, 110}}, {kAnim + ":HP", "reward:HP:10", kUpdate}},
        PropertyCase{"LoweringAMaximumLowersTheCurrent", Type::DEFENSE, Op::REDUCE, 5, true, {{Type::DEFENSE, 3}},
                     {{Type::DEFENSE, 0}, {Type::CUR_DEFENSE, 0}}, {kUpdate}},
        PropertyCase{"CurrentClampedToMaximum", Type::CUR_HP, Op::INCREASE, 500, true, {{Type::HP, 100}},
                     {{Type::CUR_HP, 100}}, {kAnim + ":CUR_HP", "reward:CUR_HP:500", kUpdate}},
        PropertyCase{"NeverNegative", Type::GOLD, Op::REDUCE, 50, true, {{Type::GOLD, 30}}, {{Type::GOLD, 0}}, {kUpdate}},
        PropertyCase{"GoldGainHasNoPopUp", Type::GOLD, Op::INCREASE, 50, true, {{Type::GOLD, 30}}, {{Type::GOLD, 80}}, {kUpdate}},
        PropertyCase{"DiamondGainHasNoPopUp", Type::DIAMOND, Op::INCREASE, 1, true, {}, {{Type::DIAMOND, 4}}, {kUpdate}},
        PropertyCase{"RateGainHasNoPopUp", Type::CRIT_RATE, Op::INCREASE, 10, true, {}, {{Type::CRIT_RATE, 10}}, {kUpdate}},
        PropertyCase{"ExperienceGainPulses", Type::PRESTIGE, Op::INCREASE, 5, true, {}, {{Type::PRESTIGE, 5}},
                     {kAnim + ":PRESTIGE", "reward:PRESTIGE:5", kUpdate}},
        PropertyCase{"WorkersSpentSignalBeforeUpdate", Type::CUR_WORKMAN, Op::REDUCE, 3, true, {{Type::WORKMAN, 10}},
                     {{Type::CUR_WORKMAN, 7}, {Type::WORKMAN, 10}}, {kReduce, kUpdate}},
        PropertyCase{"WorkersSpentBelowZero", Type::CUR_WORKMAN, Op::REDUCE, 30, true, {{Type::WORKMAN, 10}},
                     {{Type::CUR_WORKMAN, 0}}, {kReduce, kUpdate}},
        PropertyCase{"WorkersGainedUpToMaximum", Type::CUR_WORKMAN, Op::INCREASE, 5, true,
                     {{Type::WORKMAN, 10}, {Type::CUR_WORKMAN, 7}}, {{Type::CUR_WORKMAN, 10}},
                     {kAnim + ":CUR_WORKMAN", "reward:CUR_WORKMAN:5", kUpdate}},
        PropertyCase{"CurrentSetBelowZero", Type::CUR_PEOPLE, Op::EQUAL, -5, true, {}, {{Type::CUR_PEOPLE, 0}}, {kUpdate}},
        PropertyCase{"MultiplyAndDivide", Type::FOOD, Op::DIVIDE, 4, true, {{Type::FOOD, 50}}, {{Type::FOOD, 12}}, {kUpdate}},
        PropertyCase{"Modulo", Type::WOOD, Op::MODULO, 7, true, {{Type::WOOD, 50}}, {{Type::WOOD, 1}}, {kUpdate}},
        PropertyCase{"HugeProductWrapsAs32BitIntegers", Type::GOLD, Op::MULTIPLY, 100000, true,
                     {{Type::GOLD, 100000}}, {{Type::GOLD, 1410065408}}, {kUpdate}},
        PropertyCase{"DivideByZeroIsSkippedAsAZeroAmount", Type::GOLD, Op::DIVIDE, 0, true, {{Type::GOLD, 30}},
                     {{Type::GOLD, 30}}, {}},
        PropertyCase{"UnknownTypeRefused", Type::NONE, Op::INCREASE, 5, false, {}, {}, {}, 2},
        PropertyCase{"TypeAboveTheLastRefused", static_cast<Type>(38), Op::EQUAL, 5, false, {}, {}, {}, 2}),
    [](const ::testing::TestParamInfo<PropertyCase>& info) { return std::string(info.param.name); });

// A refused type counts as 0, so it is enough for 0 but not for 1. Each of the three calls on it
// logs one error, which gives the three equal texts. For gold the limit itself is enough: 120 held
// satisfies 120, not 121.
TEST_F(UserModelTest, UnknownTypeReadsZero) {
    LogCapture log;
    EXPECT_EQ(user().GetPropertyNumber(Type::NONE), 0);
    EXPECT_TRUE(user().IsPropertyEnough(Type::NONE, 0));
    EXPECT_FALSE(user().IsPropertyEnough(Type::NONE, 1));
    EXPECT_EQ(log.Texts(platform::LogLevel::Error), std::vector<std::string>(3, "属性类型错误:0"));
    EXPECT_TRUE(user().IsPropertyEnough(Type::GOLD, 120));
    EXPECT_FALSE(user().IsPropertyEnough(Type::GOLD, 121));
}

// Unlike properties, prop counts are not clamped at 0 and may turn negative. An entry already held
// is erased when it reaches 0 (2 - 2 for "axe"), but a new entry stays even at 0, so a missing key
// and a count of 0 are different states that GetPorpCount cannot tell apart.
TEST_F(UserModelTest, PropsCountAndRemoveEmptiedEntries) {
    UserModel& u = user();
    EXPECT_EQ(u.GetPorpCount("herb"), 0);
    EXPECT_TRUE(u.UpdateProp("herb", Op::REDUCE, 2));  // not held: an entry of -2
    ASSERT_TRUE(u.props.contains("herb"));
    EXPECT_EQ(u.GetPorpCount("herb"), -2);
    EXPECT_TRUE(u.isChanged);

    recorder.events.clear();
    u.UpdateProp("axe", Op::INCREASE, 2);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"reward:axe:2"});  // the pop-up, and no message
    u.UpdateProp("axe", Op::REDUCE, 2);
    EXPECT_FALSE(u.props.contains("axe"));
    u.UpdateProp("key", Op::EQUAL, 0);  // a new entry is added even at 0
    EXPECT_TRUE(u.props.contains("key"));

    // Counts come from the data, so a zero divisor can reach here: the count stays.
    u.UpdateProp("brick", Op::EQUAL, 4);
    // The capture starts after the setup call, so the two errors belong to the two zero divisors.
    // For props these are logged, while a property divided by 0 is passed over without an error.
    LogCapture log;
    u.UpdateProp("brick", Op::DIVIDE, 0);
    u.UpdateProp("brick", Op::MODULO, 0);
    EXPECT_EQ(u.GetPorpCount("brick"), 4);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
}

// A building without an entry counts as level 1, and the first increase starts from there, which
// gives 2 and not 1. Explored child maps keep the order of their first visit: 4, 5, 4 is stored as
// 4, 5.
TEST_F(UserModelTest, BuildingsExploredMapsAndPosition) {
    UserModel& u = user();
    EXPECT_EQ(u.GetBuildingLevel("farm"), 1);
    u.UpdateBuilding("farm", Op::INCREASE, 1);
    EXPECT_EQ(u.GetBuildingLevel("farm"), 2);
    EXPECT_TRUE(u.isChanged);

    u.UpdateMapPos("map2", "4");
    u.UpdateMapPos("map2", "4");
    EXPECT_EQ(u.curMapId, "map2");
    EXPECT_EQ(u.curChildMapId, "4");
    // Each child map once, however often the player comes back.
    EXPECT_EQ(u.exploreMapIDs.find("map2")->second, (std::vector<std::string>{"4"}));
    u.UpdateMapPos("map2", "5");
    u.UpdateMapPos("map2", "4");
    EXPECT_EQ(u.exploreMapIDs.find("map2")->second, (std::vector<std::string>{"4", "5"}));

    // Clearing a map that was never entered must neither mark the model as changed nor create an
    // entry. Clearing a known map empties its list but keeps its key.
    u.isChanged = false;
    u.ClearExploreMaps("map9");
    EXPECT_FALSE(u.isChanged);
    u.ClearExploreMaps("map2");
    EXPECT_TRUE(u.exploreMapIDs.contains("map2"));
    EXPECT_TRUE(u.exploreMapIDs.find("map2")->second.empty());
    EXPECT_FALSE(u.exploreMapIDs.contains("map9"));
    EXPECT_TRUE(u.isChanged);  // the cleared list must reach the save

    // A save of an earlier version with an entry at every visit loads with each entry once.
    u.exploreMapIDs["map2"] = {"4", "5", "4", "4", "5"};
    // The list was assigned straight to the field, which does not raise the flag; without this
    // line SaveData would write nothing and the old list would be read back.
    u.isChanged = true;
    ASSERT_TRUE(u.SaveData());
    u.InitUserData();
    EXPECT_EQ(u.exploreMapIDs.find("map2")->second, (std::vector<std::string>{"4", "5"}));
    // Dropping the repeats during the load made memory differ from the file, so the model is
    // marked for saving and the shorter list gets written.
    EXPECT_TRUE(u.isChanged);
}

// A buff adds its amounts to the stored properties rather than computing them on reading, so
// removal has to subtract the same amounts. Attack goes 20, 25, 20. A second AddBuff must not add
// again, or a single removal would leave 25.
TEST_F(UserModelTest, BuffsApplyOnceAndReverseOnRemoval) {
    UserModel& u = user();
    u.UpdateProperty(Type::ATTACK, Op::EQUAL, 20);
    recorder.events.clear();
    u.AddBuff("courage", 1000);
    EXPECT_EQ(u.attack, 25);
    // The current value follows because raising a maximum refills it.
    EXPECT_EQ(u.curAttack, 25);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{kAnim + ":ATTACK", "reward:ATTACK:5", kUpdate}));
    u.AddBuff("courage", 2000);  // restarts the time only
    EXPECT_EQ(u.attack, 25);
    EXPECT_EQ(u.buffs.find("courage")->second, 2000);
    u.RemoveBuff("courage");
    EXPECT_EQ(u.attack, 20);
    EXPECT_FALSE(u.buffs.contains("courage"));
    recorder.events.clear();
    u.RemoveBuff("courage");  // no longer active: nothing
    EXPECT_TRUE(recorder.events.empty());

    // Pairs of type 0 are skipped; the others apply in order.
    u.AddBuff("mixed", 5);
    // 80 + 20 from the pair of type 3. The pair of type 0 in the middle does not stop the third
    // pair from being applied.
    EXPECT_EQ(u.hp, 100);
    EXPECT_EQ(u.critRate, 10);
    u.RemoveBuff("mixed");
    EXPECT_EQ(u.hp, 80);
    EXPECT_EQ(u.critRate, 0);

    // A buff without a table row is recorded and removed without effects.
    u.AddBuff("gone", 7);
    EXPECT_TRUE(u.buffs.contains("gone"));
    u.RemoveBuff("gone");
    EXPECT_TRUE(u.buffs.empty());
}

// The active buffs are part of the saved record, so every change to them is saved, also one that
// changes no property: a restarted countdown, a buff without amounts added or removed.
TEST_F(UserModelTest, BuffChangesAreSavedEvenWhenNoPropertyChanges) {
    UserModel& u = user();
    u.AddBuff("courage", 1000);
    u.SaveData();
    // A precondition for the next step: only with the flag down does the following check prove
    // that AddBuff raised it.
    ASSERT_FALSE(u.isChanged);

    u.AddBuff("courage", 2000);  // the countdown starts again
    EXPECT_TRUE(u.isChanged);
    u.SaveData();
    // Reading the record back shows that the new time reached the file, not just memory.
    u.InitUserData();
    EXPECT_EQ(u.buffs.find("courage")->second, 2000);

    u.AddBuff("nothing", 3000);  // a buff whose row gives no amounts
    EXPECT_TRUE(u.isChanged);
    u.SaveData();
    u.InitUserData();
    EXPECT_TRUE(u.buffs.contains("nothing"));

    u.RemoveBuff("nothing");
    EXPECT_TRUE(u.isChanged);
    u.SaveData();
    u.InitUserData();
    EXPECT_FALSE(u.buffs.contains("nothing"));

    u.RemoveBuff("nothing");  // not active: nothing changes
    // The flag was down after the reload, and removing an inactive buff has to leave it so,
    // otherwise each such call would cost a write.
    EXPECT_FALSE(u.isChanged);
}

// The player model as the text placeholders' source of properties and building levels.
TEST_F(UserModelTest, TextPlaceholdersReadThePlayer) {
    // The placeholders read the player through this registered pointer, so it must be set before
    // GetText is called.
    GameCommonFunction::SetTextPlayerSource(&user());
    user().UpdateBuilding("farm", Op::EQUAL, 3);
    LogCapture log;
    // Type 2 is gold, and "house" has no entry, so it shows the default level 1.
    EXPECT_EQ(GameCommonFunction::GetText("金币<playerPropertyType:2> 农田<buildingLevel:farm>级 民居<buildingLevel:house>级"),
              "金币120 农田3级 民居1级");
    EXPECT_TRUE(log.lines.empty());
    // A placeholder that holds a word instead of a number is taken as type 0. That is a refused
    // type, so the text shows 0 and one error is logged.
    EXPECT_EQ(GameCommonFunction::GetText("<playerPropertyType:金币>"), "0");
    EXPECT_EQ(log.Texts(platform::LogLevel::Error), std::vector<std::string>{"属性类型错误:0"});
    // The source stays registered beyond this test unless it is cleared.
    GameCommonFunction::SetTextPlayerSource(nullptr);
}

// HP recovery is a flat amount plus a share plus the AUTO_HP property: 2 + 0.5 * 80 + 3 = 45. The
// others are a plain share, for example 0.25 * 12 = 3 for attack. Maximum and current values are
// equal here, so the results do not show which of the two a rate is based on.
TEST_F(UserModelTest, RecoveryRates) {
    UserModel& u = user();
    u.UpdateProperty(Type::AUTO_HP, Op::EQUAL, 3);
    EXPECT_FLOAT_EQ(u.GetPlayerRecoveryHp(), 2 + 0.5f * 80 + 3);
    EXPECT_FLOAT_EQ(u.GetPlayerRecoveryAttack(), 0.25f * 12);
    EXPECT_FLOAT_EQ(u.GetPlayerRecoveryDefense(), 0.5f * 6);
    EXPECT_FLOAT_EQ(u.GetPlayerRecoveryWorkman(), 0.125f * 8);
    EXPECT_FLOAT_EQ(u.GetPlayerRecoveryPeople(), 0.1f * 90);
}

// Progress of every kind, so that round trips and resets can be checked field by field.
void MakeProgress(UserModel& u) {
    u.UpdateProperty(Type::GOLD, Op::INCREASE, 880);
    u.UpdateProperty(Type::PRESTIGE, Op::INCREASE, 42);
    u.UpdateProperty(Type::AUTO_FOOD, Op::EQUAL, 30);
    u.UpdateProperty(Type::MISS_RATE, Op::EQUAL, 7);
    u.UpdateProperty(Type::CUR_HP, Op::REDUCE, 30);
    u.UpdateProp("axe", Op::INCREASE, 2);
    // A key outside ASCII, so that the text encoding of the save is exercised as well.
    u.UpdateProp("金钥匙", Op::INCREASE, 1);
    u.UpdateBuilding("farm", Op::EQUAL, 3);
    u.UpdateMapPos("map2", "4");
    u.AddBuff("courage", 1798000000);
    // A direct write to the field does not raise the flag; it is saved because the calls above
    // have already raised it.
    u.lastGetWardHouseTime = 1798000123;
}

TEST_F(UserModelTest, SaveWritesTheRecordAndReadsBackTheSame) {
    UserModel& u = user();
    MakeProgress(u);
    u.SaveData();
    EXPECT_FALSE(u.isChanged);
    std::string text = platform::FileSystem::GetInstance().ReadFile(UserModel::SaveFilePath()).value_or("");
    // These three bytes are the UTF-8 byte order mark, which the file must begin with.
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), std::string::npos);
    // The file's field order: gold and diamond first, the dictionaries last.
    size_t gold = text.find("<gold>1000</gold>"), diamond = text.find("<diamond>"), hp = text.find("<hp>"),
           wardHouse = text.find("<lastGetWardHouseTime>1798000123</lastGetWardHouseTime>"), props = text.find("<props>"),
           buffs = text.find("<buffs>");
    // A missing tag is found at npos, the largest size_t, so this is ruled out before positions
    // are compared.
    ASSERT_NE(gold, std::string::npos);
    EXPECT_LT(gold, diamond);
    EXPECT_LT(diamond, hp);
    EXPECT_LT(hp, wardHouse);
    EXPECT_LT(wardHouse, props);
    EXPECT_LT(props, buffs);
    // The key must appear as plain UTF-8 text and not as numeric character references.
    EXPECT_NE(text.find("<string>金钥匙</string>"), std::string::npos);
    EXPECT_NE(text.find("<ArrayOfString"), std::string::npos);
    EXPECT_NE(text.find("<long>1798000000</long>"), std::string::npos);

    // A copy, since InitUserData overwrites the singleton that u refers to and nothing would be
    // left to compare with.
    UserModel before = u;
    u.InitUserData();
    EXPECT_FALSE(u.isChanged);
    EXPECT_EQ(u.gold, 1000);
    EXPECT_EQ(u.prestige, 42);
    EXPECT_EQ(u.autoFood, 30);
    EXPECT_EQ(u.missRate, 7);
    EXPECT_EQ(u.curHp, 50);
    // 17 and not 22: the saved attack already contains the buff's 5, so loading an active buff
    // must not apply it a second time.
    EXPECT_EQ(u.attack, 17);
    EXPECT_EQ(u.lastGetWardHouseTime, 1798000123);
    EXPECT_EQ(u.curMapId, "map2");
    EXPECT_EQ(u.curChildMapId, "4");
    EXPECT_TRUE(u.props == before.props);
    EXPECT_TRUE(u.buildings == before.buildings);
    EXPECT_TRUE(u.exploreMapIDs == before.exploreMapIDs);
    EXPECT_TRUE(u.buffs == before.buffs);
    EXPECT_EQ(u.exploreMapIDs.find("map1")->second, std::vector<std::string>{"2"});
    // Rewriting what was read gives the same file, byte for byte.
    u.isChanged = true;
    u.SaveData();
    EXPECT_EQ(platform::FileSystem::GetInstance().ReadFile(UserModel::SaveFilePath()).value_or(""), text);
}

// Reading a sparse record does not fall back on the Config table: diamond comes out as 10, attack
// as 10 and people as 200, where a first run gives 3, 12 and 90. Likewise the ward house time is 0
// instead of the clock, and no explored entry is made for the current map. Filling the gaps does
// not count as a change.
TEST_F(UserModelTest, AbsentElementsReadTheirDefaults) {
    // copy_file does not create directories, and no save has been made yet in this test.
    std::filesystem::create_directories(dir.Path("SaveData"));
    std::filesystem::copy_file(std::string(TAPMARCH_FIXTURES_DIR) + "/player/user_data_sparse.xml", UserModel::SaveFilePath());
    UserModel& u = user();
    u.InitUserData();
    EXPECT_EQ(u.gold, 5);
    EXPECT_EQ(u.diamond, 10);
    EXPECT_EQ(u.attack, 10);
    EXPECT_EQ(u.curAttack, 10);
    EXPECT_EQ(u.defense, 1);
    EXPECT_EQ(u.people, 200);
    EXPECT_EQ(u.curPeople, 100);
    EXPECT_EQ(u.lastGetWardHouseTime, 0);
    EXPECT_EQ(u.curMapId, "map2");
    EXPECT_EQ(u.curChildMapId, "1");
    EXPECT_EQ(u.GetPorpCount("axe"), 2);
    EXPECT_TRUE(u.exploreMapIDs.empty());
    EXPECT_FALSE(u.isChanged);
}

struct UnreadableCase {
    const char* name;
    const char* fixture;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableSave : public UserModelTest, public ::testing::WithParamInterface<UnreadableCase> {
protected:
    // Overwriting must be allowed, because one of the tests has already written a proper save at
    // this path.
    void PutUnreadableSave() {
        std::filesystem::copy_file(std::string(TAPMARCH_FIXTURES_DIR) + "/player/" + GetParam().fixture,
                                   UserModel::SaveFilePath(), std::filesystem::copy_options::overwrite_existing);
    }
    // The unreadable file, kept aside under its own name.
    std::vector<std::string> SetAside() const {
        // Only the prefix is matched, since the rest of the name is not fixed. rfind with position
        // 0 can match only at the start, so it works as a starts-with test.
        std::vector<std::string> names;
        for (const std::string& name : SaveDirectory()) {
            if (name.rfind("user_data.unreadable-", 0) == 0) names.push_back(name);
        }
        return names;
    }
};

TEST_P(UnreadableSave, FallsBackToTheLastGoodCopy) {
    UserModel& u = user();
    MakeProgress(u);
    // A single save is enough to leave a usable backup, as the recovery below depends on it.
    u.SaveData();
    PutUnreadableSave();
    LogCapture log;
    u.InitUserData();
    EXPECT_GE(log.Count(platform::LogLevel::Error), 1u);
    EXPECT_EQ(u.gold, 1000);
    EXPECT_EQ(u.GetPorpCount("axe"), 2);
    EXPECT_EQ(u.GetBuildingLevel("farm"), 3);
    // Fatal, because the next line indexes the first name. The count of 1 also shows that the bad
    // file was set aside once.
    ASSERT_EQ(SetAside().size(), 1u);
    std::string kept = platform::FileSystem::GetInstance().ReadFile(dir.Path("SaveData/" + SetAside()[0])).value_or("");
    // Compared with the fixture byte for byte: the file is kept as it was found, so its contents
    // remain available.
    EXPECT_EQ(kept, platform::FileSystem::GetInstance().ReadFile(std::string(TAPMARCH_FIXTURES_DIR) + "/player/" + GetParam().fixture));
    // A readable user_data is back at once: a restart before the next save (a crash, a kill)
    // must not find the save missing and begin a first run that later overwrites the backup.
    EXPECT_FALSE(u.isChanged);
    // Parses the file directly, without the model, whose own recovery would hide a save that is
    // still broken.
    EXPECT_TRUE(BinarySerializeOpt::XmlDeserialize<UserSaveData>(UserModel::SaveFilePath()).has_value());
    u.InitUserData();
    EXPECT_EQ(u.gold, 1000);
    EXPECT_EQ(u.GetBuildingLevel("farm"), 3);
}

// With the save and the backup both unreadable the start values are used. The bad save is moved
// aside and a first run writes nothing, so no save file exists at the end.
TEST_P(UnreadableSave, WithoutAGoodCopyStartsAfreshAndKeepsTheFile) {
    std::filesystem::create_directories(dir.Path("SaveData"));
    PutUnreadableSave();
    std::filesystem::copy_file(std::string(TAPMARCH_FIXTURES_DIR) + "/player/user_data_truncated.xml", UserModel::BackupFilePath());
    LogCapture log;
    UserModel& u = user();
    u.InitUserData();
    EXPECT_GE(log.Count(platform::LogLevel::Error), 1u);
    EXPECT_EQ(u.gold, 120);  // the start values
    EXPECT_EQ(u.curChildMapId, "2");
    EXPECT_FALSE(u.isChanged);
    EXPECT_EQ(SetAside().size(), 1u);
    EXPECT_FALSE(platform::FileSystem::GetInstance().Exists(UserModel::SaveFilePath()));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableSave,
                         ::testing::Values(UnreadableCase{"Truncated", "user_data_truncated.xml"},
                                           UnreadableCase{"DuplicateKey", "user_data_duplicate_key.xml"}),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

// A missing save means a first run only when there is no backup either. Otherwise the start values
// would be taken, and the next save would replace the last copy of the progress.
TEST_F(UserModelTest, AMissingSaveBesideItsBackupLoadsTheBackup) {
    UserModel& u = user();
    MakeProgress(u);
    u.SaveData();
    std::filesystem::remove(UserModel::SaveFilePath());
    LogCapture log;
    u.InitUserData();
    EXPECT_GE(log.Count(platform::LogLevel::Error), 1u);
    EXPECT_EQ(u.gold, 1000);
    EXPECT_EQ(u.GetBuildingLevel("farm"), 3);
    EXPECT_FALSE(u.isChanged);
    EXPECT_TRUE(BinarySerializeOpt::XmlDeserialize<UserSaveData>(UserModel::SaveFilePath()).has_value());
}

// A crash while the recovery writes the restored record (here: every write fails half-way) must
// leave a state from which the next start still recovers the player.
TEST_F(UserModelTest, ARecoveryCutShortStillFindsThePlayerAtTheNextStart) {
    UserModel& u = user();
    MakeProgress(u);
    u.SaveData();
    std::filesystem::copy_file(std::string(TAPMARCH_FIXTURES_DIR) + "/player/user_data_truncated.xml", UserModel::SaveFilePath(),
                               std::filesystem::copy_options::overwrite_existing);
    // Installed just around the recovery, so that the save above and the checks below use the
    // normal file system.
    testsupport::HalfWritingFileSystem failing;
    platform::FileSystem::SetInstance(&failing);
    u.InitUserData();
    platform::FileSystem::SetInstance(nullptr);
    // Failing to write the restored record must not cost the player the record already read from
    // the backup.
    EXPECT_EQ(u.gold, 1000);
    // Something must still stand at the save path after the failed write; the second start, now
    // with working writes, has to recover from that state.
    EXPECT_TRUE(platform::FileSystem::GetInstance().Exists(UserModel::SaveFilePath()));

    u.InitUserData();
    EXPECT_EQ(u.gold, 1000);
    EXPECT_EQ(u.GetPorpCount("axe"), 2);
    EXPECT_TRUE(BinarySerializeOpt::XmlDeserialize<UserSaveData>(UserModel::SaveFilePath()).has_value());
}

TEST_F(UserModelTest, WriteFailedHalfWayKeepsTheOldSave) {
    UserModel& u = user();
    u.UpdateProperty(Type::GOLD, Op::EQUAL, 555);
    u.SaveData();
    // The exact bytes are kept, to show later that the failed write did not touch the file.
    std::string old = platform::FileSystem::GetInstance().ReadFile(UserModel::SaveFilePath()).value_or("");
    ASSERT_FALSE(old.empty());

    u.UpdateProperty(Type::GOLD, Op::EQUAL, 777);
    testsupport::HalfWritingFileSystem failing;
    platform::FileSystem::SetInstance(&failing);
    {
        LogCapture log;
        u.SaveData();
        EXPECT_GE(log.Count(platform::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Texts(platform::LogLevel::Warning).size() >= 1u);
    }
    platform::FileSystem::SetInstance(nullptr);
    EXPECT_TRUE(u.isChanged);  // not reported as saved
    EXPECT_EQ(platform::FileSystem::GetInstance().ReadFile(UserModel::SaveFilePath()).value_or(""), old);
    // Exactly these two names: the half-written output must not stay behind.
    EXPECT_EQ(SaveDirectory(), (std::vector<std::string>{"user_data", "user_data.bak"}));
    // Reloading drops the unsaved 777 and returns to the 555 on disk, so the change is made once
    // more below to show that saving works again after a failure.
    u.InitUserData();
    EXPECT_EQ(u.gold, 555);

    u.UpdateProperty(Type::GOLD, Op::EQUAL, 777);
    u.SaveData();
    u.InitUserData();
    EXPECT_EQ(u.gold, 777);
}

TEST_F(UserModelTest, ResetAfterDeletingProgressIsAFirstRun) {
    UserModel& u = user();
    MakeProgress(u);
    u.SaveData();
    // SaveDirectory returns a list of its own, so removing files does not disturb the loop. The
    // backup has to go too, or the next start would recover from it.
    for (const std::string& name : SaveDirectory()) std::filesystem::remove(dir.Path("SaveData/" + name));
    u.ResetUserData();
    EXPECT_EQ(u.gold, 120);
    EXPECT_EQ(u.attack, 12);
    EXPECT_EQ(u.curHp, 80);
    EXPECT_EQ(u.prestige, 0);
    EXPECT_EQ(u.autoFood, 0);
    EXPECT_EQ(u.missRate, 0);
    EXPECT_TRUE(u.props.empty());
    EXPECT_TRUE(u.buildings.empty());
    EXPECT_TRUE(u.buffs.empty());
    EXPECT_EQ(u.curMapId, "map1");
    ASSERT_EQ(u.exploreMapIDs.size(), 1u);
    EXPECT_EQ(u.exploreMapIDs.find("map1")->second, std::vector<std::string>{"2"});
    EXPECT_FALSE(u.isChanged);
    // A later save cannot bring the deleted progress back.
    u.SaveData();
    // The reset left the flag down, so this save writes neither a save nor a backup.
    EXPECT_TRUE(SaveDirectory().empty());
    u.UpdateProperty(Type::GOLD, Op::INCREASE, 1);
    u.SaveData();
    u.InitUserData();
    // 120 + 1: the file written after the reset holds the new run alone, with none of the 1000
    // gold from before.
    EXPECT_EQ(u.gold, 121);
    EXPECT_TRUE(u.props.empty());
    EXPECT_EQ(u.GetBuildingLevel("farm"), 1);
}

}  // namespace
