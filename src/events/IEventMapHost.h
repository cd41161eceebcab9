#pragma once
// What event items ask of the map: travel, tips, effects, buffs, building upgrades and changes
// to elements and child maps. The map controller implements it and registers itself with
// EventExecManager::SetMapHost; until one is registered the items that need it log an error and
// the walk goes on.
//
// A done callback handed over here must be called exactly once when the operation has finished
// (a callback that is dropped uncalled leaves the event waiting until the watchdog ends it).
#include <cstdint>
#include <functional>
#include <string>

#include "events/EventElementRef.h"
#include "map/Condition.h"
#include "map/MapEnums.h"

class IEventMapHost {
public:
    using Done = std::function<void()>;

    virtual ~IEventMapHost() = default;

    // Moves to a child map of the current map; isSend forces the curtain transition. done runs
    // when the move has finished, at once when the child map is unknown.
    virtual void MoveChildMap(const std::string& childMapId, bool isSend, Done done) = 0;
    // Travel to another big map: the analytics map event, then done at once (the event ends
    // there), then the touch animations are cleared, EventExecManager::ClearManager() runs and
    // the jump begins.
    virtual void MoveMap(const std::string& mapId, const std::string& childMapId, Done done) = 0;

    // tipType is BUBBLE_TIP, COMMON_TIP or COMMON_POP_TIP (the event layer rejects other values
    // itself); text has been through the text lookup. BUBBLE_TIP and COMMON_TIP call done at
    // once, COMMON_POP_TIP when the pop-up's OK is pressed. element may be unset for the two
    // that do not stand over an element.
    virtual void ShowTip(const EventElementRef& element, TipType tipType, const std::string& text, Done done) = 0;
    // Plays the effect clip resId once, at the element (ELEMENT) or the centre of the map
    // (CENTER); never called with another position type.
    virtual void PlayEffect(const EventElementRef& element, PositionType positionType, const std::string& resId) = 0;

    virtual void AddBuff(const std::string& buffId) = 0;
    virtual void RemoveBuff(const std::string& buffId) = 0;
    // Opens the building-upgrade dialog for buildingId; the event does not wait for it.
    virtual void UpgradeElement(const std::string& buildingId) = 0;

    // Every loaded child map of the current map with this id resets all its elements.
    virtual void ResetChildMap(const std::string& childMapId) = 0;

    // The owning element's operations; element is always set when these are called.
    // The element's cool-down becomes cdSeconds from now (ignored while it is inactive).
    virtual void SetCoolDown(const EventElementRef& element, int64_t cdSeconds) = 0;
    // Made active, its runtime data removed and rebuilt from its static data.
    virtual void ResetElement(const EventElementRef& element) = 0;
    // In the owning element's child map, the element elementId moves to grid cell position.
    virtual void ChangeElementPosition(const EventElementRef& element, const std::string& elementId, const MapVector2& position) = 0;
};
