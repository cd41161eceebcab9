#pragma once
// Where a passage leads: the neighbouring cell of the big-map grid in its direction
// (x to the right, y downward) and the first child map, in file order, standing there.
#include <vector>

#include "map/Condition.h"
#include "map/MapEnums.h"

struct ChildMapData;

class PassageRoute {
public:
    // TOP (0, -1), BOTTOM (0, +1), RIGHT (+1, 0); every other value leads left (-1, 0).
    static MapVector2 Offset(MoveMask moveMask);
    // nullptr when no child map stands on the neighbouring cell.
    static const ChildMapData* Target(const std::vector<ChildMapData>& childMaps, const MapVector2& from,
                                      MoveMask moveMask);
};
