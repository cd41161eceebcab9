#pragma once
// The element an event belongs to, named by id rather than by pointer: element controllers are
// rebuilt by resets and child-map changes, so the map host resolves the id when an item needs the
// element. An empty element id means the event has no owner (for example one started by hand).
#include <string>

struct EventElementRef {
    std::string childMapId;
    std::string elementId;

    bool IsSet() const { return !elementId.empty(); }
    bool operator==(const EventElementRef&) const = default;
};
