#pragma once
// The dispatch table of event items: one small handler per EventType, registered by family.
#include <array>

#include "events/EventItemRun.h"
#include "map/MapEnums.h"

class EventItemHandlers {
public:
    static constexpr size_t kTypeCount = static_cast<size_t>(EventType::CONDITION_BRANCH_MORE) + 1;
    using Table = std::array<EventItemHandler, kTypeCount>;

    // Runs the item's handler; an unknown type or a record that does not match its type is
    // logged and stepped over.
    static void Dispatch(EventItemRun& run);

    // Each family fills in the types it handles.
    static void RegisterFlow(Table& table);
    static void RegisterVariables(Table& table);
    static void RegisterTravel(Table& table);
    static void RegisterDialogue(Table& table);
    static void RegisterSound(Table& table);
    static void RegisterWorld(Table& table);

private:
    static const Table& Handlers();
};
