// The eight element kinds on a real child map (templates, tables and map file through the
// resource loader, the real player model and scheduler), without a map screen around them:
// touches go to ButtonClick as the element's button would send them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "../map/MapTestSupport.h"
#include "data/StaticDataInterface.h"
#include "data/StaticDataManager.h"
#include "platform/Random.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiAssets.h"
#include "play/ChildMapController.h"
#include "play/ElementControllerBase.h"
#include "play/element/ElementControllerMonster.h"
#include "play/element/ElementKinds.h"
#include "play/element/MonsterCombat.h"
#include "player/UserModel.h"
#include "shell/SchedulerManager.h"

namespace {

using maptest::MakeElement;
using Type = PlayerPropertyType;

// The compiled-in source directory anchors the path, so the tests find the assets from any working
// directory.
const std::string kAssets = std::string(TAPMARCH_SOURCE_DIR) + "/assets";

// Copies the stream buffer whole and in binary mode, so line ends in tables and prefabs arrive
// unchanged. A file that can't be opened yields an empty string.
std::string ReadAsset(const std::string& resourcePath) {
    std::ifstream in(kAssets + "/" + resourcePath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Wraps a plain number in the form that map level, prices and counts take, with the type set so
// that constantNumber is the field that applies.
OperatorNumber Constant(int32_t value) {
    OperatorNumber number;
    number.operatorNumberType = OperatorNumberType::CONSANT;
    number.constantNumber = value;
    return number;
}

// Builds element data of kind T. The cast back to T relies on MakeElement having been asked for
// the same T. The id doubles as the name, which is why log checks can look for "ghost" or "cliff".
// The rect defaults to 3 by 3.
template <typename T>
std::shared_ptr<T> Make(const std::string& id, ElementType type, int x, int y, int w = 3, int h = 3) {
    auto element = std::static_pointer_cast<T>(MakeElement<T>(id, type));
    element->name = id;
    element->rect = {x, y, w, h};
    return element;
}

// Fixture that gives each test its own content tree, the shipped tables and a seeded random
// source. A test describes elements, calls Build, then drives them with Touch and Run and reads
// them back with State. Map manager, player model and scheduler are singletons that outlive a
// test, so SetUp and TearDown must bring them up and down around it.
class ElementKinds : public ::testing::Test {
protected:
    void SetUp() override {
        const char* kinds[] = {"Monster", "Collection", "Produce", "Product", "NPC", "Move", "Advertising", "Empty"};
        for (const char* kind : kinds) {
            std::string path = std::string("Assets/UI/Prefab/ElementController") + kind + ".prefab";
            // Source and target share one relative path, so the loader finds the copy under the
            // name it has in the assets.
            content.WriteFile(path, ReadAsset(path));
        }
        // The shipped tables are copied, not stubs, so the ids used below (r_bandit, r_wood, axe)
        // stand for real rows, and the expected amounts depend on the content of those rows.
        for (const char* table : {"texts", "Config", "ImageRes", "Prop", "SoundRes", "Reward", "Shop", "Upgrade", "Buff", "Level", "Worker", "MapLook"}) {
            std::string path = std::string(Config::STATIC_DATA_ROOT) + table + ".csv";
            content.WriteFile(path, ReadAsset(path));
        }
        // Must follow the copying above, as Init reads the tables. A fatal failure in SetUp makes
        // gtest skip the test body.
        ASSERT_TRUE(StaticDataManager::GetInstance().Init());
        platform::ui::RegisterUiDecoders();
        RegisterElementKinds();
        SchedulerManager::GetInstance().Init();
        // A fixed seed makes blows and counter-blows repeat from run to run. The fight test still
        // reads the draw from the recorded blow and expects no particular value.
        platform::Random::GetInstance().Seed(20261224);
        IMapPlayerModel::SetInstance(&user);
        user.InitUserData();
    }
    void TearDown() override {
        // The scheduler stops first, while the child map and view that its timers may concern
        // still exist.
        SchedulerManager::GetInstance().DeInit();
        childMap.reset();
        view.reset();
        StaticDataInterface::Deinit();
    }

    // Writes the map (child map "1" with the elements, child map "2" to its right), loads it and
    // builds child map "1" as the player arrives on it.
    void Build(std::vector<std::shared_ptr<ElementDataBase>> elements, int32_t level = 0, bool allMonsterDead = false) {
        MapData map = maptest::MakeMap("kinds", std::move(elements));
        // The level scales monsters: each gains its growth value once per level on top of its base
        // value.
        map.level = Constant(level);
        ChildMapData& first = map.childs->front();
        first.position = {1, 1};
        first.isAllMonsterDead = allMonsterDead;
        ChildMapData second;
        second.id = "2";
        // Child map "2" is what a passage pointing right from "1" leads to. No map lies above "1",
        // which the passage test relies on for its warning.
        second.position = {2, 1};
        map.childs->push_back(second);
        content.WriteMap(map);
        // ASSERT leaves only this helper when loading fails, so Rebuild is then skipped.
        ASSERT_TRUE(manager.LoadMapData("kinds", "1"));
        Rebuild();
    }
    // A fresh view of child map "1" over the runtime state as it stands (a later visit).
    void Rebuild() {
        SchedulerManager::GetInstance().DeInit();
        SchedulerManager::GetInstance().Init();
        view = platform::ui::Node::Create("ChildMap");
        view->size = {720, 900};
        childMap = std::make_shared<ChildMapController>();
        view->AddBehaviour(childMap, "ChildMapController");
        // The controller gets the manager's loaded data, not the MapData written above. Taps,
        // deaths and switched-off states recorded there are therefore what a rebuilt view starts
        // from.
        childMap->InitChidMap(manager.GetMapStaticData(), manager.GetChildMapDatas().front(), nullptr);
        childMap->OnPlayerEnter();
    }

    // Throws on an unknown id, so a mistyped name ends as a reported test failure and not as a
    // null dereference. Fetch the element again after Rebuild, which replaces the child map it
    // comes from.
    ElementControllerBase& Element(const std::string& id) {
        ElementControllerBase* element = childMap->GetElement(id);
        if (!element) throw std::runtime_error("no element " + id);
        return *element;
    }
    // Fills a new object on every call, so the result is a snapshot. Values kept from before a
    // touch don't change with it.
    platform::Json State(const std::string& id) {
        platform::Json state;
        Element(id).FillAutomationState(state);
        return state;
    }
    void Touch(const std::string& id) { Element(id).ButtonClick(); }
    // Frames of dt: the scheduler's timers and each shown element's per-frame step.
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        // The small margin absorbs float error in the summed time. Run(0.5f) at 1/60 s should take
        // 30 frames; without the margin a sum landing just under 0.5 would add a 31st.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            SchedulerManager::GetInstance().Update(dt);
            for (const auto& entry : childMap->GetElements()) entry.second->Update(dt);
        }
    }
    int32_t Property(Type type) { return user.GetPropertyNumber(type); }
    // Matches a part of any captured line, whatever its level. To check that something was not
    // logged in one phase, start a new capture for that phase.
    static bool Logged(const testsupport::LogCapture& log, const std::string& text) {
        for (const auto& line : log.lines)
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    // Members are initialised in declaration order, and content takes env.dir, so env has to stay
    // above it.
    maptest::MapEnvironment env{"element-kinds"};
    maptest::ContentTree content{env.dir};
    MapDataManager& manager = MapDataManager::GetInstance();
    UserModel& user = UserModel::GetInstance();
    std::shared_ptr<platform::ui::Node> view;
    std::shared_ptr<ChildMapController> childMap;
};

TEST_F(ElementKinds, MonsterFallsBlowByBlowByTheFormulas) {
    auto wolf = Make<ElementDataMonster>("wolf", ElementType::MONSTER, 2, 2);
    wolf->hp = 20;
    wolf->hpGrowth = 5;
    wolf->attack = 8;
    wolf->attackGrowth = 1;
    wolf->finishedTapRewordId = "r_bandit";  // 15 gold and 5 prestige
    // At level 2 the wolf has 20 + 2 * 5 = 30 hit points and 8 + 2 * 1 = 10 attack. The map also
    // claims that all monsters are dead, so the next check shows that a living wolf overrides the
    // stored flag.
    Build({wolf}, 2, /*allMonsterDead=*/true);
    EXPECT_FALSE(childMap->ElementMonsterAllDead());
    platform::Json start = State("wolf");
    EXPECT_EQ(start["max_hp"], 30);
    EXPECT_EQ(start["attack"], 10);
    EXPECT_EQ(start["hp_text"], "30/30");

    int32_t gold = Property(Type::GOLD);
    int blows = 0;
    // The cap of 20 blows ends the loop if damage ever falls too low; the check for death after it
    // then fails instead of the test hanging.
    while (!Element("wolf").IsDead && blows < 20) {
        // Both hit point totals are read before the touch, because one touch applies the player's
        // blow and the wolf's answer together.
        float hpBefore = State("wolf")["hp_exact"];
        int32_t playerHp = Property(Type::CUR_HP);
        Touch("wolf");
        ++blows;
        platform::Json after = State("wolf");
        const platform::Json& blow = after["last_blow"];
        // Recomputes the damage from the draw the blow recorded, so the check follows the formula
        // whatever the random source gave.
        int32_t damage = MonsterCombat::PlayerDamage(user.curAttack, 0, blow["r"]);
        ASSERT_EQ(blow["damage"], damage) << blows;
        // A blow larger than what is left stops at 0: 3 hit points struck for 8 leave 0, not -5.
        ASSERT_FLOAT_EQ(after["hp_exact"], std::max(hpBefore - damage, 0.0f)) << blows;
        // The 10 is the wolf's attack at level 2. When no counter-blow was drawn, the player's hit
        // points must stay as they were.
        int32_t hit = blow["counter_drawn"] ? MonsterCombat::CounterDamage(10, user.curDefense, 0) : 0;
        ASSERT_EQ(Property(Type::CUR_HP), std::max(playerHp - hit, 0)) << blows;
        EXPECT_EQ(after["taps"], blows);
    }
    EXPECT_TRUE(Element("wolf").IsDead);
    // The finished reward comes with the last blow, and once: exactly 15 more gold than before the
    // fight.
    EXPECT_EQ(Property(Type::GOLD), gold + 15);
    // Switched off in the recorded state at once (a save before the bar's next tick keeps it
    // dead); the view still shows it until that tick.
    EXPECT_FALSE(State("wolf")["enabled"]);
    EXPECT_FALSE(MapDataManager::GetInstance().GetElementRuntimeData("wolf")->mActive());
    // The view that gets hidden is the first child of the element's node, not the node itself.
    EXPECT_TRUE(Element("wolf").GetNode()->Children().front()->ActiveSelf());
    // A single frame is enough for the bar's tick that hides the view.
    Run(1.0f / 60.0f);
    EXPECT_FALSE(Element("wolf").GetNode()->Children().front()->ActiveSelf());

    // On a later visit the monster stays switched off and counts as dead for the passages.
    Rebuild();
    EXPECT_FALSE(State("wolf")["enabled"]);
    EXPECT_TRUE(childMap->ElementMonsterAllDead());

    // A reset brings it back whole, fighting and regenerating again.
    Element("wolf").ResetElement();
    EXPECT_TRUE(State("wolf")["enabled"]);
    EXPECT_EQ(State("wolf")["hp"], 30);
    EXPECT_FALSE(childMap->ElementMonsterAllDead());
    Touch("wolf");
    float struck = State("wolf")["hp_exact"];
    EXPECT_LT(struck, 30);
    // Two seconds cover the quiet second and leave about one second of regeneration, roughly 1.5
    // points at 5 % of 30.
    Run(2.0f);
    EXPECT_GT(static_cast<float>(State("wolf")["hp_exact"]), struck);
}

TEST_F(ElementKinds, WeakenedPlayerDealsNothingAndIsToldOnceWhileItHolds) {
    auto wolf = Make<ElementDataMonster>("wolf", ElementType::MONSTER, 2, 2);
    wolf->hp = 50;
    // Far more than the player's hit points, so one counter-blow brings them straight to 0.
    wolf->attack = 500;
    Build({wolf});
    testsupport::LogCapture log;
    Touch("wolf");  // the counter-blow takes every hit point
    EXPECT_EQ(Property(Type::CUR_HP), 0);
    EXPECT_EQ(Property(Type::CUR_ATTACK), 0);
    EXPECT_EQ(Property(Type::CUR_DEFENSE), 0);
    EXPECT_TRUE(Logged(log, "血量降至0，进入虚弱状态"));
    // Taken after the first blow, which still landed; the second touch must leave exactly this
    // value.
    float hp = State("wolf")["hp_exact"];
    EXPECT_TRUE(State("wolf")["weakened"]);

    // A new capture, because the first one already holds the message that must not come again.
    testsupport::LogCapture again;
    Touch("wolf");
    EXPECT_FLOAT_EQ(State("wolf")["hp_exact"], hp);
    EXPECT_TRUE(State("wolf")["last_blow"]["weakened"]);
    EXPECT_EQ(State("wolf")["last_blow"]["r"], 0);  // no blow, no draw for it
    EXPECT_EQ(State("wolf")["taps"], 2);           // still a valid tap
    EXPECT_FALSE(Logged(again, "血量降至0，进入虚弱状态"));  // still weakened: not told again

    // Back on its feet and struck down again: told again.
    user.UpdateProperty(Type::CUR_HP, OperatorType::INCREASE, 10);
    // The 10 hit points ended the weakness, so the fall at the next touch is a new one and is told
    // again.
    testsupport::LogCapture fallen;
    Touch("wolf");
    EXPECT_EQ(Property(Type::CUR_HP), 0);
    EXPECT_TRUE(Logged(fallen, "血量降至0，进入虚弱状态"));
}

TEST_F(ElementKinds, MonsterRegeneratesAfterAQuietSecondUpToItsMaximum) {
    auto wolf = Make<ElementDataMonster>("wolf", ElementType::MONSTER, 2, 2);
    wolf->hp = 100;
    wolf->attack = 1;
    Build({wolf});
    Touch("wolf");
    float struck = State("wolf")["hp_exact"];
    ASSERT_LT(struck, 100);
    // Stays just inside the quiet second, so nothing may have come back yet.
    Run(0.9f);
    EXPECT_FLOAT_EQ(State("wolf")["hp_exact"], struck);
    Run(1.1f);  // 0.1 s of rest left, then about a second at 5 % of 100 per second
    float regained = State("wolf")["hp_exact"];
    EXPECT_NEAR(regained - struck, 5.0f, 0.5f);
    // 60 s at 5 points a second would give 300, far more than is missing, so this shows that
    // regeneration stops at the maximum.
    Run(60);
    EXPECT_EQ(State("wolf")["hp"], 100);
    EXPECT_EQ(State("wolf")["hp_text"], "100/100");
}

TEST_F(ElementKinds, TimesHpMonsterAndMendedHitPoints) {
    auto rat = Make<ElementDataMonster>("rat", ElementType::MONSTER, 2, 2);
    rat->hp = 3;
    rat->isTimesHp = true;
    auto ghost = Make<ElementDataMonster>("ghost", ElementType::MONSTER, 8, 2);
    ghost->hp = 10;
    ghost->hpGrowth = -10;
    // Opened before Build, because the ghost's hit points are mended and logged while the map is
    // built.
    testsupport::LogCapture log;
    Build({rat, ghost}, 1);
    // At level 1 the ghost comes to 10 - 10 = 0 hit points, which is raised to 1 so that it can
    // still be fought.
    EXPECT_EQ(State("ghost")["max_hp"], 1);
    EXPECT_TRUE(Logged(log, "ghost"));
    // An attack of 1000 would finish an ordinary monster of 3 hit points at once. With isTimesHp
    // each blow takes exactly one: 3, 2, 1, 0.
    user.curAttack = 1000;
    for (int blow = 1; blow <= 3; ++blow) {
        Touch("rat");
        EXPECT_EQ(State("rat")["hp"], 3 - blow);
    }
    EXPECT_TRUE(Element("rat").IsDead);
}

TEST_F(ElementKinds, GatheringPaysAtTheTouchAndRefusesWithATip) {
    auto tree = Make<ElementDataCollection>("tree", ElementType::COLLECTION, 2, 2);
    tree->tapTimes = 3;
    tree->WorkResId = "2";  // two workmen a touch
    tree->propId = "axe";
    tree->propCount = 1;
    tree->everyTapRewordId = "r_wood";  // 5 wood a tap
    Build({tree});
    user.curWorkman = 10;
    int32_t wood = Property(Type::WOOD);
    {
        testsupport::LogCapture log;
        // There are workmen enough but no axe. The refusal must come before anything is paid, so
        // workmen and taps stay unchanged.
        Touch("tree");
        EXPECT_TRUE(Logged(log, "道具不足"));
        EXPECT_EQ(Property(Type::CUR_WORKMAN), 10);
        EXPECT_EQ(State("tree")["taps"], 0);
    }
    // Three axes for three taps at one each. Workmen go 10, 8, 6, 4, and the bar share 2/3, 1/3,
    // 0.
    user.UpdateProp("axe", OperatorType::INCREASE, 3);
    for (int tap = 1; tap <= 3; ++tap) {
        Touch("tree");
        EXPECT_EQ(Property(Type::CUR_WORKMAN), 10 - 2 * tap);
        EXPECT_EQ(user.GetPorpCount("axe"), 3 - tap);
        EXPECT_EQ(Property(Type::WOOD), wood + 5 * tap);
        EXPECT_NEAR(static_cast<float>(State("tree")["bar_share"]), (3.0f - tap) / 3.0f, 1e-4f);
    }
    EXPECT_TRUE(Element("tree").IsDead);
    // Recorded as used up at once; the view vanishes when its trailing bar has caught up.
    EXPECT_FALSE(State("tree")["enabled"]);
    EXPECT_TRUE(Element("tree").GetNode()->Children().front()->ActiveSelf());
    Run(0.3f, 0.02f);
    EXPECT_FALSE(Element("tree").GetNode()->Children().front()->ActiveSelf());

    Rebuild();
    // One workman is fewer than the two a touch costs, so a tree that still checked its costs
    // would log the shortage. Silence shows that being switched off is tested first.
    user.curWorkman = 1;
    testsupport::LogCapture log;
    Touch("tree");  // switched off: refused silently
    EXPECT_FALSE(Logged(log, "工人不足"));
}

TEST_F(ElementKinds, PropCostIsCoveredExactlyOrRefusedWithoutTakingWorkmen) {
    auto ore = Make<ElementDataCollection>("ore", ElementType::COLLECTION, 2, 2);
    ore->tapTimes = 5;
    ore->propId = "pickaxe";
    ore->propCount = 2;
    Build({ore});
    user.curWorkman = 10;
    user.UpdateProp("pickaxe", OperatorType::INCREASE, 1);
    // One pickaxe against a cost of two: neither the pickaxe nor a workman may be taken.
    Touch("ore");
    EXPECT_EQ(State("ore")["taps"], 0);
    EXPECT_EQ(user.GetPorpCount("pickaxe"), 1);
    EXPECT_EQ(Property(Type::CUR_WORKMAN), 10);
    // Now the stock equals the cost, which is enough: pickaxes go from 2 to 0, and the default
    // worker row takes one workman, 10 to 9.
    user.UpdateProp("pickaxe", OperatorType::INCREASE, 1);
    Touch("ore");
    EXPECT_EQ(State("ore")["taps"], 1);
    EXPECT_EQ(user.GetPorpCount("pickaxe"), 0);
    EXPECT_EQ(Property(Type::CUR_WORKMAN), 9);
}

TEST_F(ElementKinds, HoldTimeTakesTheCostAtOnceAndTheTapLater) {
    auto wheat = Make<ElementDataCollection>("wheat", ElementType::COLLECTION, 2, 2);
    wheat->tapTimes = 1;
    wheat->tapRequireTime = 0.5f;  // default worker row: one workman
    auto rock = Make<ElementDataCollection>("rock", ElementType::COLLECTION, 8, 2);
    rock->tapTimes = 2;
    rock->WorkResId = "4";  // five workmen
    Build({wheat, rock});
    // Four workmen are one short of the rock's five but cover the wheat's one.
    user.curWorkman = 4;
    {
        testsupport::LogCapture log;
        Touch("rock");
        EXPECT_TRUE(Logged(log, "工人不足"));
        EXPECT_EQ(Property(Type::CUR_WORKMAN), 4);
    }
    Touch("wheat");
    Touch("wheat");  // refused silently while the hold time runs
    // Two touches but one payment, 4 to 3: the cost is taken when the hold begins, and the touch
    // during the hold takes nothing.
    EXPECT_EQ(Property(Type::CUR_WORKMAN), 3);
    EXPECT_TRUE(State("wheat")["holding"]);
    EXPECT_EQ(State("wheat")["taps"], 0);
    Run(0.5f);
    EXPECT_EQ(State("wheat")["taps"], 1);
    EXPECT_FALSE(State("wheat")["enabled"]);  // a one-tap spot is switched off at once
}

TEST_F(ElementKinds, GatheringContentMends) {
    auto zero = Make<ElementDataCollection>("zero", ElementType::COLLECTION, 2, 2);
    zero->tapTimes = 0;
    // Names no row of the worker table, so the cost falls back to no workmen.
    zero->WorkResId = "99";
    testsupport::LogCapture log;
    Build({zero});
    EXPECT_EQ(State("zero")["tap_times"], 1);
    EXPECT_EQ(State("zero")["workmen_per_touch"], 0);
    // One warning for the tap count raised from 0 to 1 and one for the unknown worker id. Any
    // further warning during Build breaks this count.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u);
    // With a mended cost of 0, a player without workmen can still gather, and the single tap uses
    // the spot up.
    user.curWorkman = 0;
    Touch("zero");
    EXPECT_FALSE(State("zero")["enabled"]);

    // Used up but saved before its bar had caught up: switched off on the next visit instead of
    // dying, and rewarding, again.
    auto tree = Make<ElementDataCollection>("tree", ElementType::COLLECTION, 2, 2);
    tree->tapTimes = 2;
    tree->finishedTapRewordId = "r_bandit";
    Build({tree});
    user.curWorkman = 10;
    Touch("tree");
    Touch("tree");
    ASSERT_TRUE(Element("tree").IsDead);
    // Read after the second tap has paid the finished reward, so a second payment on the next
    // visit would show. No frame runs in between, which leaves the bar behind.
    int32_t gold = Property(Type::GOLD);
    Rebuild();
    EXPECT_FALSE(State("tree")["enabled"]);
    Touch("tree");
    EXPECT_EQ(Property(Type::GOLD), gold);
}

TEST_F(ElementKinds, ProducerGoesIdleProducingProducedAndBack) {
    auto farm = Make<ElementDataProduce>("farm", ElementType::PRODUCE, 2, 2);
    farm->iconResId = "img_farm";
    farm->producingIconResId = "wheat";
    farm->producedIconResId = "wheat";
    Build({farm});
    EXPECT_EQ(State("farm")["production"], "idle");
    Touch("farm");
    EXPECT_EQ(State("farm")["taps"], 1);  // an ordinary valid tap (its events would start production)

    // Sets the timer directly, in place of the events that would start production.
    Element("farm").SetCoolDown(65);
    EXPECT_EQ(State("farm")["production"], "producing");
    EXPECT_EQ(State("farm")["time_text"], "01分05秒");
    // Steps of 0.25 s are exact in binary, so eight frames take precisely 2 s off: 65 to 63.
    Run(2.0f, 0.25f);
    EXPECT_EQ(State("farm")["time_text"], "01分03秒");
    Touch("farm");  // refused while producing
    EXPECT_EQ(State("farm")["taps"], 1);
    // Together with the 2 s above this makes 65.5 s, half a second past the end of the timer.
    Run(63.5f, 0.25f);
    EXPECT_EQ(State("farm")["production"], "produced");
    EXPECT_EQ(State("farm")["time_text"], "点击收取");

    Touch("farm");  // collects: not a valid tap
    EXPECT_EQ(State("farm")["production"], "idle");
    EXPECT_EQ(State("farm")["taps"], 1);
    EXPECT_EQ(State("farm")["time_text"], "");
}

TEST_F(ElementKinds, StallSellsItsStockForItsPrice) {
    auto silk = Make<ElementDataProduct>("silk", ElementType::PRODUCT, 2, 2);
    silk->productCount = 2;
    silk->propId = "silk";
    silk->getCount = Constant(1);
    silk->spendPlayerPropertyType = Type::GOLD;
    silk->spendNumber = Constant(60);
    Build({silk});
    // 100 gold buys one piece at 60 and leaves 40, too little for the second. The 20 added later
    // make exactly 60, and a price that is just met is accepted.
    user.UpdateProperty(Type::GOLD, OperatorType::EQUAL, 100);
    // The text shows the price, then sold out of stock: 0 of 2 so far.
    EXPECT_EQ(State("silk")["spend_text"], " - 60 (0/2) ");
    EXPECT_EQ(State("silk")["stock"], 2);

    Touch("silk");
    EXPECT_EQ(Property(Type::GOLD), 40);
    EXPECT_EQ(user.GetPorpCount("silk"), 1);
    EXPECT_EQ(State("silk")["spend_text"], " - 60 (1/2) ");
    {
        testsupport::LogCapture log;
        Touch("silk");
        EXPECT_TRUE(Logged(log, "无法购买：金币不足，需要60，现有40"));  // says what is short
        EXPECT_EQ(Property(Type::GOLD), 40);
        EXPECT_EQ(State("silk")["sold"], 1);
    }
    user.UpdateProperty(Type::GOLD, OperatorType::INCREASE, 20);
    Touch("silk");
    EXPECT_EQ(Property(Type::GOLD), 0);
    EXPECT_EQ(State("silk")["stock"], 0);
    EXPECT_FALSE(State("silk")["enabled"]);  // sold out
}

// A stall with a price and nothing for sale is sold out from the start: its finished reward is
// paid at its first build only, also across saves.
TEST_F(ElementKinds, AStallWithNothingForSalePaysItsFinishedRewardOnce) {
    auto empty = Make<ElementDataProduct>("empty_stall", ElementType::PRODUCT, 2, 2);
    empty->productCount = 0;
    empty->spendPlayerPropertyType = Type::GOLD;
    empty->spendNumber = Constant(10);
    empty->finishedTapRewordId = "r_bandit";  // 15 gold and 5 prestige
    // Set before Build, because the finished reward is paid while the stall is built.
    user.UpdateProperty(Type::GOLD, OperatorType::EQUAL, 100);
    Build({empty});
    const int32_t paid = Property(Type::GOLD);
    EXPECT_GT(paid, 100);
    EXPECT_FALSE(State("empty_stall")["enabled"]);
    for (int build = 0; build < 3; ++build) {
        // Saving and loading between builds makes the paid state pass through the save. Rebuild
        // alone would only show that it holds in memory.
        manager.SaveMapData();
        ASSERT_TRUE(manager.LoadMapData(manager.GetMapId(), manager.GetChildMapId()));
        Rebuild();
        EXPECT_EQ(Property(Type::GOLD), paid) << build;
        EXPECT_FALSE(State("empty_stall")["enabled"]);
    }
}

TEST_F(ElementKinds, StallsPaidFromAMapParameterOrFree) {
    auto grain = Make<ElementDataProduct>("grain", ElementType::PRODUCT, 2, 2);
    grain->productCount = 3;
    grain->getPlayerPropertyType = Type::FOOD;
    grain->getCount = Constant(20);
    grain->spendNumber = Constant(5);
    OperatorNumber coupons;
    coupons.operatorNumberType = OperatorNumberType::PARAMETER;
    coupons.parameterKey = 3;
    // With this set, the price of 5 is drawn from map parameter 3 instead of from a property of
    // the player.
    grain->pamarNumber = coupons;
    auto free = Make<ElementDataProduct>("free", ElementType::PRODUCT, 8, 2);
    free->getPlayerPropertyType = Type::WOOD;
    free->getCount = Constant(1);
    auto missing = Make<ElementDataProduct>("missing", ElementType::PRODUCT, 14, 2);
    missing->propId = "no_such_prop";
    missing->getCount = Constant(1);
    testsupport::LogCapture log;
    Build({grain, free, missing});
    EXPECT_TRUE(Logged(log, "no_such_prop"));
    // An unknown prop is logged and leaves the text for the goods empty; the stall itself is still
    // built.
    EXPECT_EQ(State("missing")["get_text"], "");
    EXPECT_EQ(State("free")["get_text"], " + 1");

    int32_t food = Property(Type::FOOD);
    Touch("grain");  // parameter 3 is 0: the price is not covered
    EXPECT_EQ(Property(Type::FOOD), food);
    manager.OperationParameter(3, OperatorType::EQUAL, Constant(12), false);
    Touch("grain");
    EXPECT_EQ(Property(Type::FOOD), food + 20);
    // The sale takes its price from the parameter: 12 - 5 = 7.
    EXPECT_FLOAT_EQ(manager.GetGlobalParemeterValue(3, false), 7);

    for (int i = 0; i < 3; ++i) Touch("free");
    EXPECT_TRUE(State("free")["enabled"]);  // 0 for sale and no price: never sold out
    EXPECT_EQ(State("free")["sold"], 3);
}

TEST_F(ElementKinds, EmptySpotIsUsedUpAfterItsTaps) {
    auto well = Make<ElmentDataEmpty>("well", ElementType::EMPTY, 2, 2, 2, 2);
    well->tapTimes = 3;
    well->everyTapRewordId = "r_well";  // 2 food a tap
    auto stone = Make<ElmentDataEmpty>("stone", ElementType::EMPTY, 8, 2, 2, 2);
    Build({well, stone});
    int32_t food = Property(Type::FOOD);
    for (int tap = 1; tap <= 3; ++tap) {
        // Checked before each touch, so the well must last through its third tap and not close
        // early.
        EXPECT_TRUE(State("well")["enabled"]) << tap;
        Touch("well");
    }
    EXPECT_FALSE(State("well")["enabled"]);
    // A fourth touch on the used-up well pays nothing: food rises by 3 * 2 = 6 in all.
    Touch("well");
    EXPECT_EQ(Property(Type::FOOD), food + 6);
    // The stone sets no tap count, and five touches don't use it up.
    for (int tap = 0; tap < 5; ++tap) Touch("stone");
    EXPECT_TRUE(State("stone")["enabled"]);
}

TEST_F(ElementKinds, CharacterTakesTurnsAndPassageRefusesWhileHidden) {
    auto elder = Make<ElementDataNPC>("elder", ElementType::NPC, 2, 2);
    elder->textId1 = "first";
    elder->textId2 = "second";
    auto gate = Make<ElmentDataMove>("gate", ElementType::MOVE, 18, 12);
    gate->moveMask = MoveMask::RIGHT;
    gate->textId1 = "closed";
    Condition open;
    // The gate shows only while switch 9 is on. It is off at the start, so the gate begins hidden.
    open.switch1 = SwitchCondition{9, true};
    gate->showCondition = open;
    auto cliff = Make<ElmentDataMove>("cliff", ElementType::MOVE, 9, 0);
    cliff->moveMask = MoveMask::TOP;
    Build({elder, gate, cliff});

    // Two texts take turns, so the third touch comes back to the first.
    const char* said[] = {"first", "second", "first"};
    for (const char* text : said) {
        Touch("elder");
        EXPECT_EQ(State("elder")["last_text"], text);
    }

    EXPECT_TRUE(State("gate")["view_active"]);  // a hidden passage is dimmed, not hidden
    EXPECT_TRUE(State("gate")["refuses"]);
    Touch("gate");
    // A refused touch shows the closing text but doesn't count as a tap.
    EXPECT_EQ(State("gate")["taps"], 0);
    EXPECT_EQ(State("gate")["next_text"], "closed");
    manager.OperationSwitch(9, true, false);
    // Makes the gate evaluate its show condition again after the switch has changed, before the
    // next check reads it.
    Element("gate").UpdateActiveState();
    EXPECT_FALSE(State("gate")["refuses"]);
    testsupport::LogCapture log;
    Touch("gate");
    EXPECT_EQ(State("gate")["taps"], 1);
    // Child map "2" lies to the right, so the gate finds its target and no warning is logged.
    EXPECT_FALSE(Logged(log, "未找到子地图"));
    Touch("cliff");  // nothing above: counted, then the warning
    EXPECT_EQ(State("cliff")["taps"], 1);
    EXPECT_TRUE(Logged(log, "未找到子地图:TOP（通道 cliff）")) << "the way the passage points, and the passage";
}

}  // namespace
