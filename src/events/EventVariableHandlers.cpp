// Variable and prop items: map and global parameters and switches, props, player properties.
#include "events/EventItemHandlers.h"
#include "map/MapDataManager.h"

namespace {

// The change is made before Continue(), because the walk goes on at once and the next item may
// depend on the new value.
void OperationParameter(EventItemRun& run) {
    const auto& item = run.As<EventItemOperationParameter>();
    MapDataManager::GetInstance().OperationParameter(item.key, item.operatorType, item.opertorNumber, false);
    run.Continue();
}

// Differs from OperationParameter only in the item record and the last argument, where true
// selects the global parameters and false those of the map.
void OperationGlobalParameter(EventItemRun& run) {
    const auto& item = run.As<EventItemOperationGlobalParameter>();
    MapDataManager::GetInstance().OperationParameter(item.key, item.operatorType, item.opertorNumber, true);
    run.Continue();
}

// A switch is set straight to the item's value; unlike a parameter it has no operator.
void OperationSwitch(EventItemRun& run) {
    const auto& item = run.As<EventItemOperationSwitch>();
    MapDataManager::GetInstance().OperationSwitch(item.key, item.value, false);
    run.Continue();
}

void OperationGlobalSwitch(EventItemRun& run) {
    const auto& item = run.As<EventItemOperationGlobalSwitch>();
    MapDataManager::GetInstance().OperationSwitch(item.key, item.value, true);
    run.Continue();
}

// The id passes through MapText here, while the keys of parameters and switches are handed over as
// they stand.
void OperationProp(EventItemRun& run) {
    const auto& item = run.As<EventItemOperationProp>();
    MapDataManager::GetInstance().OperationProp(MapText(item.porpId), item.operatorType, item.operatorNumber);
    run.Continue();
}

void OperationPlayerProperty(EventItemRun& run) {
    const auto& item = run.As<EventItemOperationPlayerProperty>();
    MapDataManager::GetInstance().OperationPlayerProperty(item.playerPropertyType, item.operatorType, item.operatorNumber);
    run.Continue();
}

}  // namespace

// The table is indexed by the EventType value. Each handler casts its item with As, an unchecked
// static_cast, so a handler under the wrong type would read a different record.
void EventItemHandlers::RegisterVariables(Table& table) {
    table[static_cast<size_t>(EventType::OPERATION_PARAMETER)] = &OperationParameter;
    table[static_cast<size_t>(EventType::OPERATION_GLOBAL_PARAMETER)] = &OperationGlobalParameter;
    table[static_cast<size_t>(EventType::OPERATION_SWITCH)] = &OperationSwitch;
    table[static_cast<size_t>(EventType::OPERATION_GLOBAL_SWITCH)] = &OperationGlobalSwitch;
    table[static_cast<size_t>(EventType::OPERATION_PROP)] = &OperationProp;
    table[static_cast<size_t>(EventType::OPERATION_PLAYER_PROPERTY)] = &OperationPlayerProperty;
}
