/*
 * Runs timed callbacks from one list that Update advances by the frame time. A timer is identified
 * by its callback, which serves as the handle for removing or querying it. While a pass is
 * running, entries are only marked dead and later additions go to the end, so the indices of the
 * walk stay valid; the dead ones are swept once the pass is over.
 */
#include "shell/SchedulerManager.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/Log.h"

SchedulerManager& SchedulerManager::GetInstance() {
    static SchedulerManager instance;
    return instance;
}

bool SchedulerManager::Init() {
    schedulerList.clear();
    schedulerList.reserve(256);
    return true;
}

void SchedulerManager::DeInit() { schedulerList.clear(); }

SchedulerManager::Entry* SchedulerManager::Find(const Callback& callback) {
    for (Entry& entry : schedulerList)
        if (entry.alive && entry.callback == callback) return &entry;
    return nullptr;
}

const SchedulerManager::Entry* SchedulerManager::Find(const Callback& callback) const {
    return const_cast<SchedulerManager*>(this)->Find(callback);
}

Callback SchedulerManager::Scheduler(const Callback& callback, float intervalTime, int32_t loopTimes) {
    if (!callback) {
        platform::LogError("Scheduler: no callback given");
        return {};
    }
    // Equality of callbacks is the timer's identity, so a second live entry could not be told from
    // the first. Dead entries do not count, which lets a callback removed during a pass be
    // scheduled again in that same pass.
    if (Find(callback)) {
        platform::LogError("Scheduler: the callback is already scheduled");
        return {};
    }
    schedulerList.push_back({callback, SchedulerItem{intervalTime, 0.0f, loopTimes}, true});
    return callback;
}

Callback SchedulerManager::SchedulerOnce(const Callback& callback, float intervalTime) {
    return Scheduler(callback, intervalTime, 0);
}

void SchedulerManager::Cancel(Callback& handle) {
    if (handle) RemoveScheduler(handle);
    handle = Callback();
}

void SchedulerManager::RemoveScheduler(const Callback& callback) {
    if (!callback) {
        platform::LogWarning("RemoveScheduler Action: null");
        return;
    }
    Entry* entry = Find(callback);
    if (!entry) return;
    // Erasing during a pass would shift later entries under the running index and skip one, so the
    // entry is marked dead and left for the sweep.
    if (mInPass) {
        entry->alive = false;
        mNeedsSweep = true;
    } else {
        schedulerList.erase(schedulerList.begin() + (entry - schedulerList.data()));
    }
}

bool SchedulerManager::IsScheduled(const Callback& callback) const { return Find(callback) != nullptr; }

std::optional<float> SchedulerManager::TimeLeft(const Callback& callback) const {
    const Entry* entry = Find(callback);
    if (!entry) return std::nullopt;
    return std::max(0.0f, entry->item.mIntervalTime - entry->item.mTime);
}

size_t SchedulerManager::Count() const {
    return static_cast<size_t>(std::count_if(schedulerList.begin(), schedulerList.end(), [](const Entry& e) { return e.alive; }));
}

// Gives the shortest remaining wait among the live timers with a positive interval, or the largest
// float when there are none.
float SchedulerManager::SecondsUntilNextDue() const {
    float next = std::numeric_limits<float>::max();
    for (const Entry& entry : schedulerList)
        if (entry.alive && entry.item.mIntervalTime > 0)
            next = std::min(next, std::max(0.0f, entry.item.mIntervalTime - entry.item.mTime));
    return next;
}

void SchedulerManager::Update(float dt) {
    mFrameTime = dt;
    if (schedulerList.empty()) return;
    mInPass = true;
    // Only the timers present when the pass starts are advanced; later additions wait a frame.
    const size_t count = schedulerList.size();
    for (size_t i = 0; i < count; ++i) {
        // Re-index every time: a callback may append and reallocate the list.
        Entry& entry = schedulerList[i];
        if (!entry.alive) continue;
        SchedulerItem& item = entry.item;
        item.mTime += dt;
        if (item.mTime < item.mIntervalTime) continue;
        // The count holds the repeats after the first call: 0 fires once, 2 fires three times (2,
        // 1, 0, then dead), and a negative count repeats until removed. A final call is marked
        // dead beforehand, so its callback may schedule itself anew.
        if (item.mLoopTimes == 0) {
            entry.alive = false;
            mNeedsSweep = true;
        } else {
            if (item.mLoopTimes > 0) --item.mLoopTimes;
            // Time past the interval is not carried over: at 0.4 s frames a 1.0 s timer fires
            // after 1.2 s and starts again from zero.
            item.mTime = 0;
        }
        // Called through a copy, because the callback may add a timer and reallocate the list,
        // leaving entry and item dangling; neither may be used after the call.
        Callback callback = entry.callback;
        // A throwing callback is logged here, so the remaining timers still run and the pass
        // reaches its sweep.
        try {
            callback();
        } catch (const std::exception& e) {
            platform::LogWarning(std::string("Update:") + e.what());
        } catch (...) {
            platform::LogWarning("Update:unknown exception");
        }
    }
    mInPass = false;
    if (mNeedsSweep) {
        std::erase_if(schedulerList, [](const Entry& e) { return !e.alive; });
        mNeedsSweep = false;
    }
}
