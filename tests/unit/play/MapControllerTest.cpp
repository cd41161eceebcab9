// The map controller on a battle panel of its own: loading and its fallbacks, travel by slide
// and curtain, the save throttle, recovery, buffs and the feedback effects.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "PlayTestSupport.h"
#include "platform/FileSystem.h"
#include "play/MapFeedback.h"
#include "play/Rotate.h"
#include "play/WidgetControllerLoading.h"
#include "services/AudioManager.h"
#include "services/DataAnalyticsManager.h"
#include "shell/Constant.h"
#include "shell/GameConfig.h"
#include "shell/WorldTimeManager.h"

namespace {

using namespace playtest;
using platform::LogLevel;
using T = EventTriggerType;

// Drives the map controller through simulated frames: a test writes map files, starts the
// controller, asks it for something, steps the environment and reads the outcome from the
// managers, the user model or the automation state. Those managers are reached as singletons, so
// what a test puts into the user model before the start is what the start works on. Parameter 1 of
// the loaded map doubles as a log of which triggers ran and in what order. Frame counts are chosen
// to land inside or after an animation, so a changed duration also changes what the checks see.
// The later tests cover the event engine's way to the map, a turning node and the choice of music.
constexpr float kFrame = 1.0f / 60;

// A map of four child maps: 1 at (1, 1), its right neighbour 2 at (2, 1), 3 above 2 at (2, 0)
// and 4 far away; each has an element whose arrival and departure events write into
// parameter 1 (PLAYER_ENTER = 1, PLAYER_LEAVE = 3, two digits each, child map digit in front).
EventData CountingEvent(T trigger, int32_t value) {
    EventData event = TriggerEvent(trigger);
    // The cast is unchecked, so the second step that TriggerEvent builds has to be an
    // EventItemOperationParameter. The tests read the results as old value times 100 plus the new
    // one: 0, then 13, then 1321.
    static_cast<EventItemOperationParameter*>((*event.events)[1].get())->opertorNumber = ConstantNumber(value);
    return event;
}

MapData FourChildMaps(const std::string& id = "m") {
    std::vector<ChildMapData> children;
    const MapVector2 positions[] = {{1, 1}, {2, 1}, {2, 0}, {5, 5}};
    for (int i = 0; i < 4; ++i) {
        auto spot = Element("spot" + std::to_string(i + 1), ElementType::EMPTY, {10, 13, 1, 1});
        // For i = 1 this gives child map 2 the values 21 on arrival and 23 on departure.
        spot->eventDataList = std::vector<EventData>{CountingEvent(T::PLAYER_ENTER, (i + 1) * 10 + 1), CountingEvent(T::PLAYER_LEAVE, (i + 1) * 10 + 3)};
        children.push_back(Child(std::to_string(i + 1), positions[i], {spot}));
    }
    // Index 1 is the child map with id 2, the one place in this map that offers the way to the
    // main city.
    children[1].enterMainCity = true;
    return Map(id, children);
}

class MapControllerTest : public ::testing::Test {
protected:
    // Writes the plain map under the id m whatever mapId is passed. A test that needs an altered
    // map writes it itself and calls env.StartMapController, since this would write the plain one
    // after it.
    MapController& Start(const std::string& mapId = "m", const std::string& childMapId = "1") {
        env.WriteMap(FourChildMaps());
        return env.StartMapController(mapId, childMapId);
    }
    // The id has to name a child map of the loaded map, as the result is dereferenced at once.
    platform::ui::Node& View(MapController& map, const std::string& childMapId) { return *map.GetChildMapCtrl(childMapId)->GetNode(); }
    float Order() { return env.Parameter(1); }
    // Empties every parameter of the loaded map, not just the log in parameter 1, so that Order()
    // afterwards shows only the triggers of later moves. With no map loaded it does nothing.
    void ClearOrder() {
        if (MapRuntimeData* runtime = MapDataManager::GetInstance().GetMapRuntimeData()) runtime->variableData.parameters.clear();
    }
    // Returns a snapshot taken at the call, so a test has to ask again after stepping frames.
    platform::Json State(MapController& map) {
        platform::Json state = platform::Json::object();
        map.FillAutomationState(state);
        return state;
    }

    // The test framework builds the fixture anew for each test, so each one gets its own
    // environment.
    PlayEnvironment env{"mapctrl"};
};

TEST_F(MapControllerTest, StartLoadsThePlayersMapAndShowsOnlyItsChildMap) {
    // Set before the start so that the save made by the load has a change to write; the last check
    // looks for its file.
    UserModel::GetInstance().isChanged = true;
    MapController& map = Start("m", "2");
    EXPECT_EQ(map.GetChildMapCtrls().size(), 4u);
    for (const auto& [id, child] : map.GetChildMapCtrls()) EXPECT_EQ(child->GetNode()->ActiveSelf(), id == "2") << id;
    EXPECT_EQ(MapDataManager::GetInstance().GetChildMapId(), "2");
    EXPECT_EQ(Order(), 21) << "the arrival triggers of the shown child map";
    EXPECT_TRUE(map.ShowEnterMainCity());
    EXPECT_TRUE(State(map)["enter_main_city"]);
    // The curtain that covered the start opens.
    EXPECT_TRUE(map.Curtain()->GetNode()->ActiveSelf());
    env.Frames(40);
    EXPECT_FALSE(map.Curtain()->GetNode()->ActiveSelf());
    // The forced save of the load wrote the player file.
    EXPECT_TRUE(std::filesystem::exists(UserModel::SaveFilePath()));
}

TEST_F(MapControllerTest, AStaleChildMapIdShowsTheFirstAndStoresIt) {
    testsupport::LogCapture log;
    // No child map has this id. The first one takes its place in the view, in the map data and in
    // the user model, and its arrival trigger runs as usual, hence 11.
    MapController& map = Start("m", "gone");
    EXPECT_TRUE(View(map, "1").ActiveSelf());
    EXPECT_EQ(MapDataManager::GetInstance().GetChildMapId(), "1");
    EXPECT_EQ(UserModel::GetInstance().curChildMapId, "1");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(Order(), 11);
}

TEST_F(MapControllerTest, AnUnloadableMapFallsBackToTheStartMapAndStoresWhatLoaded) {
    testsupport::LogCapture log;
    // The fallback needs a loadable map with the start map's id, so it is written before the
    // controller starts.
    env.WriteMap(FourChildMaps("start"));
    MapController& map = env.StartMapController("nowhere", "1");
    EXPECT_EQ(MapDataManager::GetInstance().GetMapId(), "start");
    EXPECT_EQ(UserModel::GetInstance().curMapId, "start");
    EXPECT_TRUE(View(map, "1").ActiveSelf());
    // The id that failed to load must not be recorded as explored, neither here nor after the move
    // below.
    EXPECT_FALSE(UserModel::GetInstance().exploreMapIDs.contains("nowhere"));
    EXPECT_GE(log.Count(LogLevel::Error), 1u);

    // A move to an unknown map goes the same way, behind the curtain.
    map.MoveMap("nowhere", "3", nullptr);
    env.Frames(90);
    EXPECT_EQ(MapDataManager::GetInstance().GetMapId(), "start");
    EXPECT_EQ(UserModel::GetInstance().curMapId, "start");
    EXPECT_FALSE(UserModel::GetInstance().exploreMapIDs.contains("nowhere"));
    // The mask goes away although the requested map did not load; left on, it would keep taking
    // the player's taps.
    EXPECT_FALSE(map.TapMask()->ActiveSelf());
}

TEST_F(MapControllerTest, ANeighbourSlidesInAndTheTriggersRunBeforeTheSlideEnds) {
    MapController& map = Start();
    env.Frames(40);
    // The start already logged 11 for the arrival on child map 1; without clearing, the move's own
    // numbers would be mixed with it.
    ClearOrder();
    bool ended = false;
    map.MoveChildMap("2", false, [&] { ended = true; });
    EXPECT_TRUE(map.TapMask()->ActiveSelf());
    EXPECT_EQ(State(map)["move_kind"], "slide");
    // Leaving 1 logs 13 and arriving on 2 makes it 13 * 100 + 21 = 1321. No frame has run since
    // the call, so the data has switched while the views have yet to move.
    EXPECT_EQ(Order(), 1321) << "leaving 1, then arriving on 2, at once";
    EXPECT_EQ(MapDataManager::GetInstance().GetChildMapId(), "2");
    env.Frames(10);
    // Moving right: the old map leaves to the left, the new one comes from the right.
    EXPECT_LT(View(map, "1").localPosition.x, 0);
    EXPECT_GT(View(map, "2").localPosition.x, 0);
    EXPECT_FALSE(ended);
    // 35 frames after the request the slide is over; after the first 10 it was still under way.
    env.Frames(25);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(map.TapMask()->ActiveSelf());
    EXPECT_FALSE(View(map, "1").ActiveSelf());
    // The hidden view is put back to the origin too, so it does not keep the offset it slid out
    // to.
    EXPECT_EQ(View(map, "1").localPosition, (platform::ui::Vec2{0, 0}));
    EXPECT_EQ(View(map, "2").localPosition, (platform::ui::Vec2{0, 0}));
    EXPECT_TRUE(State(map)["enter_main_city"]) << "child map 2 allows the main city";

    // Up to 3: it comes in from above.
    map.MoveChildMap("3", false, nullptr);
    env.Frames(10);
    // Child map 3 has the smaller y in map coordinates, yet its view comes from a positive y: map
    // rows count downwards, view positions upwards.
    EXPECT_GT(View(map, "3").localPosition.y, 0);
    env.Frames(25);
    EXPECT_FALSE(State(map)["enter_main_city"]);
}

TEST_F(MapControllerTest, FarAwayAndSentMovesUseTheCurtain) {
    MapController& map = Start();
    env.Frames(40);
    ClearOrder();
    // Child map 4 at (5, 5) does not adjoin child map 1 at (1, 1), so there is no direction to
    // slide in.
    map.MoveChildMap("4", false, nullptr);
    EXPECT_EQ(State(map)["move_kind"], "curtain");
    env.Frames(30);
    EXPECT_TRUE(map.Curtain()->IsClosed());
    EXPECT_TRUE(map.Curtain()->GetNode()->raycastTarget) << "the closed curtain takes the touches";
    env.Frames(10);  // closed 0.6 s after the start
    platform::ui::Node* left = map.Curtain()->GetNode()->Find("LeftHolder/Left");
    platform::ui::Node* right = map.Curtain()->GetNode()->Find("RightHolder/Right");
    EXPECT_FLOAT_EQ(left->localPosition.x, 0);
    EXPECT_FLOAT_EQ(right->localPosition.x, 0);
    // Unlike a slide, a curtain move holds back both the triggers and the change of views until
    // some time after the panels have met. Until then the old child map stays active, as the next
    // check shows.
    EXPECT_EQ(Order(), 0) << "the switch waits behind the closed curtain";
    EXPECT_TRUE(View(map, "1").ActiveSelf());
    env.Frames(25);  // 1.0 s after the start
    // Both triggers ran at the switch: 13 for leaving 1, then 13 * 100 + 41 for arriving on 4.
    EXPECT_EQ(Order(), 1341);
    EXPECT_TRUE(View(map, "4").ActiveSelf());
    EXPECT_FALSE(View(map, "1").ActiveSelf());
    EXPECT_FALSE(map.TapMask()->ActiveSelf());
    env.Frames(2);
    EXPECT_FALSE(map.Curtain()->GetNode()->raycastTarget) << "an opening curtain lets touches reach the map";
    env.Frames(40);
    EXPECT_FALSE(map.Curtain()->GetNode()->ActiveSelf());
    // Open: each panel just off the panel's area, half its width plus half a panel away.
    EXPECT_FLOAT_EQ(left->localPosition.x, -540);
    EXPECT_FLOAT_EQ(right->localPosition.x, 540);

    map.MoveChildMap("1", true, nullptr);  // not a neighbour of 4 anyway; sent moves never slide
    EXPECT_EQ(State(map)["move_kind"], "curtain");
    // Lets the move to 1 finish. A request made earlier would be queued, and the next check would
    // read the kind of the move still running.
    env.Frames(70);
    // Child maps 1 and 2 are neighbours and slide when isSend is false, so here the flag alone
    // makes the difference.
    map.MoveChildMap("2", true, nullptr);
    EXPECT_EQ(State(map)["move_kind"], "curtain") << "isSend takes the curtain even for a neighbour";
}

TEST_F(MapControllerTest, AMoveAskedForDuringAMoveWaitsForIt) {
    testsupport::LogCapture log;
    MapController& map = Start();
    env.Frames(40);
    ClearOrder();
    std::vector<std::string> ended;
    map.MoveChildMap("2", false, [&] { ended.push_back("2"); });
    // The first move starts at once and the next two wait, so two are pending. Child map 3 adjoins
    // 2 but not 1. It still arrives within 35 frames, too few for the curtain, so the kind of move
    // is chosen when its turn comes, from where the player then stands.
    map.MoveChildMap("3", false, [&] { ended.push_back("3"); });
    map.MoveChildMap("missing", false, [&] { ended.push_back("missing"); });
    EXPECT_EQ(State(map)["pending_moves"], 2);
    EXPECT_EQ(MapDataManager::GetInstance().GetChildMapId(), "2");
    env.Frames(35);
    EXPECT_EQ(ended, (std::vector<std::string>{"2"}));
    // The waiting move begins as soon as the first ends: the data already names 3 while its
    // callback has yet to run.
    EXPECT_EQ(MapDataManager::GetInstance().GetChildMapId(), "3");
    env.Frames(35);
    // The unknown id is looked up only at its turn. It has nothing to animate, so it ends right
    // after the move to 3, with one warning and its callback.
    EXPECT_EQ(ended, (std::vector<std::string>{"2", "3", "missing"})) << "an unknown child map still calls back";
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"未找到子地图:missing"});
    EXPECT_FALSE(map.IsMoving());
    EXPECT_FALSE(View(map, "2").ActiveSelf());
    EXPECT_TRUE(View(map, "3").ActiveSelf());
}

TEST_F(MapControllerTest, AMapMoveMasksTapsFromItsStartAndResetsAnExitResetMap) {
    MapData other = FourChildMaps("other");
    env.WriteMap(other);
    MapData resetting = FourChildMaps();
    resetting.resetType = MapResetType::EXIT_RESET;
    env.WriteMap(resetting);
    MapController& map = env.StartMapController("m", "1");
    env.Frames(40);
    // A value other than 0 in a parameter that the triggers leave alone, so that the reset shows
    // when the player comes back.
    MapDataManager::GetInstance().OperationParameter(7, OperatorType::EQUAL, ConstantNumber(5), false);
    bool called = false;
    map.MoveMap("other", "2", [&] { called = true; });
    // A child map move calls back when it ends, but a map move does so before the switch, so the
    // callback must not count on the new map being loaded.
    EXPECT_TRUE(called) << "the callback runs at once";
    EXPECT_TRUE(map.TapMask()->ActiveSelf());
    // The event queue is shut down as the map move starts and is ready again once the new map is
    // up.
    EXPECT_FALSE(EventExecManager::GetInstance().IsInited());
    env.Frames(70);
    EXPECT_EQ(MapDataManager::GetInstance().GetMapId(), "other");
    EXPECT_EQ(MapDataManager::GetInstance().GetChildMapId(), "2");
    EXPECT_TRUE(View(map, "2").ActiveSelf());
    EXPECT_FALSE(map.TapMask()->ActiveSelf());
    EXPECT_TRUE(EventExecManager::GetInstance().IsInited());
    // Just the arrival on 2. The 13 from leaving child map 1 of the old map is not in here, as the
    // new map has variables of its own.
    EXPECT_EQ(Order(), 21);
    EXPECT_FALSE(UserModel::GetInstance().exploreMapIDs.contains("m")) << "the reset map's explored child maps are forgotten";
    // The load's own save already holds the new position.
    std::string saved = platform::FileSystem::GetInstance().ReadFile(UserModel::SaveFilePath()).value_or("");
    EXPECT_NE(saved.find("<curMapId>other</curMapId>"), std::string::npos);
    EXPECT_NE(saved.find("<curChildMapId>2</curChildMapId>"), std::string::npos);
    // Back on the reset map its variables start afresh.
    map.MoveMap("m", "1", nullptr);
    env.Frames(70);
    // Parameter 7 held 5 when the player left; the exit reset brings it back to 0.
    EXPECT_EQ(env.Parameter(7), 0);
}

// A move to the child map (or map and child map) where the player already is, as an arrival
// event may ask for while the player is entering: it ends at once, the curtain stays open and
// nothing is left behind it.
TEST_F(MapControllerTest, AMoveToWhereThePlayerIsEndsAtOnce) {
    MapData map = FourChildMaps();
    // Index 1 is child map 2. The pointer is a plain view into the map, which keeps owning the
    // element.
    auto* spot = map.childs->at(1).elements->front().get();
    auto send = std::make_shared<EventItemMoveChildMap>();
    send->type = EventType::MOVE_CHILD_MAP;
    send->childMapId = "2";
    auto again = std::make_shared<EventItemMoveMap>();
    again->type = EventType::MOVE_MAP;
    again->mapId = "m";
    again->childMapId = "2";
    EventData arrival;
    arrival.eventTriggerType = T::PLAYER_ENTER;
    arrival.id = "arrive_again";
    // On arrival at child map 2 the event asks first for child map 2 and then for map m with child
    // map 2, both places where the player already stands.
    arrival.events = std::vector<std::shared_ptr<EventItemBase>>{send, again};
    spot->eventDataList->push_back(arrival);
    env.WriteMap(map);
    MapController& controller = env.StartMapController("m", "1");
    env.Frames(40);
    bool ended = false;
    controller.MoveChildMap("2", true, [&] { ended = true; });
    // More than twice the 70 frames that a curtain move is given elsewhere, so a further move
    // started by the arrival event would have had time to show itself.
    env.Frames(150);
    EXPECT_TRUE(ended);
    EXPECT_EQ(MapDataManager::GetInstance().GetChildMapId(), "2");
    EXPECT_FALSE(controller.IsMoving());
    EXPECT_FALSE(State(controller)["curtain"]["closed"]);
    EXPECT_FALSE(controller.TapMask()->ActiveSelf());
    EXPECT_FALSE(EventExecManager::GetInstance().IsExecutingEvent());
    EXPECT_TRUE(EventExecManager::GetInstance().IsInited()) << "no map switch cleared the queue";
    ended = false;
    // The same request from outside an event. No frames run between the call and the checks, so
    // the callback and the free tap mask are due at once.
    controller.MoveMap("m", "2", [&] { ended = true; });
    EXPECT_TRUE(ended);
    EXPECT_FALSE(controller.IsMoving());
    EXPECT_FALSE(controller.TapMask()->ActiveSelf());
}

TEST_F(MapControllerTest, TheSaveThrottleSkipsWithItsTextsAndAClockSetBackStillSaves) {
    testsupport::LogCapture log;
    MapController& map = Start();
    auto infos = [&log] { return log.Texts(LogLevel::Log); };
    auto count = [&](const std::string& text) { auto all = infos(); return std::count(all.begin(), all.end(), text); };
    map.CheckSaveData(false);
    EXPECT_EQ(count("存档忽略：时间小于最小间隔"), 1) << "the forced save of the load also delays the next";
    // 16 s is past the shortest interval between saves, so the unforced check goes through; the
    // cleared flag shows it.
    platform::DeviceClock::GetInstance().Advance(16);
    UserModel::GetInstance().isChanged = true;
    map.CheckSaveData(false);
    EXPECT_FALSE(UserModel::GetInstance().isChanged) << "saved";
    // The clock set back by an hour: the difference is negative and counts as time gone by.
    platform::DeviceClock::GetInstance().UseManualClock(PlayEnvironment::kStartMs - 3600 * 1000);
    UserModel::GetInstance().isChanged = true;
    map.CheckSaveData(false);
    EXPECT_FALSE(UserModel::GetInstance().isChanged);
    EXPECT_EQ(count("存档忽略：时间小于最小间隔"), 1);
    // While an event runs the save is taken, the event's progress with it.
    auto wait = std::make_shared<EventItemDelayTime>();
    wait->type = EventType::DELAY_TIME;
    // No frames run after the event is added, so this delay does not pass and the event is still
    // executing when the save comes.
    wait->delayTime = 5;
    EventItemList items;
    items.emplace().push_back(wait);
    EventExecManager::GetInstance().AddEvent("waiting", items, {});
    ASSERT_TRUE(EventExecManager::GetInstance().IsExecutingEvent());
    UserModel::GetInstance().isChanged = true;
    // Forced, as the save just above has restarted the interval and an unforced check would be
    // skipped.
    map.CheckSaveData(true);
    EXPECT_FALSE(UserModel::GetInstance().isChanged);
    const std::string eventState = Config::SAVE_DATA_ROOT + "event_state";
    EXPECT_TRUE(platform::FileSystem::GetInstance().Exists(eventState));
    EventExecManager::GetInstance().ClearManager();
    // With the event manager cleared an unforced check is skipped with a text of its own. The
    // forced one below still goes through and removes the stored event progress, since no event
    // runs that it could belong to.
    map.CheckSaveData(false);
    EXPECT_EQ(count("存档忽略：事件管理器未初始化"), 1);
    map.CheckSaveData(true);
    EXPECT_FALSE(platform::FileSystem::GetInstance().Exists(eventState)) << "no event runs any more";
}

TEST_F(MapControllerTest, AFailedSaveAtTheLoadIsToldWithTheMapsOtherTips) {
    // A folder where the player record's backup goes: the load's own save cannot be written.
    std::filesystem::create_directories(UserModel::BackupFilePath());
    UserModel::GetInstance().isChanged = true;
    MapController& map = Start();
    platform::Json state = State(map);
    // The failure is counted as well as told, and the start still completes with the map loaded.
    EXPECT_EQ(state["saves"]["failed_in_a_row"], 1);
    // The comparison is on the whole object, so type and text must both match. The tip is searched
    // for rather than expected at a fixed place, because other tips may surround it.
    platform::Json told = {{"type", "COMMON_TIP"}, {"text", SavePoints::kFailedTip}};
    EXPECT_NE(std::find(state["tips"].begin(), state["tips"].end(), told), state["tips"].end()) << state["tips"].dump();
}

TEST_F(MapControllerTest, EventsFinishingTwiceInAFrameScheduleOneSaveCheck) {
    MapController& map = Start();
    // Moves past the interval that began with the load's save; otherwise the check would be
    // skipped and leave the flag set.
    platform::DeviceClock::GetInstance().Advance(20);
    testsupport::LogCapture log;
    EventItemList none;
    // Puts an empty list into the optional: the event has a list of steps, but none to run.
    none.emplace();
    EventExecManager::GetInstance().AddEvent("a", none, {});
    EventExecManager::GetInstance().AddEvent("b", none, {});
    UserModel::GetInstance().isChanged = true;
    EXPECT_TRUE(UserModel::GetInstance().isChanged) << "not at once";
    env.Frame();
    env.Frame();
    EXPECT_FALSE(UserModel::GetInstance().isChanged);
    auto infos = log.Texts(LogLevel::Log);
    // A second check would come right after the save of the first, inside the interval, and would
    // log the skip text. Its absence therefore shows that the two finished events led to one
    // check.
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "存档忽略：时间小于最小间隔"), 0) << "one check, and it saved";
    (void)map;
}

TEST_F(MapControllerTest, RecoveryPausesAfterFightingAndSpendingWorkers) {
    struct Listener : IMessageHandler {
        void MessageCallbackHandler(const std::string&, const MessagePayload& msg) override {
            // std::get throws when the payload holds another type, so this listener is registered
            // just for the property message.
            records.push_back(std::get<AddPlayerProperty>(msg));
        }
        std::vector<AddPlayerProperty> records;
    } listener;
    MessageManager::GetInstance().AddListener(Constant::MSG_ADD_PROPERTY_NOTIFY, &listener);
    MapController& map = Start();
    UserModel& user = UserModel::GetInstance();
    // Troops and workers start below their limits, because recovery adds nothing to a property
    // that is full, as the attack check shows.
    user.hp = 100, user.curHp = 90;
    user.workman = 10, user.curWorkman = 8;
    // Drops whatever the start has sent, so the single record afterwards belongs to the one frame
    // stepped next.
    listener.records.clear();
    env.Frame(kFrame);
    ASSERT_EQ(listener.records.size(), 1u);
    EXPECT_GT(listener.records[0].addHp, 0);
    EXPECT_GT(listener.records[0].addWorkman, 0);
    EXPECT_EQ(listener.records[0].addAttack, 0) << "attack is full";

    map.OnPlayerBattle();
    // The worker pause starts through a message, the troop pause through the direct call above.
    // The two run separately, which the loop below relies on.
    MessageManager::GetInstance().EmitMessage(Constant::MSG_CUROWRKMAN_REDUCE_NOTIFY);
    listener.records.clear();
    env.Frames(30, kFrame);
    EXPECT_TRUE(listener.records.empty()) << "both pauses run: nothing is sent";
    // A monster struck every half second keeps troops from recovering; workers recover.
    for (int i = 0; i < 4; ++i) {
        map.OnPlayerBattle();
        env.Frames(30, kFrame);
    }
    ASSERT_FALSE(listener.records.empty());
    for (const AddPlayerProperty& record : listener.records) EXPECT_EQ(record.addHp, 0);
    EXPECT_GT(listener.records.back().addWorkman, 0);
    // The listener is a local object registered by its address, so it is taken off before it goes
    // out of scope.
    MessageManager::GetInstance().RemoveListenerAll(&listener);
}

TEST_F(MapControllerTest, TheMainCityMessageTravelsToTheMainCity) {
    // Written beside the plain map m that Start adds, so the controller has a city to travel to
    // when the message arrives.
    MapData city = FourChildMaps(GameConfig::MAIN_CITY_MAP_ID);
    (*city.childs)[3].id = GameConfig::MAIN_CITY_CHILD_ID;
    env.WriteMap(city);
    MapController& map = Start();
    env.Frames(40);
    MessageManager::GetInstance().EmitMessage(Constant::MSG_ENTER_MAIN_CITY_NOTIFY);
    env.Frames(70);
    // Plain values instead of the constants used above, so a change to the configured main city
    // shows up here.
    EXPECT_EQ(MapDataManager::GetInstance().GetMapId(), "map2");
    EXPECT_EQ(MapDataManager::GetInstance().GetChildMapId(), "4");
    EXPECT_TRUE(View(map, "4").ActiveSelf());
}

// Time spent away with the child map shown counts as on arrival: when focus returns, and again when
// the clock refresh that focus starts has ended, a running cool-down is set to what the world
// clock leaves of it (the frame steps alone stood still while the game was away).
TEST_F(MapControllerTest, CoolDownsOfTheShownChildMapCatchUpWhenFocusReturnsAndWhenTheClockRefreshEnds) {
    MapController& map = Start();
    env.Frames(40);
    ElementControllerBase& spot = *map.GetChildMapCtrl("1")->GetElement("spot1");
    // An element of a child map that is loaded but hidden, to show that the return of focus treats
    // the shown one alone.
    ElementControllerBase& elsewhere = *map.GetChildMapCtrl("2")->GetElement("spot2");
    spot.SetCoolDown(7200);
    elsewhere.SetCoolDown(7200);
    env.Frame();
    map.OnFocusChanged(false);
    platform::DeviceClock& clock = platform::DeviceClock::GetInstance();
    clock.Advance(3600);
    map.OnFocusChanged(true);
    // 7200 s less the 3600 s away leaves 3600 s; the tolerance takes up the frame stepped before.
    EXPECT_NEAR(spot.GetRuntimeData()->mCoolDown(), 3600.0f, 1.0f);
    EXPECT_NEAR(elsewhere.GetRuntimeData()->mCoolDown(), 7200.0f, 1.0f) << "a hidden child map catches up on arrival";

    // The refresh ends frames later; the clock moved on meanwhile.
    clock.Advance(3600);
    WorldTimeManager& worldTime = WorldTimeManager::GetInstance();
    // The refresh ends in real time, which the manual clock does not drive, so the loop sleeps and
    // calls Update itself. At 5 ms a round, 3000 rounds bound the sleeping at about 15 s, so a
    // refresh that hangs fails the assertion below instead of blocking the run.
    for (int i = 0; i < 3000 && worldTime.IsUpdating(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        worldTime.Update();
    }
    ASSERT_FALSE(worldTime.IsUpdating());
    // Another 3600 s have used up the 7200 s. The end also clears the start time, so the finished
    // cool-down is not reckoned from the clock again.
    EXPECT_EQ(spot.GetRuntimeData()->mCoolDown(), 0.0f);
    EXPECT_EQ(spot.GetRuntimeData()->mCoolDownStartTime(), 0.0);
    EXPECT_FALSE(spot.GetRuntimeData()->mCoolDownEndClicked()) << "the cool-down ended: the next tap is its first";
    env.Tap(*spot.GetNode());
    EXPECT_TRUE(spot.GetRuntimeData()->mCoolDownEndClicked()) << "the tap went through at once";
}

TEST_F(MapControllerTest, BuffBadgesCountDownExpireAndEndWithTheMap) {
    MapController& map = Start();
    UserModel& user = UserModel::GetInstance();
    // Noted before the buff, so that the checks compare differences and do not depend on the
    // player's initial attack.
    int attack = user.attack;
    map.AddBuff("courage");
    EXPECT_EQ(user.attack, attack + 5);
    auto badges = [&] { return State(map)["buffs"]; };
    ASSERT_EQ(badges().size(), 1u);
    EXPECT_EQ(badges()[0]["name"], "勇气");
    EXPECT_EQ(badges()[0]["left"], "60");
    // 630 frames are 10.5 s. The tenth refresh falls on frame 610 and the eleventh would come on
    // frame 671, so the badge shows the time as it was about 10 s in, 50.
    env.Frames(630, kFrame);  // the one-second refresh fires every 61 frames of 1/60 s
    EXPECT_EQ(badges()[0]["left"], "50");
    map.AddBuff("courage");  // again: the time starts anew, the amount is not added twice
    EXPECT_EQ(badges()[0]["left"], "60");
    EXPECT_EQ(user.attack, attack + 5);
    map.AddBuff("unknown");
    EXPECT_EQ(badges().size(), 1u);
    map.AddBuff("blessing");  // permanent, ends with the map
    ASSERT_EQ(badges().size(), 2u);
    EXPECT_EQ(badges()[1]["left"], "");
    // Counted from the second add, not the first: after 59 s one second is left, and the 3 s below
    // carry it past 60 s, when the badge goes and the attack returns to its old value.
    env.Frames(60 * 59, kFrame);
    EXPECT_EQ(badges()[0]["left"], "1");
    env.Frames(60 * 3, kFrame);
    ASSERT_EQ(badges().size(), 1u) << "courage ran out";
    EXPECT_EQ(user.attack, attack);
    EXPECT_TRUE(user.buffs.contains("blessing"));
    map.RemoveBuff("courage");  // not active: nothing happens
    // Ending the map clears the badges and also takes the map-bound buff out of the user model.
    map.DestroyMap();
    EXPECT_TRUE(badges().empty());
    EXPECT_FALSE(user.buffs.contains("blessing"));
}

// The clock set back a year: a 60 s buff shows at most 60 s left and still runs out.
TEST_F(MapControllerTest, AClockSetBackNeverShowsMoreThanABuffsFullDuration) {
    MapController& map = Start();
    map.AddBuff("courage");
    env.Frames(630, kFrame);
    platform::DeviceClock::GetInstance().Advance(-365.0 * 24 * 3600);
    // 70 frames hold at least one of the refreshes that come every 61 frames, so the badge has
    // been reckoned with the new clock before it is read.
    env.Frames(70, kFrame);
    platform::Json buffs = State(map)["buffs"];
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_LE(std::stoi(buffs[0]["left"].get<std::string>()), 60);
    env.Frames(60 * 62, kFrame);
    EXPECT_TRUE(State(map)["buffs"].empty()) << "it ends on the clock as it now stands";
}

TEST_F(MapControllerTest, StartRebuildsBadgesAndDropsBuffsThatEndedWhileClosed) {
    UserModel& user = UserModel::GetInstance();
    // Buff start times are kept in seconds, while the environment's start is in milliseconds.
    int64_t now = PlayEnvironment::kStartMs / 1000;
    user.AddBuff("courage", now - 100);  // 60 s: over
    user.AddBuff("guard", now - 10);     // 30 s: 20 left
    user.AddBuff("blessing", now - 1000);
    // Written straight into the map of buffs, as a record that has no entry in the buff table. The
    // start must drop it instead of making a badge from it.
    user.buffs["retired"] = now;  // no longer in the table
    // Read after courage has added its 5, so the start has to bring the value down to attack - 5.
    int attack = user.attack;
    MapController& map = Start();
    platform::Json buffs = State(map)["buffs"];
    ASSERT_EQ(buffs.size(), 2u);
    EXPECT_EQ(buffs[0]["id"], "guard");
    EXPECT_EQ(buffs[0]["left"], "20");
    EXPECT_EQ(buffs[1]["id"], "blessing");
    EXPECT_EQ(user.attack, attack - 5) << "the ended buff's amount came off";
    EXPECT_FALSE(user.buffs.contains("courage"));
    EXPECT_FALSE(user.buffs.contains("retired"));
}

TEST_F(MapControllerTest, RewardIconsAndPooledTouchEffects) {
    // The pairs show the bands: small amounts give one icon apiece up to 5, which still holds at
    // 99; 100 and 999 both give 8, and zero or less gives none.
    for (auto [num, icons] : std::vector<std::pair<int, int>>{{-3, 0}, {0, 0}, {3, 3}, {5, 5}, {99, 5}, {100, 8}, {999, 8}, {1000, 12}, {10000, 18}})
        EXPECT_EQ(MapFeedback::RewardIconCount(num), icons) << num;
    MapController& map = Start();
    env.Frames(40);
    ElementControllerBase* spot = map.GetChildMapCtrl("1")->GetElement("spot1");
    // 250 lies in the band from 100 to 999, hence the 8 icons counted below.
    map.PlayGetRewardAnimation(spot, 250, "Assets/UI/Image/icon_gold.png");
    env.Frame();
    EXPECT_EQ(State(map)["reward_icons"], 8);
    env.Frames(60 * 3);
    EXPECT_EQ(State(map)["reward_icons"], 0) << "each icon is gone 1.5 s after it appeared";

    // No frame runs between the two taps, so the first effect is still playing when the second is
    // asked for.
    env.Tap(*spot->GetNode());
    env.Tap(*spot->GetNode());
    EXPECT_EQ(map.Feedback().PoolSize(), 2u) << "the first still plays: a second one is made";
    env.Frames(30);
    EXPECT_EQ(map.Feedback().PlayingCount(), 0u);
    env.Tap(*spot->GetNode());
    EXPECT_EQ(map.Feedback().PoolSize(), 2u) << "a finished one is reused";
    // Of the two touch effects one is idle here, yet the pool grows to 3: the work effect does not
    // take over an idle touch effect.
    map.PlayAnimation({0, 0}, "caiji", 1);
    EXPECT_EQ(map.Feedback().PoolSize(), 3u);
    env.Frames(30);
    EXPECT_EQ(map.Feedback().PlayingCount(), 0u) << "another work name plays the mining effect and ends";
}

TEST_F(MapControllerTest, TipsByTypeAndTheHurtFlash) {
    testsupport::LogCapture log;
    MapController& map = Start();
    int called = 0;
    // NONE is no valid type. It logs the error but still calls back, so whoever waits for the tip
    // is not left hanging; that makes four calls.
    for (TipType type : {TipType::BUBBLE_TIP, TipType::COMMON_TIP, TipType::COMMON_POP_TIP, TipType::NONE})
        map.ShowTipText(nullptr, type, "你好", [&] { ++called; });
    EXPECT_EQ(called, 4) << "with no dialogs registered the pop-up confirms at once";
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"提示类型错误"});
    map.PlayHurt();
    EXPECT_TRUE(State(map)["hurt"]);
    env.Frames(25);
    EXPECT_FALSE(State(map)["hurt"]);
}

}  // namespace

namespace {

using namespace playtest;

template <typename Item>
std::shared_ptr<Item> Step(EventType type) {
    auto item = std::make_shared<Item>();
    item->type = type;
    return item;
}

// An element's tap runs an event whose steps reach the map through the event engine's map host.
TEST(MapHostTest, AnElementsEventReachesTheMapThroughTheEventEngine) {
    PlayEnvironment env{"maphost"};
    auto tip = Step<EventItemShowTip>(EventType::SHOW_TIP);
    tip->tipType = TipType::COMMON_TIP;
    tip->text = "杠杆响了";
    auto coolDown = Step<EventItemSetCoolDown>(EventType::SET_COOL_DOWN);
    coolDown->cd = 30;
    auto move = Step<EventItemChangePosition>(EventType::CHANGE_ELEMENG_POSITION);
    move->elementID = "box";
    move->position = {3, 3};
    auto effect = Step<EventItemPlayEffect>(EventType::PLAY_EFFECT);
    effect->positionType = PositionType::ELEMENT;
    effect->resId = "famu";
    auto buff = Step<EventItemAddBuff>(EventType::ADD_BUFF);
    buff->buffId = "courage";
    auto travel = Step<EventItemMoveChildMap>(EventType::MOVE_CHILD_MAP);
    // Travel stands last because the steps before it act on elements of child map 1 while the
    // player is still there.
    travel->childMapId = "2";
    EventData onTap;
    onTap.eventTriggerType = EventTriggerType::CLICKED;
    onTap.id = "lever_tap";
    onTap.events = std::vector<std::shared_ptr<EventItemBase>>{tip, coolDown, move, effect, buff, travel};
    auto lever = Element("lever", ElementType::EMPTY, {10, 10, 1, 1});
    lever->eventDataList = std::vector<EventData>{onTap};
    auto box = Element("box", ElementType::EMPTY, {0, 0, 1, 1});
    // The two child maps lie side by side, so the travel is a slide and the 40 frames after the
    // tap are enough for it to end.
    env.WriteMap(Map("m", {Child("1", {0, 0}, {lever, box}), Child("2", {1, 0})}));
    MapController& map = env.StartMapController("m", "1");
    env.Frames(40);

    env.Tap(*map.GetChildMapCtrl("1")->GetElement("lever")->GetNode());
    env.Frames(40);
    platform::Json state = platform::Json::object();
    map.FillAutomationState(state);
    // Checked first because size() is unsigned: with fewer than two tips, size() - 2 would wrap
    // round to a huge index.
    ASSERT_GE(state["tips"].size(), 2u);
    // The lever's text comes before the tip that the buff step adds by itself, matching the order
    // of the steps.
    EXPECT_EQ(state["tips"][state["tips"].size() - 2]["text"], "杠杆响了");
    EXPECT_EQ(state["tips"].back()["text"], "获得勇气状态");
    EXPECT_NEAR(map.GetChildMapCtrl("1")->GetElement("lever")->GetRuntimeData()->mCoolDown(), 30.0f, 1.0f);
    // The view is 720 wide in 21 columns with its origin in the middle. The centre of column 3
    // lies 3.5 columns in, at 120, and less 360 that is -240.
    EXPECT_FLOAT_EQ(map.GetChildMapCtrl("1")->GetElement("box")->GetNode()->localPosition.x, 720.0f / 21 * 3.5f - 360);
    EXPECT_TRUE(std::any_of(state["effects"].begin(), state["effects"].end(), [](const auto& e) { return e["clip"] == "famu"; }));
    EXPECT_EQ(state["buffs"].size(), 1u);
    EXPECT_EQ(state["child_map"], "2") << "the event's last step slid to the neighbour";
    EXPECT_FALSE(EventExecManager::GetInstance().IsExecutingEvent()) << "the move's end let the event finish";
}

}  // namespace

namespace {

TEST(RotateTest, TurnsAboutItsVerticalAxisAtAHundredDegreesASecond) {
    platform::ui::UiRoot ui;
    auto node = platform::ui::Node::Create("Medallion");
    // A scale other than 1 and a slanted rotation show that the turn works from the node's own
    // values and leaves its y scale and flat rotation alone.
    node->scale = {2, 2};
    node->rotation = 15;
    ui.Root().AddChild(node);
    auto rotate = std::make_shared<Rotate>();
    node->AddBehaviour(rotate, "Rotate");
    ui.Update(0);  // Start reads the rotation
    // 90 steps of 0.01 s at 100 degrees a second make 90 degrees, where the width is 2 * cos(90°)
    // = 0. The second run reaches 180 degrees, and the width is -2, the mirrored back.
    for (int i = 0; i < 90; ++i) ui.Update(0.01f);
    EXPECT_NEAR(rotate->angle[1], 90, 0.01);
    EXPECT_NEAR(node->scale.x, 0, 1e-3);
    for (int i = 0; i < 90; ++i) ui.Update(0.01f);
    EXPECT_NEAR(node->scale.x, -2, 1e-3);
    EXPECT_EQ(node->rotation, 15);
    EXPECT_EQ(node->scale.y, 2);
}

}  // namespace

namespace {

// The sound table names files without their extension; the map adds it, once.
TEST(MapMusicTest, TheMapsMusicGetsItsExtensionOnceAndDefaultsToGameBg2) {
    const std::pair<std::string, std::string> cases[] = {{"", "game_bg2.mp3"}, {"bgm_map", "bgm_map.mp3"}, {"bgm_map.mp3", "bgm_map.mp3"}};
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        // A new environment for each case, so nothing loaded for one file name carries over to the
        // next.
        PlayEnvironment env{"music"};
        std::vector<std::string> asked;
        AudioManager audio;
        // Records the path and hands back no clip, so the test needs no sound files. It keeps a
        // reference to asked, which is declared before the audio manager and so outlives it.
        audio.SetClipLoader([&asked](const std::string& path) {
            asked.push_back(path);
            return std::shared_ptr<platform::audio::AudioClip>();
        });
        audio.Init();
        // The table has a row of column names and a row of descriptions before the data row, whose
        // file name is the one under test.
        env.dir.Write("content/Assets/Game/Csv/SoundRes.csv", CsvText({"id,describe,fileName,volume", "说明,说明,说明,说明", "snd_bgm,音乐," + file + ",1"}));
        // Has to come before the load below, so that the table is read from the test's own folder.
        ResourceManager::GetInstance().SetDevelopmentRoot(env.dir.Path("content"));
        ASSERT_TRUE(StaticDataInterface::SoundResInfo().Load());
        MapData map = FourChildMaps();
        // In the first case the map names no sound at all, which is what leads to the default
        // music.
        map.bgmResId = file.empty() ? "" : "snd_bgm";
        env.WriteMap(map);
        env.StartMapController("m", "1");
        // Looked for anywhere in the list, since other clips may be asked for as well. The full
        // path must match, so an extension added twice would fail.
        EXPECT_NE(std::find(asked.begin(), asked.end(), std::string(Config::SOUND_RES_PATH_ROOT) + expected), asked.end());
    }
}

}  // namespace
