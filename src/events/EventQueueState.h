#pragma once
// The event queue as plain data for a save: every queued executor (the running one first) with
// the items it has left, each named by its place in its event's item tree (an index in a list,
// then the branch or option taken, and so on down) with its type and uniqueId, the seconds left
// of a delay it waits on, and the common event it waits for. Restored after a restart, the
// running event goes on from the item it waited on: a talk or a choice shows again, a delay goes
// on with the time it had left. Items that were done before the save are not in the list, so
// their effects, saved with the same set, are never granted twice.
//
// An executor whose event, items or owner no longer match the map data (content changed) is
// dropped with a warning; the rest of the save stands.
#include <string>

#include "platform/AutomationChannel.h"

class EventQueueState {
public:
    // The queue of the current map, or null when no event is queued.
    static platform::Json Capture(const std::string& mapId);
    // Queues the saved executors of mapId without starting them; StartRestored starts the first.
    // Returns how many were restored.
    static int Restore(const platform::Json& saved, const std::string& mapId);
};
