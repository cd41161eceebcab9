// The element core on a real child map: which triggers it raises and in what order (each
// trigger's event writes its value into parameter 1, two digits a trigger), hold times,
// cool-downs across absences, rewards, death and reset, and the runtime record.
#include <gtest/gtest.h>

#include "../events/EventTestSupport.h"
#include "PlayTestSupport.h"
#include "play/ElementCoolDown.h"

namespace {

using namespace playtest;
using platform::LogLevel;
using T = EventTriggerType;

// The core with its death step reachable, as the kinds reach it.
struct Mortal : ElementControllerBase {
    using ElementControllerBase::OnDead;
};

class ElementTest : public ::testing::Test {
protected:
    // A child map holding one element that raises every trigger.
    ElementControllerBase& Build(std::shared_ptr<ElementDataBase> element) {
        for (int trigger = 1; trigger <= 12; ++trigger)
            element->eventDataList->push_back(TriggerEvent(static_cast<T>(trigger)));
        child = &env.BuildChildMap(Map("m", {Child("1", {0, 0}, {element})}));
        return *child->GetElement(*element->id);
    }
    float Order() { return env.Parameter(1); }
    void ClearOrder() { MapDataManager::GetInstance().GetMapRuntimeData()->variableData.parameters.clear(); }

    PlayEnvironment env{"element"};
    ChildMapController* child = nullptr;
};

std::shared_ptr<ElementDataBase> Spot(const std::string& id = "spot") {
    auto element = Element("" + id, ElementType::EMPTY, {4, 4, 2, 2});
    element->eventDataList.emplace();
    return element;
}

TEST_F(ElementTest, ArrivalRaisesFirstEnterOnceThenEnter) {
    ElementControllerBase& element = Build(Spot());
    EXPECT_FALSE(element.IsHolding());
    EXPECT_EQ(MapDataManager::GetInstance().GetElementRuntimeData("spot"), nullptr) << "a fresh record waits for a change";
    child->OnPlayerEnter();
    EXPECT_EQ(Order(), 201);  // PLAYER_FIRST_ENTER, then PLAYER_ENTER
    EXPECT_NE(MapDataManager::GetInstance().GetElementRuntimeData("spot"), nullptr);
    child->OnPlayerLeave();
    child->OnPlayerEnter();
    EXPECT_EQ(Order(), 2010301);  // PLAYER_LEAVE, PLAYER_ENTER
}

TEST_F(ElementTest, FirstValidTapOrderAndTheEveryTapReward) {
    auto data = Spot();
    data->everyTapRewordId = "gold_food";
    ElementControllerBase& element = Build(data);
    int gold = UserModel::GetInstance().gold;
    env.Tap(*element.GetNode());
    EXPECT_EQ(Order(), 504);  // FIRST_CLICKED, CLICKED; no cool-down was ever set
    EXPECT_EQ(UserModel::GetInstance().gold, gold + 100);
    EXPECT_EQ(element.GetRuntimeData()->mCurTapTimes(), 1);
    ClearOrder();
    env.Tap(*element.GetNode());
    EXPECT_EQ(Order(), 4);
    EXPECT_EQ(UserModel::GetInstance().gold, gold + 200);
}

TEST_F(ElementTest, ShowStateChangesRaiseTheirTriggersButBuildingRaisesNone) {
    auto data = Spot();
    data->showCondition.emplace().switch1 = SwitchCondition{3, false};
    ElementControllerBase& element = Build(data);
    EXPECT_TRUE(element.IsActive);
    EXPECT_EQ(Order(), 0);
    MapDataManager::GetInstance().OperationSwitch(3, true, false);
    EXPECT_TRUE(element.UpdateActiveState());
    EXPECT_FALSE(element.GetNode()->ActiveSelf());
    MapDataManager::GetInstance().OperationSwitch(3, false, false);
    EXPECT_TRUE(element.UpdateActiveState());
    EXPECT_FALSE(element.UpdateActiveState()) << "no change, no trigger";
    EXPECT_EQ(Order(), 80706);  // UN_ACTIVE, FIRST_ACTIVE, ACTIVE
    ClearOrder();
    MapDataManager::GetInstance().OperationSwitch(3, true, false);
    element.UpdateActiveState();
    MapDataManager::GetInstance().OperationSwitch(3, false, false);
    element.UpdateActiveState();
    EXPECT_EQ(Order(), 806);  // FIRST_ACTIVE only the first time
}

TEST_F(ElementTest, AHoldTimeTurnsThreeTouchesIntoOneValidTapAfterIt) {
    auto data = Spot();
    data->tapRequireTime = 2.0f;
    ElementControllerBase& element = Build(data);
    env.Tap(*element.GetNode());
    env.Frames(30);
    env.Tap(*element.GetNode());
    env.Frames(30);
    env.Tap(*element.GetNode());
    EXPECT_TRUE(element.IsHolding());
    EXPECT_EQ(element.GetRuntimeData()->mCurTapTimes(), 0);
    env.Frames(59);
    EXPECT_EQ(element.GetRuntimeData()->mCurTapTimes(), 0);
    env.Frames(2);
    EXPECT_EQ(element.GetRuntimeData()->mCurTapTimes(), 1);
    EXPECT_FALSE(element.IsHolding());
    env.Frames(180);
    EXPECT_EQ(element.GetRuntimeData()->mCurTapTimes(), 1) << "the refused touches left nothing pending";
}

TEST_F(ElementTest, ACoolDownRunsOnWhileThePlayerIsAway) {
    ElementControllerBase& element = Build(Spot());
    child->OnPlayerEnter();
    element.SetCoolDown(30);
    ClearOrder();
    env.Tap(*element.GetNode());
    EXPECT_EQ(Order(), 11) << "COOL_DOWN_CLICKED, and no valid tap";
    child->OnPlayerLeave();
    child->GetNode()->Hide();
    env.Frames(1200, 1.0f / 60);  // 20 s away: the per-frame step does not run for a hidden child map
    child->GetNode()->Show();
    child->OnPlayerEnter();
    EXPECT_NEAR(element.GetRuntimeData()->mCoolDown(), 10.0f, 0.05f);
    // On the map the per-frame step counts it down; the first valid tap after it raises 12 last.
    env.Frames(610);
    EXPECT_EQ(element.GetRuntimeData()->mCoolDown(), 0.0f);
    ClearOrder();
    env.Tap(*element.GetNode());
    EXPECT_EQ(Order(), 50412);  // FIRST_CLICKED, CLICKED, COOL_DOWN_END_CLICKED

    element.SetCoolDown(30);
    child->OnPlayerLeave();
    platform::DeviceClock::GetInstance().Advance(40);
    child->OnPlayerEnter();
    EXPECT_EQ(element.GetRuntimeData()->mCoolDown(), 0.0f) << "over during the absence: it ends on arrival";
}

// An element in its cool-down looks it: dimmed, with the time left, until the cool-down ends.
TEST_F(ElementTest, ACoolDownDimsTheElementAndShowsTheTimeLeft) {
    ElementControllerBase& element = Build(Spot());
    child->OnPlayerEnter();
    auto look = [&] {
        platform::Json state;
        element.FillAutomationState(state);
        return state["cool_down_look"];
    };
    EXPECT_EQ(look()["shown"], false);
    element.SetCoolDown(60);
    EXPECT_EQ(look(), (platform::Json{{"shown", true}, {"text", "01:00"}}));
    platform::ui::Node* veil = element.GetNode()->Children().back().get();
    EXPECT_EQ(veil->Name(), "CoolDown");  // drawn over the element's own widgets
    ASSERT_NE(veil->GetImage(), nullptr);
    env.Frames(90);
    EXPECT_EQ(look()["text"], "00:59");
    env.Frames(58 * 60 + 30);
    EXPECT_EQ(look()["text"], "00:01");
    env.Frames(60);
    EXPECT_EQ(look(), (platform::Json{{"shown", false}, {"text", ""}}));
    EXPECT_EQ(ElementCoolDown::ClockText(3725), "1:02:05");
}

// A CLICKED event that starts the next cool-down at every tap: the tap after each cool-down
// still raises COOL_DOWN_END_CLICKED, after CLICKED, and never while one runs.
TEST_F(ElementTest, TheEndOfACoolDownStartedByTheTapsOwnEventIsToldAtTheNextTap) {
    // The map's part of the cool-down item, without a whole map screen.
    struct CoolDownHost : eventtest::FakeMapHost {
        ChildMapController* child = nullptr;
        void SetCoolDown(const EventElementRef& element, int64_t cdSeconds) override {
            child->GetElement(element.elementId)->SetCoolDown(cdSeconds);
        }
    } host;
    auto data = Spot();
    auto coolDown = std::make_shared<EventItemSetCoolDown>();
    coolDown->type = EventType::SET_COOL_DOWN;
    coolDown->cd = 5;
    EventData clicked = TriggerEvent(T::CLICKED);
    clicked.events->push_back(coolDown);
    data->eventDataList->push_back(clicked);
    ElementControllerBase& element = Build(data);
    host.child = child;
    EventExecManager::GetInstance().SetMapHost(&host);
    env.Tap(*element.GetNode());
    // Two CLICKED events (the second starts the cool-down); no cool-down had ended.
    EXPECT_EQ(Order(), 50404);
    EXPECT_GT(element.GetRuntimeData()->mCoolDown(), 0.0f);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        env.Frames(6 * 60, 1.0f / 60);
        ASSERT_EQ(element.GetRuntimeData()->mCoolDown(), 0.0f);
        ClearOrder();
        env.Tap(*element.GetNode());
        EXPECT_EQ(Order(), 40412);  // both CLICKED (the next cool-down starts), COOL_DOWN_END_CLICKED
        ClearOrder();
        env.Tap(*element.GetNode());
        EXPECT_EQ(Order(), 11);  // cooling down again
    }
    EventExecManager::GetInstance().SetMapHost(nullptr);
}

// The world clock set back a year: what is left of a cool-down never grows beyond what it was.
TEST_F(ElementTest, AClockSetBackNeverLengthensACoolDown) {
    ElementControllerBase& element = Build(Spot());
    child->OnPlayerEnter();
    element.SetCoolDown(120);
    child->OnPlayerLeave();
    platform::DeviceClock::GetInstance().Advance(-365.0 * 24 * 3600);
    child->OnPlayerEnter();
    EXPECT_LE(element.GetRuntimeData()->mCoolDown(), 120.0f);
    EXPECT_GT(element.GetRuntimeData()->mCoolDown(), 119.0f);
    env.Frames(121 * 10, 0.1f);
    EXPECT_EQ(element.GetRuntimeData()->mCoolDown(), 0.0f) << "it ends on the clock as it now stands";
    child->OnPlayerLeave();
    child->OnPlayerEnter();
    EXPECT_EQ(element.GetRuntimeData()->mCoolDown(), 0.0f);
}

TEST_F(ElementTest, RewardsGrantEveryEntryAndReadMissingNumbersAsZero) {
    testsupport::LogCapture log;
    ElementControllerBase& element = Build(Spot());
    UserModel& user = UserModel::GetInstance();
    int gold = user.gold, food = user.food;
    element.SendReward(StaticDataInterface::RewardInfo().GetData("gold_food"));
    EXPECT_EQ(user.gold, gold + 100);
    EXPECT_EQ(user.food, food + 5);
    element.SendReward(StaticDataInterface::RewardInfo().GetData("short"));
    EXPECT_EQ(user.gold, gold + 107);
    EXPECT_EQ(user.food, food + 5) << "the number missing for food reads 0";
    element.SendReward(StaticDataInterface::RewardInfo().GetData("two_props"));
    EXPECT_EQ(user.GetPorpCount("axe"), 1);
    EXPECT_EQ(user.GetPorpCount("ghost"), 2) << "a prop missing from the table is still granted";
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"道具找不到：ghost"});
    element.SendReward(nullptr);
}

TEST_F(ElementTest, DeathSwitchesOffAndResetBringsBackAFreshElement) {
    auto data = Spot("mortal");
    data->finishedTapRewordId = "gold_food";
    data->eventDataList->push_back(TriggerEvent(T::DEAD));
    child = &env.BuildChildMap(Map("m", {Child("1", {0, 0}, {data})}));
    auto view = platform::ui::Node::Create("Mortal");
    view->AddChild(platform::ui::Node::Create("Bg"));
    child->GetNode()->AddChild(view);
    auto mortal = std::make_shared<Mortal>();
    view->AddBehaviour(mortal, "Mortal");
    mortal->Attach(nullptr, child);
    mortal->InitElement(data);
    int gold = UserModel::GetInstance().gold;

    mortal->OnDead(false);
    EXPECT_EQ(Order(), 9);
    EXPECT_TRUE(mortal->IsDead);
    EXPECT_FALSE(mortal->IsElementActive());
    EXPECT_FALSE(view->FindChild("Bg")->ActiveSelf()) << "the contents hide, the view stays";
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(UserModel::GetInstance().gold, gold + 100);
    // Switched off: no trigger, no tap, no second death.
    mortal->OnDead(false);
    mortal->ButtonClick();
    mortal->OnPlayerEnterChildMap();
    EXPECT_EQ(Order(), 9);
    EXPECT_EQ(mortal->GetRuntimeData()->mCurTapTimes(), 0);

    MapDataManager::GetInstance().AddElementRuntimeData("mortal", std::make_shared<ElementRuntimeDataBase>(*mortal->GetRuntimeData()));
    mortal->ResetElement();
    EXPECT_TRUE(mortal->IsElementActive());
    EXPECT_FALSE(mortal->IsDead);
    EXPECT_TRUE(view->FindChild("Bg")->ActiveSelf());
    EXPECT_EQ(MapDataManager::GetInstance().GetElementRuntimeData("mortal"), nullptr);
}

TEST_F(ElementTest, ASavedSwitchedOffRecordComesBackSwitchedOff) {
    auto record = std::make_shared<ElementRuntimeDataBase>(ElementType::EMPTY);
    record->mActive(false);
    record->mCurTapTimes(3);
    auto data = Spot();
    child = &env.BuildChildMap(Map("m", {Child("1", {0, 0}, {data})}));
    MapDataManager::GetInstance().AddElementRuntimeData("spot", record);
    ElementControllerBase& element = *child->GetElement("spot");
    element.InitElement(data);
    EXPECT_EQ(element.GetRuntimeData(), record.get());
    EXPECT_FALSE(element.IsElementActive());
    EXPECT_FALSE(element.OnTap());
}

}  // namespace
