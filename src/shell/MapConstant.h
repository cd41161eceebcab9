#pragma once
#include <cstdint>

// Grid size of a child map and the declared variable limits (the variable store does not enforce them).
struct MapConstant {
    static constexpr int32_t MAP_WIDTH_COUNT = 21;
    static constexpr int32_t MAP_HEIGHT_COUNT = 27;
    static constexpr int32_t GLOBAL_PRAAMETER_MAX_COUNT = 100;
    static constexpr int32_t GLOBAL_SWITCH_MAX_COUNT = 100;
    static constexpr int32_t MAP_PARAMETER_MAX_COUNT = 100;
    static constexpr int32_t MAP_SWITCH_MAX_COUNT = 100;
};
