/*
 * Finds the child map a passage opens onto by stepping one grid cell from the current position and
 * comparing the cells of the list.
 */
#include "play/element/PassageRoute.h"

#include "map/MapData.h"

MapVector2 PassageRoute::Offset(MoveMask moveMask) {
    switch (moveMask) {
        case MoveMask::TOP: return {0, -1};
        case MoveMask::BOTTOM: return {0, 1};
        case MoveMask::RIGHT: return {1, 0};
        default: return {-1, 0};
    }
}

const ChildMapData* PassageRoute::Target(const std::vector<ChildMapData>& childMaps, const MapVector2& from,
                                         MoveMask moveMask) {
    MapVector2 offset = Offset(moveMask);
    // From (2, 3), TOP gives (2, 2) and RIGHT gives (3, 3).
    MapVector2 target{from.x + offset.x, from.y + offset.y};
    for (const ChildMapData& childMap : childMaps) {
        if (childMap.position == target) return &childMap;
    }
    return nullptr;
}
