/*
 * Turns the manager's queue of executors into JSON and builds executors from it again. Item
 * contents are not saved: IndexTree gives the items of an event's tree a path, and capture writes
 * the paths of those still to run. Restore goes the other way: Candidates finds events with the
 * saved id, and FindByPath looks the paths up in the current map data. IndexTree and FindByPath
 * share one path format, with step names from ForEachNestedList, so they must change together.
 */
#include "events/EventQueueState.h"

#include <unordered_map>

#include "events/EventExecManager.h"
#include "events/EventExecutor.h"
#include "map/EventItemTree.h"
#include "map/MapDataManager.h"
#include "platform/Log.h"
#include "shell/SchedulerManager.h"

using platform::Json;

namespace {

// Every item of the tree by its path ("3", "3/t/0", "2/o1/4", ...). Nesting is bounded by the
// reader's depth limit.
void IndexTree(const EventItemVector& list, const std::string& prefix, std::unordered_map<const EventItemBase*, std::string>& index) {
    for (size_t i = 0; i < list.size(); ++i) {
        const EventItemBase* item = list[i].get();
        if (!item) continue;
        std::string path = prefix + std::to_string(i);
        // emplace keeps the first path if the same item object turns up twice in the tree.
        index.emplace(item, path);
        // The prefix handed down ends in a slash: item "2" with step "o1" gives "2/o1/", and index
        // 4 in that list then becomes "2/o1/4".
        ForEachNestedList(*item, [&](const std::string& step, const EventItemVector& sub) { IndexTree(sub, path + "/" + step + "/", index); });
    }
}

// Reads the path as pairs of index and step. For "3/t/0" the first round takes root item 3 and
// switches to its list "t"; the second takes item 0 there and returns it, as no slash follows. An
// index that is not a number or lies past the end, an unknown step, or a path that stops at a step
// gives nullptr.
EventItemPtr FindByPath(const EventItemVector& root, const std::string& path) {
    const EventItemVector* list = &root;
    EventItemPtr item;
    size_t at = 0;
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        std::string index = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        size_t i = 0;
        try {
            i = std::stoul(index);
        } catch (const std::exception&) {
            return nullptr;
        }
        if (!list || i >= list->size()) return nullptr;
        item = (*list)[i];
        if (slash == std::string::npos || !item) return item;
        size_t stepEnd = path.find('/', slash + 1);
        if (stepEnd == std::string::npos) return nullptr;
        const std::string step = path.substr(slash + 1, stepEnd - slash - 1);
        const EventItemVector* next = nullptr;
        ForEachNestedList(*item, [&](const std::string& name, const EventItemVector& sub) {
            if (name == step) next = &sub;
        });
        list = next;
        at = stepEnd + 1;
    }
    return nullptr;
}

// The item lists an executor of eventId may have been created from, in the order tried.
std::vector<const EventItemList*> Candidates(const std::string& eventId, const EventElementRef& owner, bool topLevel,
                                             std::vector<std::shared_ptr<const EventData>>& keep) {
    std::vector<const EventItemList*> found;
    MapDataManager& maps = MapDataManager::GetInstance();
    // Elements are searched only for a top-level executor with an owner, and their events come
    // before the shared ones. A nested executor is matched against common and map events alone.
    if (topLevel && owner.IsSet()) {
        for (const ChildMapData& child : maps.GetChildMapDatas()) {
            if (child.id.value_or("") != owner.childMapId || !child.elements) continue;
            for (const auto& element : *child.elements)
                if (element && MapText(element->id) == owner.elementId && element->eventDataList)
                    for (const EventData& event : *element->eventDataList)
                        if (MapText(event.id) == eventId) found.push_back(&event.events);
        }
    }
    for (auto event : {maps.GetCommonEvent(eventId), maps.GetMapEvent(eventId)}) {
        if (!event) continue;
        // found holds plain pointers into the event, so the caller's keep must hold the event for
        // as long as it uses them.
        keep.push_back(event);
        found.push_back(&event->events);
    }
    return found;
}

}  // namespace

// Keeps both directions together because they share the JSON keys: a key renamed in
// CaptureExecutor must be renamed in RestoreExecutor too.
class EventQueueStateAccess {
public:
    static Json CaptureExecutor(const EventExecutor& executor) {
        const EventExecutorState& state = executor.mState;
        std::unordered_map<const EventItemBase*, std::string> index;
        IndexTree(state.eventsBak, "", index);
        Json items = Json::array();
        for (const EventItemPtr& item : state.events) {
            auto found = item ? index.find(item.get()) : index.end();
            // One item that is null or not in the tree makes the whole executor null, since a list
            // with a gap would silently skip that item after a restore.
            if (found == index.end()) return nullptr;
            items.push_back({{"path", found->second}, {"type", static_cast<int32_t>(item->type)}, {"id", MapText(item->uniqueId)}});
        }
        Json saved = {{"event", state.eventId}, {"child_map", state.element.childMapId}, {"element", state.element.elementId}, {"items", items}};
        // A running timer is looked up by its callback and executor, which is all the const_cast
        // serves; with no time found, 0 is saved. An executor that still holds a restored delay
        // writes that value again, so a second save does not lose it.
        if (executor.mDelayPending) {
            saved["delay_left"] = SchedulerManager::GetInstance().TimeLeft(Callback::Bind<&EventExecutor::OnDelayTimer>(
                                                                                const_cast<EventExecutor*>(&executor)))
                                      .value_or(0.0f);
        } else if (executor.mResumedDelay) {
            saved["delay_left"] = *executor.mResumedDelay;
        }
        // The live child comes first, then one that RestoreExecutor put in place. A child that
        // cannot be captured fails its parent as well.
        const std::shared_ptr<EventExecutor>& child = state.childEventExecutor ? state.childEventExecutor : executor.mResumedChild;
        if (child) {
            Json savedChild = CaptureExecutor(*child);
            if (savedChild.is_null()) return nullptr;
            saved["child"] = std::move(savedChild);
        }
        return saved;
    }

    // Returns nullptr when the entry has the wrong shape, no candidate fits or the child cannot be
    // restored. The executor is built but not started.
    static std::shared_ptr<EventExecutor> RestoreExecutor(const Json& saved, int depth, EventExecutor::FinishCallback finish, uint64_t generation) {
        if (!saved.is_object() || !saved.value("event", Json()).is_string() || !saved.value("items", Json()).is_array()) return nullptr;
        const std::string eventId = saved["event"].get<std::string>();
        EventElementRef owner{saved.value("child_map", std::string()), saved.value("element", std::string())};
        std::vector<std::shared_ptr<const EventData>> keep;
        // Several events may carry the same id, so a candidate whose items do not match is passed
        // over and the next one tried. An empty items array matches the first candidate that has a
        // list.
        for (const EventItemList* list : Candidates(eventId, owner, depth == 0, keep)) {
            if (!*list) continue;
            std::deque<EventItemPtr> remaining;
            bool matches = true;
            for (const Json& entry : saved["items"]) {
                EventItemPtr item = entry.is_object() && entry.value("path", Json()).is_string() ? FindByPath(**list, entry["path"].get<std::string>()) : nullptr;
                // The place alone is not enough: after an insertion in the map data, path "3" may
                // lead to another item, which its type or uniqueId then shows.
                matches = item && entry.value("type", -1) == static_cast<int32_t>(item->type) && entry.value("id", std::string()) == MapText(item->uniqueId);
                if (!matches) break;
                remaining.push_back(std::move(item));
            }
            if (!matches) continue;
            // finish can be moved inside the loop because each path from here on returns; no later
            // candidate sees the emptied callback.
            auto executor = std::make_shared<EventExecutor>(eventId, *list, owner, std::move(finish), generation, depth);
            // Replaces whatever the constructor left in events, so items already done do not run
            // again.
            executor->mState.events = std::move(remaining);
            if (saved.contains("delay_left") && saved["delay_left"].is_number())
                executor->mResumedDelay = std::max(0.0f, saved["delay_left"].get<float>());
            if (saved.contains("child")) {
                // A child at depth + 1 must stay below kMaxDepth, which also bounds this recursion
                // on saved data.
                if (depth + 1 >= EventExecutor::kMaxDepth) return nullptr;
                executor->mResumedChild = RestoreExecutor(saved["child"], depth + 1, nullptr, generation);
                if (!executor->mResumedChild) return nullptr;
            }
            return executor;
        }
        return nullptr;
    }
};

// Executors keep their queue order, and one that cannot be captured is left out with a warning. If
// all are left out, the result is an object with an empty queue, not null.
Json EventQueueState::Capture(const std::string& mapId) {
    EventExecManager& manager = EventExecManager::GetInstance();
    if (manager.eventExecutorList.empty()) return nullptr;
    Json queue = Json::array();
    for (const auto& executor : manager.eventExecutorList) {
        Json saved = executor ? EventQueueStateAccess::CaptureExecutor(*executor) : Json();
        if (saved.is_null()) {
            platform::LogWarning("事件进度无法保存，已略过：" + (executor ? executor->EventId() : std::string()));
            continue;
        }
        queue.push_back(std::move(saved));
    }
    return Json{{"map", mapId}, {"queue", std::move(queue)}};
}

// Returns 0 for data of the wrong shape, for another map's queue and while the manager is not
// initialised. Restored executors go behind those already queued.
int EventQueueState::Restore(const Json& saved, const std::string& mapId) {
    if (!saved.is_object() || !saved.value("queue", Json()).is_array()) return 0;
    if (saved.value("map", std::string()) != mapId) {
        platform::LogWarning("保存的事件属于另一张地图，已丢弃：" + saved.value("map", std::string()));
        return 0;
    }
    EventExecManager& manager = EventExecManager::GetInstance();
    if (!manager.IsInited()) return 0;
    int restored = 0;
    for (const Json& entry : saved["queue"]) {
        // The generation is copied now and compared when the executor finishes, so a finish that
        // arrives after the manager's generation has changed is ignored and cannot advance a newer
        // queue.
        auto finish = [&manager, generation = manager.mGeneration](bool allEventEnd) {
            if (generation == manager.mGeneration) manager.EventExecFinished(allEventEnd);
        };
        std::shared_ptr<EventExecutor> executor = EventQueueStateAccess::RestoreExecutor(entry, 0, std::move(finish), manager.mGeneration);
        if (!executor) {
            platform::LogWarning("保存的事件已无法继续（地图或事件已改变），已丢弃：" + (entry.is_object() ? entry.value("event", std::string()) : std::string()));
            continue;
        }
        manager.eventExecutorList.push_back(std::move(executor));
        ++restored;
    }
    return restored;
}
