/*
 * Drives the shared scheduler by hand, passing frame times to Update, and checks when timers fire
 * and when they leave the schedule. A Ticker owns each timer's callback, counts its firings and
 * can run an action from inside the pass, which is how the tests add, remove or throw in the
 * middle of an update. The fixture calls Init before and DeInit after each test, because the
 * scheduler is a singleton. Tests about failures or warnings also listen on the log.
 */
#include "shell/SchedulerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace {

// A timer owner whose Tick does whatever the test wants and counts its firings.
struct Ticker {
    int fired = 0;
    std::function<void()> action;
    void Tick() {
        // Counted before the action runs, so a firing that throws still counts and an action that
        // reads the counter sees its own firing included.
        ++fired;
        if (action) action();
    }
    // Bound to this object's address, so a Ticker must stay in place while scheduled. Each call
    // builds a new Callback, but they compare equal, so a later cb() finds the timer an earlier
    // one added.
    Callback cb() { return Callback::Bind<&Ticker::Tick>(this); }
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler().Init(); }
    void TearDown() override { scheduler().DeInit(); }
    static SchedulerManager& scheduler() { return SchedulerManager::GetInstance(); }

    // Frames (1-based) in which the ticker fired over the given frame times.
    static std::vector<int> FiringFrames(Ticker& ticker, const std::vector<float>& frames) {
        std::vector<int> firing;
        for (size_t i = 0; i < frames.size(); ++i) {
            int before = ticker.fired;
            scheduler().Update(frames[i]);
            if (ticker.fired > before) firing.push_back(static_cast<int>(i) + 1);
        }
        return firing;
    }
};

TEST_F(SchedulerTest, FiringPatterns) {
    struct Case {
        const char* name;
        float interval;
        int loops;
        std::vector<float> frames;
        std::vector<int> expected;
        bool stillScheduled;
    };
    // A loops value of 0 means one firing, 2 means the first firing plus two repeats, and -1
    // repeats without end. With 0.4 s frames and a 1 s interval the sum reaches 1.2 in frame 3.
    // Time then counts from zero again, giving frames 6 and 9; carrying the extra 0.2 s over would
    // bring the second firing forward.
    const std::vector<Case> cases = {
        {"once at zero fires next update", 0.0f, 0, {0.0f, 0.0f}, {1}, false},
        {"interval 1, two repeats, 0.4 s frames", 1.0f, 2, std::vector<float>(10, 0.4f), {3, 6, 9}, false},
        {"one long frame fires once", 0.5f, -1, {3.0f}, {1}, true},
        {"zero interval with zero dt fires every frame", 0.0f, -1, {0.0f, 0.0f, 0.0f}, {1, 2, 3}, true},
        {"not yet due", 2.0f, 0, {0.5f, 0.5f}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a timer bound to a Ticker that no longer exists, and the
        // new Ticker can occupy the same address, so each case starts with a new Init.
        scheduler().Init();
        Ticker ticker;
        ASSERT_TRUE(scheduler().Scheduler(ticker.cb(), c.interval, c.loops));
        EXPECT_EQ(FiringFrames(ticker, c.frames), c.expected);
        EXPECT_EQ(scheduler().IsScheduled(ticker.cb()), c.stillScheduled);
    }
}

TEST_F(SchedulerTest, OnceTimerDoesNotFireWhenAdded) {
    Ticker ticker;
    scheduler().SchedulerOnce(ticker.cb(), 0.0f);
    EXPECT_EQ(ticker.fired, 0);
    // Even a frame of zero length makes a zero delay due.
    scheduler().Update(0.0f);
    EXPECT_EQ(ticker.fired, 1);
    EXPECT_EQ(scheduler().Count(), 0u);
}

TEST_F(SchedulerTest, CallbackIdentityIsObjectAndOperation) {
    Ticker a, b;
    EXPECT_TRUE(a.cb() == a.cb());
    EXPECT_FALSE(a.cb() == b.cb());
    ASSERT_TRUE(scheduler().Scheduler(a.cb(), 1.0f, -1));
    ASSERT_TRUE(scheduler().Scheduler(b.cb(), 1.0f, -1));
    EXPECT_EQ(scheduler().Count(), 2u);
}

TEST_F(SchedulerTest, DuplicateAddIsRefusedAndKeepsTheExistingTimer) {
    Ticker ticker;
    ASSERT_TRUE(scheduler().Scheduler(ticker.cb(), 1.0f, -1));
    scheduler().Update(0.6f);
    // A refused add returns an empty Callback. Had it replaced the timer or restarted its count,
    // the 0.5 s update below would fire nothing; as it is, 0.6 + 0.5 passes the 1 s interval.
    EXPECT_FALSE(scheduler().Scheduler(ticker.cb(), 5.0f, 0));
    scheduler().Update(0.5f);  // the first timer's 1 s interval and its accumulated 0.6 s hold
    EXPECT_EQ(ticker.fired, 1);
}

TEST_F(SchedulerTest, RemovalDuringThePass) {
    Ticker self, remover, victim;
    self.action = [&] { scheduler().RemoveScheduler(self.cb()); };
    remover.action = [&] { scheduler().RemoveScheduler(victim.cb()); };
    scheduler().Scheduler(self.cb(), 0.0f, -1);
    scheduler().Scheduler(remover.cb(), 0.0f, 0);
    // Added last on purpose: the remover runs earlier in the same pass and takes the victim out
    // before its turn, although it was due.
    scheduler().Scheduler(victim.cb(), 0.0f, -1);
    scheduler().Update(0.1f);
    // The second update shows that neither removed timer comes back and that the remover, a
    // one-shot, is gone too.
    scheduler().Update(0.1f);
    EXPECT_EQ(self.fired, 1);
    EXPECT_EQ(remover.fired, 1);
    EXPECT_EQ(victim.fired, 0);
    EXPECT_EQ(scheduler().Count(), 0u);
}

TEST_F(SchedulerTest, TimerAddedDuringThePassWaitsForTheNextFrame) {
    Ticker adder, added;
    adder.action = [&] { scheduler().SchedulerOnce(added.cb(), 0.0f); };
    scheduler().SchedulerOnce(adder.cb(), 0.0f);
    scheduler().Update(0.0f);
    EXPECT_EQ(added.fired, 0);
    scheduler().Update(0.0f);
    EXPECT_EQ(added.fired, 1);
}

TEST_F(SchedulerTest, OnceTimerMayRescheduleItself) {
    Ticker ticker;
    // The finished timer must already be out of the schedule when its callback runs, or this add
    // would be refused as a duplicate. Firings 1 and 2 schedule another and the third does not, so
    // the last two of the five updates find nothing.
    ticker.action = [&] { if (ticker.fired < 3) scheduler().SchedulerOnce(ticker.cb(), 0.0f); };
    scheduler().SchedulerOnce(ticker.cb(), 0.0f);
    for (int i = 0; i < 5; ++i) scheduler().Update(0.0f);
    EXPECT_EQ(ticker.fired, 3);
}

TEST_F(SchedulerTest, FailingCallbackIsLoggedAndKeepsFiring) {
    std::vector<std::string> warnings;
    auto hook = platform::Log::GetInstance().AddHook([&](const platform::LogLine& line) {
        if (line.level == platform::LogLevel::Warning) warnings.push_back(line.text);
    });
    Ticker failing, after;
    failing.action = [] { throw std::runtime_error("boom"); };
    scheduler().Scheduler(failing.cb(), 0.5f, -1);
    scheduler().Scheduler(after.cb(), 0.5f, -1);
    // Four frames of 0.25 s make 1 s, so each 0.5 s timer is due in frames 2 and 4. The second
    // timer stands behind the failing one and shows that the pass continues.
    for (int i = 0; i < 4; ++i) scheduler().Update(0.25f);
    platform::Log::GetInstance().RemoveHook(hook);
    EXPECT_EQ(failing.fired, 2);
    EXPECT_EQ(after.fired, 2);
    EXPECT_EQ(warnings, (std::vector<std::string>{"Update:boom", "Update:boom"}));
}

TEST_F(SchedulerTest, CallbackThrowingANonStandardValueIsLoggedAndThePassGoesOn) {
    std::vector<std::string> warnings;
    auto hook = platform::Log::GetInstance().AddHook([&](const platform::LogLine& line) {
        if (line.level == platform::LogLevel::Warning) warnings.push_back(line.text);
    });
    Ticker failing, after;
    failing.action = [] { throw 42; };
    scheduler().Scheduler(failing.cb(), 0, -1);
    scheduler().Scheduler(after.cb(), 0, -1);
    scheduler().Update(0.1f);
    scheduler().Update(0.1f);
    platform::Log::GetInstance().RemoveHook(hook);
    EXPECT_EQ(failing.fired, 2);
    EXPECT_EQ(after.fired, 2);
    EXPECT_EQ(warnings, (std::vector<std::string>{"Update:unknown exception", "Update:unknown exception"}));
}

TEST_F(SchedulerTest, RemovingNothingWarns) {
    std::vector<std::string> warnings;
    // Takes lines of every level, so the comparison below also proves that the unknown callback
    // logged nothing.
    auto hook = platform::Log::GetInstance().AddHook([&](const platform::LogLine& line) { warnings.push_back(line.text); });
    scheduler().RemoveScheduler(Callback());
    Ticker unknown;
    scheduler().RemoveScheduler(unknown.cb());  // not scheduled: silently nothing
    platform::Log::GetInstance().RemoveHook(hook);
    EXPECT_EQ(warnings, std::vector<std::string>{"RemoveScheduler Action: null"});
}

TEST_F(SchedulerTest, CancellingAHandleStopsItsTimerAndEmptiesItQuietly) {
    Ticker ticker;
    Callback handle = scheduler().Scheduler(ticker.cb(), 1.0f, -1);
    ASSERT_TRUE(handle);
    // Cancel takes the handle by reference and clears it, which makes a second Cancel on the same
    // handle a quiet no-op.
    scheduler().Cancel(handle);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(scheduler().IsScheduled(ticker.cb()));
    std::vector<std::string> warnings;
    auto hook = platform::Log::GetInstance().AddHook([&](const platform::LogLine& line) { warnings.push_back(line.text); });
    scheduler().Cancel(handle);  // an empty handle: nothing to do, nothing to warn about
    platform::Log::GetInstance().RemoveHook(hook);
    EXPECT_TRUE(warnings.empty());
    // Two frames of 1 s would each have reached the interval had the timer survived.
    EXPECT_TRUE(FiringFrames(ticker, {1, 1}).empty());
}

}  // namespace
