// The event queue saved as plain data and restored after a restart: the event goes on from the
// item it waited on, with nothing done twice and nothing lost.
#include "events/EventQueueState.h"

#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "events/EventExecManager.h"
#include "events/EventExecutor.h"

namespace {

using namespace eventtest;

// An event of the map: +1, talk, +10 inside a branch, a 10 s delay, +100, a choice, +1000.
const std::string kStory = AddParameter("a", 1, 1) + Talk("b", "你好") +
                           Branch("c", ParameterCondition(1, "E", 1), AddParameter("c1", 1, 10) + Delay("c2", "10") + AddParameter("c3", 1, 100)) +
                           Item("EventItemSelectBranch", "SELECT_BRANCH", "d",
                                "<title>问</title><text>t</text><options>" + Option("yes", AddParameter("d1", 1, 1000)) + "</options>") +
                           AddParameter("e", 1, 10000);

class EventQueueStateTest : public ::testing::Test {
protected:
    void SetUp() override { env.LoadMap({{"story", kStory}, {"other", AddParameter("o", 2, 1) + Talk("o2", "再见")}}); }
    void Start(const std::string& id) {
        EventExecManager::GetInstance().AddEvent(id, MapDataManager::GetInstance().GetMapEvent(id)->events, {});
    }
    // A restart: the queue is gone and comes back from what was saved.
    int Restart(const platform::Json& saved) {
        EventExecManager& events = EventExecManager::GetInstance();
        events.ClearManager();
        env.widgets.shown.clear();
        events.InitManager([] {});
        int restored = EventQueueState::Restore(saved, "m");
        events.StartQueued();
        return restored;
    }
    float Progress() { return env.Parameter(1); }

    EventEnvironment env{"queue-state"};
};

TEST_F(EventQueueStateTest, ATalkADelayAndAChoiceGoOnAfterARestart) {
    env.widgets.autoAnswer = false;
    Start("story");
    Start("other");  // queued behind: saved and restored too
    ASSERT_EQ(env.widgets.shown, std::vector<std::string>{"你好"});
    EXPECT_EQ(Progress(), 1);

    // Saved while the talk waits: it shows again, the +1 before it is not done twice.
    platform::Json atTalk = EventQueueState::Capture("m");
    ASSERT_EQ(Restart(atTalk), 2);
    EXPECT_EQ(env.widgets.shown, std::vector<std::string>{"你好"});
    EXPECT_EQ(Progress(), 1);
    env.widgets.Answer();
    EXPECT_EQ(Progress(), 11);

    // Saved 4 s into the delay: it goes on with 6 s left.
    env.Step(4);
    platform::Json inDelay = EventQueueState::Capture("m");
    EXPECT_NEAR(inDelay["queue"][0]["delay_left"].get<float>(), 6.0f, 1e-3f);
    ASSERT_EQ(Restart(inDelay), 2);
    env.Step(5.9f);
    EXPECT_EQ(Progress(), 11);
    env.Step(0.2f);
    EXPECT_EQ(Progress(), 111);
    ASSERT_EQ(env.widgets.shown, std::vector<std::string>{"select 问"});

    // Saved while the choice waits: it is asked again, the chosen option runs once.
    platform::Json atChoice = EventQueueState::Capture("m");
    ASSERT_EQ(Restart(atChoice), 2);
    ASSERT_EQ(env.widgets.shown, std::vector<std::string>{"select 问"});
    env.widgets.Pick(0);
    EXPECT_EQ(Progress(), 11111);
    // Then the queued event.
    EXPECT_EQ(env.Parameter(2), 1);
    EXPECT_EQ(env.widgets.shown.back(), "再见");
    env.widgets.Answer();
    EXPECT_TRUE(EventQueueState::Capture("m").is_null());
}

TEST_F(EventQueueStateTest, ACommonEventWaitedForGoesOnInsideItsCaller) {
    env.widgets.autoAnswer = false;
    env.AddCommonEvent("inner", AddParameter("i1", 1, 10) + Talk("i2", "里面") + AddParameter("i3", 1, 100));
    env.LoadMap({{"outer", AddParameter("x1", 1, 1) + Exec("x2", "inner") + AddParameter("x3", 1, 1000)}});
    Start("outer");
    ASSERT_EQ(Progress(), 11);
    platform::Json saved = EventQueueState::Capture("m");
    ASSERT_TRUE(saved["queue"][0].contains("child"));
    ASSERT_EQ(Restart(saved), 1);
    EXPECT_EQ(env.widgets.shown, std::vector<std::string>{"里面"});
    env.widgets.Answer();
    EXPECT_EQ(Progress(), 1111);
    EXPECT_FALSE(EventExecManager::GetInstance().IsExecutingEvent());
}

// An event changed in the content, or saved on another map, is dropped with a warning; the
// other saved events still go on.
TEST_F(EventQueueStateTest, AnEventThatCanNoLongerBeResumedIsDroppedWithAWarning) {
    env.widgets.autoAnswer = false;
    Start("story");
    Start("other");
    platform::Json saved = EventQueueState::Capture("m");
    {
        testsupport::LogCapture log;
        EXPECT_EQ(EventQueueState::Restore(saved, "another_map"), 0);
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    }
    // The story's talk is now a tip: its saved place no longer matches.
    env.LoadMap({{"story", AddParameter("a", 1, 1) + AddParameter("b", 1, 5)}, {"other", AddParameter("o", 2, 1) + Talk("o2", "再见")}});
    testsupport::LogCapture log;
    EXPECT_EQ(Restart(saved), 1);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    EXPECT_EQ(env.widgets.shown, std::vector<std::string>{"再见"});
    EXPECT_EQ(env.Parameter(2), 1) << "the queued event had not started: it runs from its start";
}

}  // namespace
