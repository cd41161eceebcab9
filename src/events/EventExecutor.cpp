/*
 * Walks one event's items from the front of mState.events, handing each to
 * EventItemHandlers::Dispatch. An item is done once Resume accepts an answer for its serial:
 * inside the handler the loop then takes the next item, otherwise the loop has ended and the late
 * answer starts it again. A common event runs in a child executor whose finish callback answers
 * the parent's wait. A goto rebuilds the remaining items from eventsBak. EventBreak and Clear both
 * stop the executor, but only EventBreak reports the end.
 */
#include "events/EventExecutor.h"

#include <algorithm>

#include "events/EventExecManager.h"
#include "events/EventItemHandlers.h"
#include "events/EventItemRun.h"
#include "map/MapDataManager.h"
#include "platform/Log.h"
#include "shell/SchedulerManager.h"

namespace {

// The goto rebuild finds the tag by its uniqueId (the first item with that id wins); a tag
// without an id can only be itself.
bool IsStartItem(const EventItemBase& candidate, const EventItemBase& startItem) {
    if (startItem.uniqueId) return candidate.uniqueId == startItem.uniqueId;
    return &candidate == &startItem;
}

void AppendRest(std::vector<EventItemPtr>& out, const std::vector<EventItemPtr>& list, size_t from) {
    out.insert(out.end(), list.begin() + static_cast<std::ptrdiff_t>(from), list.end());
}

const std::vector<EventItemPtr>& ListOrEmpty(const EventItemList& list) {
    static const std::vector<EventItemPtr> kEmpty;
    return list ? *list : kEmpty;
}

// The option lists of the branch kinds whose options the tag search and the goto rebuild enter.
const std::optional<std::vector<OptionItem>>* SearchedOptions(const EventItemBase& item) {
    if (item.type == EventType::SELECT_BRANCH && EventItemTypeMatches(item))
        return &static_cast<const EventItemSelectBranch&>(item).options;
    if (item.type == EventType::COMMIT_PROP_BRANCH && EventItemTypeMatches(item))
        return &static_cast<const EventItemCommitPropBranch&>(item).options;
    return nullptr;
}

const EventItemConditionBranch* AsConditionBranch(const EventItemBase& item) {
    if (item.type != EventType::CONDITION_BRANCH || !EventItemTypeMatches(item)) return nullptr;
    return &static_cast<const EventItemConditionBranch&>(item);
}

}  // namespace

EventExecutor::EventExecutor(std::string eventId, const EventItemList& events, EventElementRef element, FinishCallback finish,
                             uint64_t generation, int depth)
    : finishCallback(std::move(finish)) {
    mState.eventId = std::move(eventId);
    mState.element = std::move(element);
    if (events) {
        // Both lists share the same item objects, but edits to events leave eventsBak whole for
        // later gotos.
        mState.eventsBak = *events;
        mState.events.assign(events->begin(), events->end());
    }
    mState.generation = generation;
    mState.depth = depth;
}

EventExecutor::~EventExecutor() {
    // The timer is bound to this object and must not outlive it.
    if (mDelayPending) SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&EventExecutor::OnDelayTimer>(this));
}

bool EventExecutor::IsStale() const {
    return mState.cleared || mState.generation != EventExecManager::GetInstance().Generation();
}

void EventExecutor::ExecNextEventItem() {
    // A continuation called while this loop runs only marks its item done; the loop goes on.
    if (mInLoop) return;
    // The finish callback may drop the owner's last reference during the walk, yet mInLoop is
    // still written after it.
    std::shared_ptr<EventExecutor> self = shared_from_this();
    mInLoop = true;
    mGotoDone = false;
    int itemsAfterGoto = 0;
    while (!IsStale()) {
        if (mState.events.empty()) {
            EventBreak(false);
            break;
        }
        // The count belongs to this walk and starts after its first goto: 10000 further items run,
        // and the 10001st ends the event. A wait ends the walk and with it the count.
        if (mGotoDone && ++itemsAfterGoto > kMaxItemsAfterGoto) {
            platform::LogError("事件循环过长，已结束：" + mState.eventId + " 步骤 " + MapText(mState.events.front()->uniqueId));
            EventBreak(false);
            break;
        }
        EventItemPtr item = mState.events.front();
        if (!item) {
            // An empty entry (in a list built by code, the reader makes none) is not an item.
            mState.events.pop_front();
            continue;
        }
        mState.waitingItem = item;
        // A new serial for each item makes IsCurrentWait reject continuations left over from
        // earlier items.
        ++mSerial;
        mAnswered = false;
        mInHandler = true;
        EventItemRun run(*this, *item);
        EventItemHandlers::Dispatch(run);
        mInHandler = false;
        // Unanswered means that the item waits or that the event was ended inside the handler;
        // either way this walk is over.
        if (!mAnswered) break;
    }
    mInLoop = false;
}

bool EventExecutor::IsCurrentWait(uint64_t serial) const {
    return !IsStale() && !mAnswered && serial == mSerial && mState.waitingItem;
}

// Finds the item by pointer, as it need not be in front: a branch B in [B, C] that inserted x and
// y leaves [x, y, B, C], and removing B gives [x, y, C].
void EventExecutor::RemoveWaitingItem() {
    auto it = std::find(mState.events.begin(), mState.events.end(), mState.waitingItem);
    if (it != mState.events.end()) mState.events.erase(it);
    mState.waitingItem = nullptr;
}

void EventExecutor::Resume(uint64_t serial) {
    if (!IsCurrentWait(serial)) return;
    mAnswered = true;
    RemoveWaitingItem();
    if (!mInHandler) ExecNextEventItem();
}

void EventExecutor::EndAll(uint64_t serial) {
    if (!IsCurrentWait(serial)) return;
    mAnswered = true;
    EventBreak(true);
}

EventContinuation EventExecutor::MakeContinuation() {
    // Only a weak reference to the ticket stays here, while the shared one goes to the
    // continuation. Once the last holder lets go, CanBeAnswered turns false and the watchdog
    // starts to count.
    auto ticket = std::make_shared<char>(0);
    mTicket = ticket;
    return EventContinuation(shared_from_this(), mSerial, std::move(ticket));
}

void EventExecutor::EventBreak(bool allEventEnd) {
    std::shared_ptr<EventExecutor> self = shared_from_this();
    // Clear comes before the report, because finish may start the next event or resume the parent
    // at once. Taking finishCallback out of the member makes a second EventBreak report nothing.
    Clear();
    FinishCallback finish = std::move(finishCallback);
    finishCallback = nullptr;
    if (finish) finish(allEventEnd);
}

void EventExecutor::InsertEventList(const EventItemList& list) {
    if (!list) return;
    mState.events.insert(mState.events.begin(), list->begin(), list->end());
}

const EventItemBase* EventExecutor::GetEventItemBaseByTag(const std::vector<EventItemPtr>& list, const std::string& tagId) {
    for (const EventItemPtr& item : list) {
        if (!item) continue;
        if (const EventItemConditionBranch* branch = AsConditionBranch(*item)) {
            if (const EventItemBase* found = GetEventItemBaseByTag(ListOrEmpty(branch->eventsTrue), tagId)) return found;
            if (const EventItemBase* found = GetEventItemBaseByTag(ListOrEmpty(branch->eventsFalse), tagId)) return found;
        } else if (const auto* options = SearchedOptions(*item)) {
            if (*options)
                for (const OptionItem& option : **options)
                    if (const EventItemBase* found = GetEventItemBaseByTag(ListOrEmpty(option.events), tagId)) return found;
        } else if (item->type == EventType::TAG && EventItemTypeMatches(*item) &&
                   static_cast<const EventItemTag&>(*item).tag == tagId) {
            return item.get();
        }
    }
    return nullptr;
}

// Nothing is appended until the start item is found; then each level adds its rest as the
// recursion returns, inner list first. For [a, B, c], where B's true list is [T, x] and its false
// list [y], starting at T gives [x, c]: B is not judged again and y is left out.
const EventItemBase* EventExecutor::GetNewEventList(std::vector<EventItemPtr>& newEventList, const std::vector<EventItemPtr>& queryEventlist,
                                                    const EventItemBase& startItem) {
    for (size_t i = 0; i < queryEventlist.size(); ++i) {
        const EventItemPtr& item = queryEventlist[i];
        if (!item) continue;
        const EventItemBase* found = nullptr;
        if (IsStartItem(*item, startItem)) {
            found = item.get();
        } else if (const auto* options = SearchedOptions(*item)) {
            if (*options)
                for (const OptionItem& option : **options)
                    if ((found = GetNewEventList(newEventList, ListOrEmpty(option.events), startItem))) break;
        } else if (const EventItemConditionBranch* branch = AsConditionBranch(*item)) {
            found = GetNewEventList(newEventList, ListOrEmpty(branch->eventsTrue), startItem);
            if (!found) found = GetNewEventList(newEventList, ListOrEmpty(branch->eventsFalse), startItem);
        }
        if (found) {
            AppendRest(newEventList, queryEventlist, i + 1);
            return found;
        }
    }
    return nullptr;
}

void EventExecutor::UpdateEventList(const EventItemBase& startItem) {
    std::vector<EventItemPtr> rebuilt;
    GetNewEventList(rebuilt, mState.eventsBak, startItem);
    mState.events.assign(rebuilt.begin(), rebuilt.end());
}

bool EventExecutor::GotoTag(const std::string& tagId) {
    const EventItemBase* tag = GetEventItemBaseByTag(mState.eventsBak, tagId);
    if (!tag) return false;
    // The 10000th jump is still made and the next one ends the event. That case also returns true,
    // because false tells the caller that the tag is missing.
    if (++mGotos > kMaxGotosPerRun) {
        platform::LogError("事件跳转超过" + std::to_string(kMaxGotosPerRun) + "次，已结束：" + mState.eventId + " 标签 " + tagId);
        EventBreak(false);
        return true;
    }
    // For [T, a, G, b] with G jumping to T, the rebuild gives [a, G, b] and the push below [G, a,
    // G, b]. RemoveWaitingItem then takes the first G, and the second stays for the next pass.
    UpdateEventList(*tag);
    // The goto item stands in front again, so that its own continuation removes it.
    if (mState.waitingItem) mState.events.push_front(mState.waitingItem);
    mGotoDone = true;
    return true;
}

bool EventExecutor::ExecCommonEvent(const std::string& eventId, EventContinuation continuation) {
    // A queued event has depth 0, so depths 0 to 63 can run and an executor at depth 63 starts no
    // child.
    if (mState.depth + 1 >= kMaxDepth) {
        platform::LogError("公共事件嵌套过深：" + eventId + "（事件 " + mState.eventId + "）");
        return false;
    }
    MapDataManager& maps = MapDataManager::GetInstance();
    std::shared_ptr<const EventData> event = maps.GetCommonEvent(eventId);
    if (!event) event = maps.GetMapEvent(eventId);
    if (!event) {
        platform::LogWarning("找不到执行事件：" + eventId);
        return false;
    }
    std::weak_ptr<EventExecutor> parent = weak_from_this();
    auto finish = [parent, continuation](bool allEventEnd) {
        std::shared_ptr<EventExecutor> self = parent.lock();
        if (!self || !continuation.IsLive()) return;
        // Reset before the continuation, which may run on into another common event and set this
        // member anew.
        self->mState.childEventExecutor = nullptr;
        if (allEventEnd)
            continuation.EndAll();
        else
            continuation();
    };
    std::shared_ptr<EventExecutor> child = std::move(mResumedChild);
    mResumedChild = nullptr;
    if (child && child->EventId() == eventId) {
        // The common event this one waited for when the game was saved goes on where it stood.
        child->finishCallback = std::move(finish);
    } else {
        child = std::make_shared<EventExecutor>(eventId, event->events, mState.element, std::move(finish), mState.generation, mState.depth + 1);
    }
    // Stored before the child starts: it may end inside this call, and its finish callback has to
    // find the member to reset.
    mState.childEventExecutor = child;
    child->ExecNextEventItem();
    return true;
}

void EventExecutor::StartDelay(float seconds, EventContinuation continuation) {
    // A delay restored from a save goes on with the time it had left.
    if (mResumedDelay) seconds = std::min(seconds, *mResumedDelay);
    // Only the first delay is shortened: with 2 seconds left of 5 it waits 2, and the next one
    // waits in full.
    mResumedDelay.reset();
    mDelayContinuation = std::move(continuation);
    mDelayPending = true;
    SchedulerManager::GetInstance().SchedulerOnce(Callback::Bind<&EventExecutor::OnDelayTimer>(this), seconds);
}

void EventExecutor::OnDelayTimer() {
    SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&EventExecutor::OnDelayTimer>(this));
    mDelayPending = false;
    // Moved out and the member emptied before the call, since the continuation may run on to
    // another delay that fills it again.
    EventContinuation continuation = std::move(mDelayContinuation);
    mDelayContinuation = EventContinuation();
    continuation();
}

// Stops this executor and its chain of children without reporting: finishCallback is left in place
// for EventBreak to take afterwards. eventId and eventsBak also stay.
void EventExecutor::Clear() {
    mState.cleared = true;
    mState.events.clear();
    mState.element = EventElementRef();
    mState.waitingItem = nullptr;
    if (std::shared_ptr<EventExecutor> child = std::move(mState.childEventExecutor)) child->Clear();
    mState.childEventExecutor = nullptr;
    if (mDelayPending) {
        SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&EventExecutor::OnDelayTimer>(this));
        mDelayPending = false;
    }
    mDelayContinuation = EventContinuation();
    mResumedDelay.reset();
    mResumedChild = nullptr;
}

EventExecutor& EventExecutor::Innermost() {
    EventExecutor* executor = this;
    while (executor->mState.childEventExecutor) executor = executor->mState.childEventExecutor.get();
    return *executor;
}

const EventExecutor& EventExecutor::Innermost() const { return const_cast<EventExecutor*>(this)->Innermost(); }

void EventContinuation::operator()() const {
    if (mExecutor) mExecutor->Resume(mSerial);
}

void EventContinuation::operator()(const EventItemList& chosen) const {
    // A late call must not insert, since Resume would ignore it after the list had already grown.
    // The chosen items go in before Resume, which may run the walk at once.
    if (!IsLive()) return;
    mExecutor->InsertEventList(chosen);
    mExecutor->Resume(mSerial);
}

void EventContinuation::EndAll() const {
    if (mExecutor) mExecutor->EndAll(mSerial);
}

bool EventContinuation::IsLive() const { return mExecutor && mExecutor->IsCurrentWait(mSerial); }
