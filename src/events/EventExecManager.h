#pragma once
// The event queue: queued events run strictly one after another, each in its own executor.
// Element triggers queue their events here (AddEvent); the map controller initialises the queue
// when a map has loaded and clears it when the map goes away. A save while an event runs keeps
// the queue's progress (EventQueueState).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/EventElementRef.h"
#include "map/EventData.h"
#include "shell/Callback.h"

class EventExecutor;
class IEventMapHost;
class IEventWidgetHost;

class EventExecManager {
public:
    static EventExecManager& GetInstance();

    // callback runs each time the queue runs empty. From now on events are accepted.
    void InitManager(std::function<void()> callback);
    // Abandons the running event (a pending delay is cancelled, late answers are ignored),
    // drops the queue and the callback; events are dropped until the next InitManager.
    void ClearManager();

    // Starts the first queued event when none runs (events restored from a save wait for this).
    void StartQueued() {
        if (!curEventExecutor) ExecEvent();
    }
    // Queues an event owned by element; it starts inside this call when nothing runs.
    void AddEvent(const std::string& eventId, const EventItemList& events, const EventElementRef& element);
    bool IsExecutingEvent() const { return curEventExecutor != nullptr; }
    bool IsInited() const { return isStatusInited; }

    // The map controller and the widget layer; either may be nullptr (unregistered).
    void SetMapHost(IEventMapHost* host) { mMapHost = host; }
    void SetWidgetHost(IEventWidgetHost* host) { mWidgetHost = host; }
    IEventMapHost* GetMapHost() const { return mMapHost; }
    IEventWidgetHost* GetWidgetHost() const { return mWidgetHost; }

    // For inspection (automation): the running top-level executor or nullptr, and the queue
    // length including the running event.
    const EventExecutor* GetCurEventExecutor() const { return curEventExecutor.get(); }
    size_t QueueLength() const { return eventExecutorList.size(); }
    // The ids of the queued events in order, the running one first.
    std::vector<std::string> QueuedEventIds() const;
    // The watchdog: how long the innermost executor has waited on an item nobody can answer,
    // the limit after which it is ended, and how many waits it has ended so far.
    static constexpr float kStuckSeconds = 600.0f;
    float StuckSeconds() const { return mStuck.seconds; }
    uint64_t WatchdogEnds() const { return mWatchdogEnds; }
    // Bumped by ClearManager; continuations issued before it are stale.
    uint64_t Generation() const { return mGeneration; }

private:
    friend class EventQueueState;
    EventExecManager() = default;
    void ExecEvent();
    void EventExecFinished(bool allEventEnd);
    // Once a second while initialised: ends an executor stuck on an item nobody can answer.
    void WatchdogTick();

    std::vector<std::shared_ptr<EventExecutor>> eventExecutorList;
    std::shared_ptr<EventExecutor> curEventExecutor;
    bool isStatusInited = false;
    std::function<void()> allFinishedCallback;
    IEventMapHost* mMapHost = nullptr;
    IEventWidgetHost* mWidgetHost = nullptr;
    uint64_t mGeneration = 1;
    // ExecEvent loops instead of nesting when an event ends inside the start of another.
    bool mInExecEvent = false;
    bool mExecAgain = false;
    // The wait the watchdog has seen unanswerable, and for how long.
    struct StuckWait {
        const EventExecutor* executor = nullptr;
        uint64_t serial = 0;
        float seconds = 0.0f;
    };
    StuckWait mStuck;
    uint64_t mWatchdogEnds = 0;
};
