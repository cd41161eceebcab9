// Travel items: to another child map of the map, and to another map.
#include "events/EventItemHandlers.h"
#include "events/IEventMapHost.h"

namespace {

void MoveChildMap(EventItemRun& run) {
    const auto& item = run.As<EventItemMoveChildMap>();
    IEventMapHost* host = run.MapHost("切换子地图");
    if (!host) return run.Continue();
    host->MoveChildMap(MapText(item.childMapId), item.delivery, run.Later());
}

void MoveMap(EventItemRun& run) {
    const auto& item = run.As<EventItemMoveMap>();
    EventContinuation continuation = run.Later();
    IEventMapHost* host = run.MapHost("切换地图");
    // The items after a map change never run, with or without the travel.
    if (!host) return continuation.EndAll();
    host->MoveMap(MapText(item.mapId), MapText(item.childMapId), [continuation] { continuation.EndAll(); });
}

}  // namespace

void EventItemHandlers::RegisterTravel(Table& table) {
    table[static_cast<size_t>(EventType::MOVE_CHILD_MAP)] = &MoveChildMap;
    table[static_cast<size_t>(EventType::MOVE_MAP)] = &MoveMap;
}
