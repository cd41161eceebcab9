#pragma once
// The game's timer service, ticked once per frame. Timers are keyed by their callback (see
// Callback): adding one that is already scheduled is refused, and the callback is the handle
// with which its owner removes it. Callbacks may add and remove timers while the pass runs.
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/Callback.h"

struct SchedulerItem {
    float mIntervalTime = 0;
    float mTime = 0;
    int32_t mLoopTimes = 0;
};

class SchedulerManager {
public:
    static SchedulerManager& GetInstance();

    bool Init();
    void DeInit();

    // Returns the callback as its handle, or an empty Callback (and logs an error) when the
    // callback is empty or already scheduled; the existing timer is then left as it was.
    Callback Scheduler(const Callback& callback, float intervalTime, int32_t loopTimes);
    Callback SchedulerOnce(const Callback& callback, float intervalTime);
    void RemoveScheduler(const Callback& callback);
    // Removes the timer of a handle that Scheduler or SchedulerOnce returned, if it holds one,
    // and empties the handle.
    void Cancel(Callback& handle);
    bool IsScheduled(const Callback& callback) const;
    // Seconds until a scheduled callback next runs; none when it is not scheduled.
    std::optional<float> TimeLeft(const Callback& callback) const;
    size_t Count() const;

    // Advances every timer by dt seconds and fires those that are due.
    void Update(float dt);
    // The dt of the running (or last) pass: the frame time every-frame timers advance by.
    float FrameTime() const { return mFrameTime; }
    // Seconds until the first timer with an interval falls due (every-frame timers advance by
    // whatever time passed and are left out); a large number when there is none.
    float SecondsUntilNextDue() const;

private:
    SchedulerManager() = default;
    struct Entry {
        Callback callback;
        SchedulerItem item;
        bool alive = true;
    };
    Entry* Find(const Callback& callback);
    const Entry* Find(const Callback& callback) const;

    // Kept in insertion order. During a pass removed entries are only marked, so indices stay
    // valid, and swept when the pass ends; nothing is allocated per frame in steady state.
    std::vector<Entry> schedulerList;
    bool mInPass = false;
    bool mNeedsSweep = false;
    float mFrameTime = 0;
};
