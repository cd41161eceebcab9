// The queue and the walk: order, splicing, gotos, common events, ends, delays, travel, stale
// answers and the watchdog, on events written in the map file format.
#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "platform/Log.h"

using namespace eventtest;
using platform::LogLevel;

namespace {

// Fixture for tests that put events into the queue through env and then read what the talk widgets
// showed, how often the queue reported itself empty and what was logged. Talks are answered at
// once unless a test sets autoAnswer to false; then a talk holds its event until Answer is called.
class EventExecManagerTest : public ::testing::Test {
protected:
    // The queue is a singleton, so it outlives each fixture and its state is shared by every test
    // in the process.
    EventExecManager& queue = EventExecManager::GetInstance();
    EventEnvironment env{"events"};
    testsupport::LogCapture log;

    std::vector<std::string> Shown() const { return env.widgets.shown; }
};

TEST_F(EventExecManagerTest, AnEventOfImmediateItemsRunsInsideAddEventAndReportsTheEmptyQueueOnce) {
    env.Run("e", Talk("1", "A") + Talk("2", "B"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(queue.IsExecutingEvent());
    EXPECT_EQ(env.allFinished, 1);
    // An event without items still passes through the queue and reports it empty, which takes the
    // count from 1 to 2.
    env.Run("f", "");
    EXPECT_EQ(env.allFinished, 2);
}

TEST_F(EventExecManagerTest, QueuedEventsRunOneAfterAnotherInOrder) {
    env.widgets.autoAnswer = false;
    env.Run("first", Talk("1", "first"));
    env.Run("second", Talk("1", "second"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"first"});
    // The running event stays in the queue until it ends, so the length counts "first" as well as
    // "second".
    EXPECT_EQ(queue.QueueLength(), 2u);
    EXPECT_EQ(queue.GetCurEventExecutor()->EventId(), "first");
    // One answer ends "first" and starts "second" in the same call. The empty-queue callback must
    // stay silent here, since an event is still left; it fires after the second answer.
    env.widgets.Answer();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(env.allFinished, 0);
    env.widgets.Answer();
    EXPECT_EQ(env.allFinished, 1);
}

TEST_F(EventExecManagerTest, EventsAreDroppedUntilTheQueueIsInitialised) {
    // ClearManager takes the queue out of its initialised state, and an event added from then on
    // is dropped instead of being kept for the next InitManager.
    queue.ClearManager();
    env.Run("e", Talk("1", "A"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(queue.IsInited());
}

TEST_F(EventExecManagerTest, ABranchSplicesTheChosenListBeforeTheItemsAfterIt) {
    struct Case {
        const char* judge;
        std::vector<std::string> expected;
    } cases[] = {{"E", {"A", "B", "C"}}, {"NE", {"F", "C"}}};
    // Parameter 1 has not been set and reads as 0. "E" 0 therefore holds and gives A, B, while
    // "NE" 0 fails and gives F; C follows in both cases because it stands after the branch.
    for (const Case& c : cases) {
        env.widgets.shown.clear();
        env.Run("e", Branch("1", ParameterCondition(1, c.judge, 0), Talk("1.1", "A") + Talk("1.2", "B"), Talk("1.3", "F")) + Talk("2", "C"));
        EXPECT_EQ(Shown(), c.expected) << c.judge;
    }
}

TEST_F(EventExecManagerTest, AMultiWayBranchSplicesTheFirstArmThatHolds) {
    // Builds one arm of the multi-way branch. An arm keeps its condition directly under
    // <parameters>, so the outer OperatorNumberCondition tags are cut off by length: 25 characters
    // in front and 51 in total. The condition must begin and end with exactly these tags, without
    // attributes or spaces.
    auto judge = [](const std::string& condition, const std::string& items) {
        return "<JudgeItem><parameters>" + condition.substr(std::string("<OperatorNumberCondition>").size(),
                                                            condition.size() - std::string("<OperatorNumberCondition></OperatorNumberCondition>").size()) +
               "</parameters><events>" + items + "</events></JudgeItem>";
    };
    // With parameter 1 at 0, the first arm (0 > 0) fails and the second (0 = 0) holds. The third
    // (0 < 1) would hold too, but it comes later, so its "second" must not appear.
    std::string arms = judge(ParameterCondition(1, "GT", 0), Talk("1.1", "never")) + judge(ParameterCondition(1, "E", 0), Talk("1.2", "first")) +
                       judge(ParameterCondition(1, "LT", 1), Talk("1.3", "second"));
    env.Run("e", Item("EventItemConditionSwitch", "CONDITION_BRANCH_MORE", "1", "<judgeItems>" + arms + "</judgeItems>") + Talk("2", "after"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"first", "after"}));
}

TEST_F(EventExecManagerTest, ATagLoopRepeatsWhileItsConditionHolds) {
    // The parameter is 1, 2 and 3 when the branch tests it. The goto is taken at 1 and 2, and at 3
    // the condition fails and the walk falls through to B, which gives three A and a final value
    // of 3.
    env.Run("e", Tag("1", "t") + AddParameter("2", 1, 1) + Talk("3", "A") + Branch("4", ParameterCondition(1, "LT", 3), Goto("4.1", "t")) +
                     Talk("5", "B"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "A", "A", "B"}));
    EXPECT_EQ(env.Parameter(1), 3.0f);
}

TEST_F(EventExecManagerTest, AGotoIntoABranchRunsTheRestOfTheBranchThenTheItemsAfterIt) {
    // The branch's condition is false, yet the goto lands inside its true list.
    env.Run("e", Goto("1", "x") + Talk("2", "skipped") +
                     Branch("3", ParameterCondition(1, "GT", 5), Talk("3.1", "a") + Tag("3.2", "x") + Talk("3.3", "b")) + Talk("4", "c"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "c"}));
}

TEST_F(EventExecManagerTest, AGotoSearchesTheOptionsOfAChoiceButNotAMultiWayBranch) {
    std::string select = Item("EventItemSelectBranch", "SELECT_BRANCH", "2", "<title>t</title><options>" + Option("o1", Talk("2.1", "x")) +
                                                                              Option("o2", Tag("2.2", "inOption") + Talk("2.3", "y")) + "</options>");
    std::string more = Item("EventItemConditionSwitch", "CONDITION_BRANCH_MORE", "3",
                            "<judgeItems><JudgeItem><events>" + Tag("3.1", "inJudge") + "</events></JudgeItem></judgeItems>");
    env.Run("e", Goto("1", "inOption") + select + more + Talk("4", "after"));
    // The goto lands behind the tag inside option o2, so the choice itself is not asked: a panel
    // would have added its own entry to the list. When the option's items run out, the walk goes
    // on behind the choice.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"y", "after"}));
    env.widgets.shown.clear();
    env.Run("f", Goto("1", "inJudge") + Talk("2", "next"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"next"});
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"跳转标签失败:inJudge"});
}

TEST_F(EventExecManagerTest, AGotoDiscardsWhatEarlierBranchesSplicedIn) {
    // The goto runs while "spliced" is still pending in front of the event's own items. Landing on
    // "end" has to throw that pending item away, or it would be shown before or after "last".
    env.Run("e", Branch("1", ParameterCondition(1, "E", 0), Goto("1.1", "end") + Talk("1.2", "spliced")) + Talk("2", "skipped") +
                     Tag("3", "end") + Talk("4", "last"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"last"});
}

TEST_F(EventExecManagerTest, CommonEventsRunInAChildAndTheirEndItemsReachAsFarAsTheyShould) {
    // The first end item stops just the common event that holds it, so its caller continues. The
    // second one stops the caller as well and empties the queue behind it.
    env.AddCommonEvent("cur", Talk("1", "in cur") + CurEnd("2") + Talk("3", "never"));
    env.AddCommonEvent("all", Talk("1", "in all") + AllEnd("2") + Talk("3", "never"));
    env.Run("caller", Exec("1", "cur") + Talk("2", "caller goes on"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"in cur", "caller goes on"}));

    env.widgets.shown.clear();
    env.widgets.autoAnswer = false;
    env.Run("caller", Exec("1", "all") + Talk("2", "never"));
    // Queued while the talk "in all" is still waiting, so that there is something for the end item
    // to drop when the answer lets the walk reach it.
    env.Run("queued", Talk("1", "dropped"));
    env.widgets.Answer();
    EXPECT_EQ(Shown(), std::vector<std::string>{"in all"});
    EXPECT_FALSE(queue.IsExecutingEvent());
    EXPECT_EQ(queue.QueueLength(), 0u);
}

TEST_F(EventExecManagerTest, TagsAreLocalToTheCommonEventThatHoldsThem) {
    // The goto looks for "t" in its own event and misses the one in the caller. A failed goto logs
    // a warning and the walk goes on with the next item, which is why "common after goto" is
    // shown.
    env.AddCommonEvent("common", Goto("1", "t") + Talk("2", "common after goto"));
    env.Run("caller", Exec("1", "common") + Tag("2", "t") + Talk("3", "caller"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"common after goto", "caller"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"跳转标签失败:t"});
}

TEST_F(EventExecManagerTest, AMapEventIsFoundWhenNoCommonEventHasTheId) {
    env.LoadMap({{"mapOwn", Talk("1", "map event")}});
    // "mapOwn" is not a common event and is found on the loaded map. "missing" is in neither
    // place, so it is logged and stepped over without ending the caller.
    env.Run("caller", Exec("1", "mapOwn") + Exec("2", "missing") + Talk("3", "after"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"map event", "after"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"找不到执行事件：missing"});
}

TEST_F(EventExecManagerTest, ACommonEventThatCallsItselfIsCutOffAndTheWalkGoesOn) {
    // Without a depth limit this would nest for ever. The addition stands before the call, so the
    // parameter counts how many nested executors really ran.
    env.AddCommonEvent("self", AddParameter("1", 1, 1) + Exec("2", "self"));
    env.Run("caller", Exec("1", "self") + Talk("2", "after"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"after"});
    // The caller is the first of the nested executors; each of the others added 1.
    EXPECT_EQ(env.Parameter(1), static_cast<float>(EventExecutor::kMaxDepth - 1));
    // The cut-off is logged once, at the deepest level, and not again by the executors that return
    // through it.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(env.allFinished, 1);
}

TEST_F(EventExecManagerTest, AllEventEndDropsTheQueuedEvents) {
    env.widgets.autoAnswer = false;
    env.Run("first", Talk("1", "first") + AllEnd("2") + Talk("3", "never"));
    env.Run("second", Talk("1", "second"));
    env.Run("third", Talk("1", "third"));
    // The answer moves "first" on to its end item, which removes "second" and "third" before
    // either starts. The callback still comes, and just once for the whole queue.
    env.widgets.Answer();
    EXPECT_EQ(Shown(), std::vector<std::string>{"first"});
    EXPECT_EQ(queue.QueueLength(), 0u);
    EXPECT_EQ(env.allFinished, 1);
}

TEST_F(EventExecManagerTest, AQueuedEventRunsEvenIfItsConditionChangedBeforeItStarted) {
    // The condition is the trigger's to test when it queues; the queue runs what it was given.
    env.widgets.autoAnswer = false;
    env.Run("first", Talk("1", "first") + SetSwitch("2", 9, true));
    env.Run("second", Talk("1", "second"));
    env.widgets.Answer();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(EventExecManagerTest, ADelayWaitsForTheTimerAndLeavingTheMapCancelsIt) {
    env.Run("e", Delay("1", "2") + Talk("2", "after delay"));
    env.Step(1.5f);
    EXPECT_TRUE(Shown().empty());
    // 1.5 + 0.6 = 2.1 s, just past the 2 s delay; after the first step alone the event still had
    // to wait.
    env.Step(0.6f);
    EXPECT_EQ(Shown(), std::vector<std::string>{"after delay"});

    env.widgets.shown.clear();
    env.Run("e", Delay("1", "2") + Talk("2", "never"));
    env.Step(1.0f);
    queue.ClearManager();
    // Clearing the queue must also take the delay's timer out of the scheduler, or it would fire
    // later for an event that is gone. The long step below would bring that to light.
    EXPECT_EQ(SchedulerManager::GetInstance().Count(), 0u);
    env.Step(5.0f);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(EventExecManagerTest, ANegativeOrNonFiniteDelayWaitsNoTime) {
    for (const char* seconds : {"-3", "NaN", "INF"}) {
        env.widgets.shown.clear();
        env.Run("e", Delay("1", seconds) + Talk("2", "after"));
        // A step of no length is enough to release the event, so none of these values may turn
        // into a wait, least of all an endless one for NaN or infinity.
        env.Step(0.0f);
        EXPECT_EQ(Shown(), std::vector<std::string>{"after"}) << seconds;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

TEST_F(EventExecManagerTest, MoveMapEndsTheEventAndTheQueueBeforeTheTravel) {
    std::string move = Item("EventItemMoveMap", "MOVE_MAP", "2", "<mapId>map2</mapId><childMapId>3</childMapId>");
    env.widgets.autoAnswer = false;
    env.Run("first", Talk("1", "first") + move + Talk("3", "never"));
    env.Run("second", Talk("1", "second"));
    // The answer leads to the map change, which ends "first" at that item and drops "second". The
    // callback has run although the map was never told to finish, and the queue is left
    // uninitialised, so further events need a new InitManager.
    env.widgets.Answer();
    EXPECT_EQ(env.map.calls, std::vector<std::string>{"MoveMap map2 3"});
    EXPECT_EQ(Shown(), std::vector<std::string>{"first"});
    EXPECT_EQ(env.allFinished, 1);
    EXPECT_FALSE(queue.IsInited());
}

TEST_F(EventExecManagerTest, AMoveToAChildMapWaitsForTheMap) {
    env.Run("e", Item("EventItemMoveChildMap", "MOVE_CHILD_MAP", "1", "<childMapId>2</childMapId><delivery>true</delivery>") + Talk("2", "after"));
    EXPECT_EQ(env.map.calls, std::vector<std::string>{"MoveChildMap 2 send"});
    EXPECT_TRUE(Shown().empty());
    // Stands for the map reporting that the move is complete. Until then the event holds at its
    // first item, unlike with a change to another map.
    env.map.FinishOne();
    EXPECT_EQ(Shown(), std::vector<std::string>{"after"});
}

TEST_F(EventExecManagerTest, AnAnswerForAnAbandonedEventDoesNotTouchTheNewQueue) {
    env.widgets.autoAnswer = false;
    env.Run("old", Talk("1", "old") + Talk("2", "old second"));
    // Keeps a copy, because the talk of the new event puts its own callback in this place.
    IEventWidgetHost::Done oldAnswer = env.widgets.talkDone;
    queue.ClearManager();
    // The queue has to be initialised again after ClearManager, or the new event would be dropped
    // and the late answer would have nothing to disturb.
    queue.InitManager([&] { ++env.allFinished; });
    env.Run("new", Talk("1", "new") + Talk("2", "new second"));
    oldAnswer();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(queue.GetCurEventExecutor()->EventId(), "new");
    // Still waiting on its first talk. Had the old answer been taken for the new event, the walk
    // would stand on item "2" and "new second" would be in the list.
    EXPECT_EQ(queue.GetCurEventExecutor()->State().waitingItem->uniqueId, "1");
}

TEST_F(EventExecManagerTest, AContinuationRunsAtMostOnce) {
    env.widgets.autoAnswer = false;
    env.Run("e", Talk("1", "A") + Talk("2", "B") + Talk("3", "C"));
    IEventWidgetHost::Done first = env.widgets.talkDone;
    first();
    // The second call comes while B is waiting. If the continuation were not used up by the first
    // call, it would count as the answer to B and show C.
    first();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventExecManagerTest, AnEndlessGotoLoopIsEndedAndTheQueueGoesOn) {
    // No item in this loop waits, so without a limit on jumps the call would not return. The limit
    // ends the event with an error that names it, and the queue remains usable for the next one.
    env.Run("loop", Tag("1", "t") + Goto("2", "t"));
    env.Run("next", Talk("1", "next runs"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"next runs"});
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("loop"), std::string::npos);
    EXPECT_EQ(env.allFinished, 2);
}

// A loop that waits on every pass (here a delay of no time, one frame) and grants something each
// time is ended after its jumps run out, not left to grant for ever.
TEST_F(EventExecManagerTest, ALoopThatWaitsOnEveryPassEndsAfterItsJumpsRunOut) {
    env.Run("grant", Tag("1", "t") + AddParameter("2", 1, 1) + Delay("3", "0") + Goto("4", "t"));
    for (int frame = 0; frame < EventExecutor::kMaxGotosPerRun + 10; ++frame) env.Step(0.0f);
    // The first pass adds 1 before any jump, and each permitted jump brings one more pass: a limit
    // of 3 would give 4. The ten spare frames above show that nothing is added once the event has
    // been ended.
    EXPECT_EQ(env.Parameter(1), static_cast<float>(EventExecutor::kMaxGotosPerRun + 1));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("grant"), std::string::npos);
    EXPECT_EQ(env.allFinished, 1);
}

TEST_F(EventExecManagerTest, AWaitThatNobodyCanAnswerIsEndedAfterTenMinutes) {
    env.widgets.autoAnswer = false;
    env.Run("stuck", Talk("1", "A") + Talk("2", "never"));
    env.Run("next", Talk("1", "next"));
    // Still held by the panel: the player may answer any time.
    for (int i = 0; i < 700; ++i) env.Step(1.0f);
    // 700 s is longer than the ten-minute limit, but the widget still holds the callback, so an
    // answer remains possible and the time does not count.
    EXPECT_TRUE(queue.IsExecutingEvent());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The panel dropped the request (replaced or closed without answer).
    env.widgets.talkDone = nullptr;
    // The limit runs from the moment the callback is gone. After 599 s the event is still there;
    // the three steps that follow carry it past 600 s.
    for (int i = 0; i < 599; ++i) env.Step(1.0f);
    EXPECT_EQ(queue.GetCurEventExecutor()->EventId(), "stuck");
    for (int i = 0; i < 3; ++i) env.Step(1.0f);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("stuck"), std::string::npos);
    // The stuck event is ended, not moved on: "never" stays unshown and the queue starts "next".
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "next"}));
}

TEST_F(EventExecManagerTest, AnEmptyEntryOfAListBuiltByCodeIsSkipped) {
    auto event = ReadEvent("e", Talk("1", "A"));
    ASSERT_TRUE(event);
    // The null entry comes first, so the walk must step over it before it can reach the talk.
    std::vector<EventItemPtr> items{nullptr, event->events->front()};
    queue.AddEvent("e", items, {});
    EXPECT_EQ(Shown(), std::vector<std::string>{"A"});
    EXPECT_EQ(env.allFinished, 1);
}

TEST_F(EventExecManagerTest, AHundredThousandImmediateItemsRunWithoutDeepeningTheStack) {
    EventItemList items;
    // The list is optional and starts without a value; it has to be created before items can be
    // pushed into it.
    items.emplace();
    for (int i = 0; i < 100000; ++i) {
        auto item = std::make_shared<EventItemOperationGlobalParameter>();
        item->type = EventType::OPERATION_GLOBAL_PARAMETER;
        item->key = 4;
        item->operatorType = OperatorType::INCREASE;
        item->opertorNumber.emplace().operatorNumberType = OperatorNumberType::CONSANT;
        item->opertorNumber->constantNumber = 1;
        items->push_back(item);
    }
    // These items finish at once. If each one called the next from inside its own handler, the
    // calls would nest 100000 deep and could exhaust the stack, so the walk has to be a loop.
    queue.AddEvent("long", items, {});
    // A float holds whole numbers exactly up to 16777216, so adding 1 a hundred thousand times
    // loses nothing and the exact comparison is valid.
    EXPECT_EQ(MapDataManager::GetInstance().GetGlobalParemeterValue(4, true), 100000.0f);
    EXPECT_EQ(env.allFinished, 1);
}

}  // namespace
