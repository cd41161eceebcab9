#pragma once
#include <cstdint>

// When an active buff ends besides its time running out.
enum class BuffClearType : int32_t {
    NONE = 0,        // kept when the player leaves the map
    EXIT_CLEAR = 1,  // removed when the player leaves the map
};
