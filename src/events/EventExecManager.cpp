/*
 * Runs queued events in turn and moves on when one reports its end. The running executor stays at
 * the front of eventExecutorList until its finish callback reaches EventExecFinished, which drops
 * it and calls ExecEvent for the next. InitManager has to come before AddEvent, which otherwise
 * drops the event. mGeneration ties each executor and its finish callback to the queue it was made
 * for, so an end reported after ClearManager is ignored.
 */
#include "events/EventExecManager.h"

#include "events/EventExecutor.h"
#include "platform/Log.h"
#include "shell/SchedulerManager.h"

namespace {
// How often the watchdog looks, in game seconds.
constexpr float kWatchdogInterval = 1.0f;
}  // namespace

EventExecManager& EventExecManager::GetInstance() {
    static EventExecManager instance;
    return instance;
}

void EventExecManager::InitManager(std::function<void()> callback) {
    allFinishedCallback = std::move(callback);
    isStatusInited = true;
    Callback watchdog = Callback::Bind<&EventExecManager::WatchdogTick>(this);
    // A repeated InitManager only replaces the callback; a second watchdog would count every wait
    // twice.
    if (!SchedulerManager::GetInstance().IsScheduled(watchdog)) SchedulerManager::GetInstance().Scheduler(watchdog, kWatchdogInterval, -1);
}

void EventExecManager::ClearManager() {
    // Comes first, so that the old executors are stale and their finish callbacks no longer match
    // before anything is cleared.
    ++mGeneration;
    std::shared_ptr<EventExecutor> running = std::move(curEventExecutor);
    curEventExecutor = nullptr;
    if (running) running->Clear();
    eventExecutorList.clear();
    allFinishedCallback = nullptr;
    isStatusInited = false;
    mStuck = {};
    SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&EventExecManager::WatchdogTick>(this));
}

void EventExecManager::AddEvent(const std::string& eventId, const EventItemList& events, const EventElementRef& element) {
    if (!isStatusInited) return;
    auto finish = [this, generation = mGeneration](bool allEventEnd) {
        if (generation == mGeneration) EventExecFinished(allEventEnd);
    };
    eventExecutorList.push_back(std::make_shared<EventExecutor>(eventId, events, element, std::move(finish), mGeneration));
    if (!curEventExecutor) ExecEvent();
}

void EventExecManager::ExecEvent() {
    // An event that ends inside the start of another asks for one more round instead of nesting.
    if (mInExecEvent) {
        mExecAgain = true;
        return;
    }
    mInExecEvent = true;
    do {
        mExecAgain = false;
        if (curEventExecutor) break;
        if (!eventExecutorList.empty()) {
            curEventExecutor = eventExecutorList.front();
            std::shared_ptr<EventExecutor> running = curEventExecutor;
            running->Exec();
        } else if (allFinishedCallback) {
            // Called through a copy, because the callback may call InitManager or ClearManager,
            // which replace the stored function while it runs.
            std::function<void()> callback = allFinishedCallback;
            callback();
        }
    } while (mExecAgain);
    mInExecEvent = false;
}

void EventExecManager::EventExecFinished(bool allEventEnd) {
    if (allEventEnd)
        eventExecutorList.clear();
    else if (!eventExecutorList.empty())
        eventExecutorList.erase(eventExecutorList.begin());
    curEventExecutor = nullptr;
    ExecEvent();
}

std::vector<std::string> EventExecManager::QueuedEventIds() const {
    std::vector<std::string> ids;
    for (const auto& executor : eventExecutorList) ids.push_back(executor->EventId());
    return ids;
}

void EventExecManager::WatchdogTick() {
    if (!curEventExecutor) {
        mStuck = {};
        return;
    }
    EventExecutor& waiting = curEventExecutor->Innermost();
    const EventExecutorState& state = waiting.State();
    if (!state.waitingItem || waiting.CanBeAnswered()) {
        mStuck = {};
        return;
    }
    // Another executor or serial means a new wait, counted from zero. With ticks of 1 second and a
    // limit of 600, the 600th tick in a row still returns and the 601st ends the executor.
    if (mStuck.executor != &waiting || mStuck.serial != waiting.WaitSerial()) mStuck = {&waiting, waiting.WaitSerial(), 0.0f};
    mStuck.seconds += kWatchdogInterval;
    if (mStuck.seconds <= kStuckSeconds) return;
    platform::LogError("事件等待的步骤已无法应答，已结束：" + state.eventId + " 步骤 " + MapText(state.waitingItem->uniqueId));
    mStuck = {};
    ++mWatchdogEnds;
    // Only the innermost executor is ended; as it reports false, a parent waiting for it goes on
    // with its next item.
    std::shared_ptr<EventExecutor> keep = waiting.shared_from_this();
    keep->EventBreak(false);
}
