#pragma once
// Runs one event item by item. Items that act at once return to the loop in ExecNextEventItem,
// so a long list or a tag loop never deepens the stack; an item that waits takes a continuation
// (EventContinuation) and the loop resumes when it is called. The executor's state is plain data
// (EventExecutorState) so that it can be shown without reaching into the handlers.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/EventContinuation.h"
#include "events/EventElementRef.h"
#include "map/EventData.h"

class EventExecutor;

using EventItemPtr = std::shared_ptr<EventItemBase>;

struct EventExecutorState {
    std::string eventId;
    EventElementRef element;
    // The remaining items; the item being executed stays at the front until its continuation runs.
    std::deque<EventItemPtr> events;
    // The list as created, never changed: tags are searched in it and the goto rebuild reads it.
    std::vector<EventItemPtr> eventsBak;
    // The item whose continuation is awaited; nullptr while none is.
    EventItemPtr waitingItem;
    // The executor of a common event this one waits for.
    std::shared_ptr<EventExecutor> childEventExecutor;
    // The queue generation this executor was created in; a cleared queue makes it stale.
    uint64_t generation = 0;
    // 0 for a queued event, parent's depth + 1 for a common event it runs.
    int depth = 0;
    // Set by Clear: nothing of this executor runs any more.
    bool cleared = false;
};

class EventExecutor : public std::enable_shared_from_this<EventExecutor> {
public:
    using FinishCallback = std::function<void(bool allEventEnd)>;

    // More executors nested in one another than this (the queued event's included) are not
    // started: the common event that would be one too many is treated as an unknown event.
    static constexpr int kMaxDepth = 64;
    // Items run after a goto within one uninterrupted walk before the loop is taken as endless.
    static constexpr int kMaxItemsAfterGoto = 10000;
    // Jumps back over the whole run of one event, waits between them included: a loop that
    // grants something on every pass must not run for ever.
    static constexpr int kMaxGotosPerRun = 10000;

    EventExecutor(std::string eventId, const EventItemList& events, EventElementRef element, FinishCallback finishCallback,
                  uint64_t generation, int depth = 0);
    ~EventExecutor();
    EventExecutor(const EventExecutor&) = delete;
    EventExecutor& operator=(const EventExecutor&) = delete;

    void Exec() { ExecNextEventItem(); }
    void ExecNextEventItem();
    // Clears the executor and reports its end once.
    void EventBreak(bool allEventEnd);
    // The items of list go to the front of the remaining items, in their order.
    void InsertEventList(const EventItemList& list);
    // Rebuilds the remaining items to start after the tag; false when the tag is not found.
    bool GotoTag(const std::string& tagId);
    // Depth-first in list order through condition branches and the options of select and
    // prop branches (not multi-way branches or small games); a goto item never matches.
    static const EventItemBase* GetEventItemBaseByTag(const std::vector<EventItemPtr>& list, const std::string& tagId);
    void UpdateEventList(const EventItemBase& startItem);
    // Appends to newEventList the items after startItem in its own list, then the rest of each
    // enclosing list outward; returns the item found or nullptr.
    static const EventItemBase* GetNewEventList(std::vector<EventItemPtr>& newEventList, const std::vector<EventItemPtr>& queryEventlist,
                                                const EventItemBase& startItem);
    // Runs the common event (or, failing that, the map's own event) eventId in a child executor
    // and calls continuation when it ends. False (logged) when there is no such event or the
    // nesting is too deep; continuation is then not used.
    bool ExecCommonEvent(const std::string& eventId, EventContinuation continuation);
    // Waits seconds on a one-shot timer, then calls continuation.
    void StartDelay(float seconds, EventContinuation continuation);
    void Clear();

    const EventExecutorState& State() const { return mState; }
    const std::string& EventId() const { return mState.eventId; }
    const EventElementRef& Element() const { return mState.element; }
    // This executor or, while it waits for a common event, the innermost child.
    EventExecutor& Innermost();
    const EventExecutor& Innermost() const;
    bool IsStale() const;
    // Whether the continuation of the awaited item is still held by someone who could call it
    // (a widget, a timer, the map, a child event).
    bool CanBeAnswered() const { return !mTicket.expired(); }
    uint64_t WaitSerial() const { return mSerial; }

private:
    friend class EventContinuation;
    friend class EventItemRun;
    friend class EventQueueStateAccess;
    // Called by the continuation of wait serial; ignored when stale or already answered.
    void Resume(uint64_t serial);
    // Called by a continuation that ends the executor (travel to another map).
    void EndAll(uint64_t serial);
    bool IsCurrentWait(uint64_t serial) const;
    void RemoveWaitingItem();
    EventContinuation MakeContinuation();
    void OnDelayTimer();

    EventExecutorState mState;
    FinishCallback finishCallback;
    uint64_t mSerial = 0;
    bool mAnswered = false;
    bool mInHandler = false;
    bool mInLoop = false;
    bool mGotoDone = false;
    int mGotos = 0;  // jumps of this run so far
    // Shared with the continuations handed out for the awaited item.
    std::weak_ptr<void> mTicket;
    EventContinuation mDelayContinuation;
    bool mDelayPending = false;
    // Restored from a save: the time left of the delay the executor waited on, and the common
    // event it waited for; taken by the first delay or common event the walk starts.
    std::optional<float> mResumedDelay;
    std::shared_ptr<EventExecutor> mResumedChild;
};
