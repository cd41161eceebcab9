// What each kind of event item asks of the map, the widgets and the player, and that every kind
// goes on exactly once, also where content or the running game leaves it nothing to do.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "EventTestSupport.h"
#include "platform/Log.h"
#include "services/DataAnalyticsManager.h"

using namespace eventtest;
using platform::LogLevel;

namespace {

// Fixture that runs single items through the real queue. The map, widget and player hosts in env
// record the calls they get, and a talk placed behind the item shows whether the walk went on.
// Events belong to the element "owner" unless a test passes another reference.
class EventItemHandlersTest : public ::testing::Test {
protected:
    EventExecManager& queue = EventExecManager::GetInstance();
    EventEnvironment env{"event-items"};
    testsupport::LogCapture log;

    // Runs item followed by a talk "after"; true when the walk went on to it.
    bool RunsOn(const std::string& item, EventElementRef owner = {"1", "owner"}) {
        // Clears earlier output first, so that an "after" left by a previous run cannot be
        // mistaken for this one.
        env.widgets.shown.clear();
        env.Run("e", item + Talk("z", "after"), owner);
        // False when the item is still waiting or has ended the event. The check for an empty list
        // must come first, since back() on an empty vector is undefined.
        return !env.widgets.shown.empty() && env.widgets.shown.back() == "after";
    }
};

TEST_F(EventItemHandlersTest, WorldItemsReachTheMapAndGoOnAtOnce) {
    struct Case {
        std::string item;
        std::string call;
    } cases[] = {
        {Item("EventItemSetCoolDown", "SET_COOL_DOWN", "1", "<cd>30</cd>"), "SetCoolDown owner 30"},
        {Item("EventItemReSetElement", "RESET_ELEMENT", "1"), "ResetElement owner"},
        {Item("EventItemChangePosition", "CHANGE_ELEMENG_POSITION", "1", "<elementID>e7</elementID><position><x>3</x><y>4</y></position>"),
         "ChangeElementPosition owner e7 3,4"},
        {Item("EventItemReSetChildMap", "RESET_CHILD_MAP", "1", "<childMapId>2</childMapId>"), "ResetChildMap 2"},
        {Item("EventItemUpgrade", "UPGRADE", "1", "<upgradeId>farm</upgradeId>"), "UpgradeElement farm"},
        {Item("EventItemAddBuff", "ADD_BUFF", "1", "<buffId>b1</buffId>"), "AddBuff b1"},
        {Item("EventItemRemoveBuff", "REMOVE_BUFF", "1", "<buffId>b1</buffId>"), "RemoveBuff b1"},
        {Item("EventItemPlayEffect", "PLAY_EFFECT", "1", "<positionType>ELEMENT</positionType><resId>fx</resId>"), "PlayEffect owner ELEMENT fx"},
        {Item("EventItemPlayEffect", "PLAY_EFFECT", "1", "<positionType>CENTER</positionType><resId>fx</resId>"), "PlayEffect owner CENTER fx"},
        {Item("EventItemShowTip", "SHOW_TIP", "1", "<tipType>BUBBLE_TIP</tipType><text>hi</text>"), "ShowTip owner BUBBLE_TIP hi"},
        {Item("EventItemShowTip", "SHOW_TIP", "1", "<tipType>COMMON_TIP</tipType><text>hi</text>"), "ShowTip owner COMMON_TIP hi"},
    };
    for (const Case& c : cases) {
        // The recorded calls are cleared for each case, so comparing with a one-element list
        // proves that the item made exactly this call and no second one.
        env.map.calls.clear();
        EXPECT_TRUE(RunsOn(c.item)) << c.call;
        EXPECT_EQ(env.map.calls, std::vector<std::string>{c.call});
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(EventItemHandlersTest, ItemsWithNothingToDoGoOnAtOnce) {
    // Resetting a whole map and an effect with position type NONE are accepted but ask nothing of
    // the map host. They count as nothing to do, not as errors.
    for (const std::string& item : {Item("EventItemNotes", "NOTES", "1", "<text>note</text>"), Tag("1", "t"),
                                    Item("EventItemReSetMap", "RESET_MAP", "1", "<mapId>m</mapId>"),
                                    Item("EventItemPlayEffect", "PLAY_EFFECT", "1", "<positionType>NONE</positionType><resId>fx</resId>")}) {
        EXPECT_TRUE(RunsOn(item)) << item;
    }
    EXPECT_TRUE(env.map.calls.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(EventItemHandlersTest, ItemsOnTheOwningElementOfAnEventWithoutOneAreLoggedAndSteppedOver) {
    for (const std::string& item : {Item("EventItemSetCoolDown", "SET_COOL_DOWN", "id1", "<cd>30</cd>"), Item("EventItemReSetElement", "RESET_ELEMENT", "id1"),
                                    Item("EventItemChangePosition", "CHANGE_ELEMENG_POSITION", "id1", "<elementID>e</elementID>"),
                                    Item("EventItemShowTip", "SHOW_TIP", "id1", "<tipType>BUBBLE_TIP</tipType><text>hi</text>"),
                                    Item("EventItemPlayEffect", "PLAY_EFFECT", "id1", "<positionType>ELEMENT</positionType><resId>fx</resId>")}) {
        // The log keeps growing through the loop, so each item is measured against the count
        // before it: exactly one new error, whose text must contain the item's id.
        size_t errors = log.Count(LogLevel::Error);
        // The empty reference replaces the default owner, which leaves the event without an
        // element for these items to act on.
        EXPECT_TRUE(RunsOn(item, {})) << item;
        ASSERT_EQ(log.Count(LogLevel::Error), errors + 1) << item;
        EXPECT_NE(log.Texts(LogLevel::Error).back().find("id1"), std::string::npos);
    }
    EXPECT_TRUE(env.map.calls.empty());
}

TEST_F(EventItemHandlersTest, UnknownKindsAndTipTypesAreLoggedWithTheItemAndSteppedOverOnce) {
    struct Case {
        std::string item;
        // Errors expected ahead of the general one. Each case ends with an error naming the item
        // and its event; a tip of type NONE first logs its own message, which makes two.
        std::vector<std::string> firstErrors;
        int typeOverride = -1;  // no file names a type the game does not know; set it after reading
    } cases[] = {
        {"<EventItemBase><type>NONE</type><uniqueId>u1</uniqueId></EventItemBase>", {}},
        {"<EventItemBase><type>NONE</type><uniqueId>u1</uniqueId></EventItemBase>", {}, 99},
        {Item("EventItemNotes", "TALK_TEXT", "u1"), {}},
        {Item("EventItemShowTip", "SHOW_TIP", "u1", "<tipType>NONE</tipType><text>hi</text>"), {"提示类型错误"}},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        env.widgets.shown.clear();
        // The event is read here instead of being started through env.Run, because its type may
        // have to be changed between reading and queueing.
        auto event = ReadEvent("e", c.item + Talk("z", "after"));
        ASSERT_TRUE(event);
        // Changes the item in place through its shared pointer, so the list handed to the queue
        // below carries the unknown type.
        if (c.typeOverride >= 0) event->events->front()->type = static_cast<EventType>(c.typeOverride);
        queue.AddEvent("e", event->events, {"1", "owner"});
        // Exactly one "after": an item that logs its error and then continues twice would run the
        // talk again or disturb the walk.
        EXPECT_EQ(env.widgets.shown, std::vector<std::string>{"after"}) << c.item;
        std::vector<std::string> errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), c.firstErrors.size() + 1) << c.item;
        if (!c.firstErrors.empty()) {
            EXPECT_EQ(errors[0], c.firstErrors[0]);
        }
        EXPECT_NE(errors.back().find("u1"), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find("事件 e"), std::string::npos) << errors.back();
    }
}

TEST_F(EventItemHandlersTest, APopTipHoldsTheEventUntilItsOkIsPressed) {
    env.Run("e", Item("EventItemShowTip", "SHOW_TIP", "1", "<tipType>COMMON_POP_TIP</tipType><text>ok?</text>") + Talk("2", "after"));
    EXPECT_EQ(env.map.calls, std::vector<std::string>{"ShowTip owner COMMON_POP_TIP ok?"});
    EXPECT_TRUE(env.widgets.shown.empty());
    // Stands for the press of OK. The other tip types let the walk go on at once; this one waits
    // for the map host to report back.
    env.map.FinishOne();
    EXPECT_EQ(env.widgets.shown, std::vector<std::string>{"after"});
}

TEST_F(EventItemHandlersTest, WithoutHostsTheItemsThatNeedThemAreLoggedAndTheWalkGoesOn) {
    // A child map move and a pop tip normally wait for the map to call back. Without a host nobody
    // would, so they have to go on by themselves, each with one error, or the queue would hang.
    queue.SetMapHost(nullptr);
    EXPECT_TRUE(RunsOn(Item("EventItemAddBuff", "ADD_BUFF", "1", "<buffId>b1</buffId>")));
    EXPECT_TRUE(RunsOn(Item("EventItemMoveChildMap", "MOVE_CHILD_MAP", "1", "<childMapId>2</childMapId>")));
    EXPECT_TRUE(RunsOn(Item("EventItemShowTip", "SHOW_TIP", "1", "<tipType>COMMON_POP_TIP</tipType><text>x</text>")));
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    // A map change without a map still ends the event: what follows it never runs.
    EXPECT_FALSE(RunsOn(Item("EventItemMoveMap", "MOVE_MAP", "1", "<mapId>m2</mapId>")));
    EXPECT_FALSE(queue.IsExecutingEvent());

    queue.SetWidgetHost(nullptr);
    // No widget can record anything now, so a parameter change at the end serves as proof: it
    // reaches 5 only if the walk got past both the talk and the aside.
    env.Run("e", Talk("1", "x") + Item("EventItemPlayAside", "PLAY_TEXT_ASIDE", "2", "<asideText>a</asideText>") + AddParameter("3", 1, 5));
    EXPECT_EQ(env.Parameter(1), 5.0f);
    EXPECT_FALSE(queue.IsExecutingEvent());
}

TEST_F(EventItemHandlersTest, AChoiceSplicesThePickedOptionsItems) {
    std::string options = "<options>" + Option("yes", Talk("1.1", "chose yes")) + Option("no", Talk("1.2", "chose no")) + "</options>";
    struct Case {
        std::string item;
        std::string shown;
    } cases[] = {
        {Item("EventItemSelectBranch", "SELECT_BRANCH", "1", "<title>问</title><text>t</text>" + options), "select 问"},
        {Item("EventItemSmallGame", "OPERATION_LITTLE_GAME", "1", "<smallGameId>猜拳</smallGameId>" + options), "select 猜拳"},
        {Item("EventItemCommitPropBranch", "COMMIT_PROP_BRANCH", "1", options), "commit"},
    };
    // A choice, a small game and a prop commit open different panels but handle their options
    // alike: the event holds at the panel, then the picked option's items run before "after".
    for (const Case& c : cases) {
        env.widgets.shown.clear();
        env.Run("e", c.item + Talk("2", "after"));
        EXPECT_EQ(env.widgets.shown, std::vector<std::string>{c.shown});
        // Options are counted from 0, so 1 picks "no".
        env.widgets.Pick(1);
        EXPECT_EQ(env.widgets.shown, (std::vector<std::string>{c.shown, "chose no", "after"}));
    }
}

TEST_F(EventItemHandlersTest, AnEmptyAnswerSplicesNothingAndAChoiceWithoutOptionsGoesOn) {
    env.Run("e", Item("EventItemCommitPropBranch", "COMMIT_PROP_BRANCH", "1", "<options>" + Option("p1", Talk("1.1", "gave")) + "</options>") +
                     Talk("2", "after"));
    // There is just one option, so index 5 matches none of them. The answer still has to release
    // the event, with nothing spliced in.
    env.widgets.Pick(5);
    EXPECT_EQ(env.widgets.shown, (std::vector<std::string>{"commit", "after"}));
    // With no options there is nothing to pick, so the item must go on without waiting for an
    // answer; no Pick is made here.
    EXPECT_TRUE(RunsOn(Item("EventItemSelectBranch", "SELECT_BRANCH", "1", "<title>t</title><options />")));
}

TEST_F(EventItemHandlersTest, VariableItemsChangeTheMapAndGlobalState) {
    env.Run("e", AddParameter("1", 3, 7) + SetSwitch("2", 4, true) +
                     Item("EventItemOperationGlobalSwitch", "OPERATION_GLOBAL_SWITCH", "3", "<key>5</key><value>true</value>") +
                     Item("EventItemOperationProp", "OPERATION_PROP", "4",
                          "<porpId>p1</porpId><operatorType>INCREASE</operatorType><operatorNumber><operatorNumberType>CONSANT"
                          "</operatorNumberType><constantNumber>2</constantNumber></operatorNumber>"));
    EXPECT_EQ(env.Parameter(3), 7.0f);
    MapDataManager& maps = MapDataManager::GetInstance();
    // The last argument selects where the switch is looked up: false for the map's own switch 4,
    // true for global switch 5.
    EXPECT_TRUE(maps.IsSwitchConditionTrue({4, true}, false));
    EXPECT_TRUE(maps.IsSwitchConditionTrue({5, true}, true));
    // A prop change goes to the player host with its operator and amount, and leaves the map
    // variables alone.
    EXPECT_EQ(env.player.calls, std::vector<std::string>{"UpdateProp p1 INCREASE 2"});
}

TEST_F(EventItemHandlersTest, BehaviorDataSendsTheIdOfTheEventRunningTheItemNotItsOwnField) {
    // The data root is a global shared with other tests. It is pointed at this test's directory
    // before Init so that the analytics file is written there, and is put back at the end.
    std::string previousDataRoot = Config::DATA_ROOT;
    Config::DATA_ROOT = env.dir.Path() + "/";
    DataAnalyticsManager::GetInstance().Init();
    env.AddCommonEvent("common", Item("EventItemBehaviorData", "BEHAVIOR_DATA", "1", "<eventId>field</eventId>"));
    env.Run("caller", Item("EventItemBehaviorData", "BEHAVIOR_DATA", "1", "<eventId>field</eventId>") + Exec("2", "common"));
    std::vector<std::string> sent;
    std::ifstream in(env.dir.Path("analytics.jsonl"));
    for (std::string line; std::getline(in, line);) {
        nlohmann::json entry = nlohmann::json::parse(line);
        // Other analytics lines may stand in the same file, so only those carrying the behaviour
        // data are collected, in the order they were written.
        if (entry["params"].contains("GAME_BEHAVIOR_DATA")) sent.push_back(entry["params"]["GAME_BEHAVIOR_DATA"]);
    }
    Config::DATA_ROOT = previousDataRoot;
    DataAnalyticsManager::GetInstance().Reset();
    // The item inside the common event reports "common", not the caller that started it, and the
    // value "field" from the items appears in neither entry.
    EXPECT_EQ(sent, (std::vector<std::string>{"caller", "common"}));
}

}  // namespace
