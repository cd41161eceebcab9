/*
 * Converts player property types to their enumeration names and back through one table indexed by
 * the enumeration value.
 */
#include "shell/PlayerPropertyType.h"

#include <array>

namespace {
// Position carries the meaning: entry 2 is "GOLD" because GOLD = 2. A new enumerator needs its
// name at the matching index; with too few names the array still compiles and ends in empty ones.
constexpr std::array<std::string_view, kPlayerPropertyTypeCount> kNames = {
    "NONE", "DIAMOND", "GOLD", "HP", "CUR_HP", "ATTACK", "CUR_ATTACK", "DEFENSE", "CUR_DEFENSE", "WORKMAN",
    "FOOD", "WOOD", "STONE", "IRON", "PEOPLE", "CUR_PEOPLE", "PRESTIGE", "BUILD_ADD_RATE", "STUDY_ADD_RATE",
    "MOLD_ADD_RATE", "TRAIN_ADD_RATE", "AUTO_GOLD", "AUTO_FOOD", "AUTO_WOOD", "AUTO_STONE", "AUTO_IRON",
    "AUTO_PEOPLE", "ATTACK_ADD_RATE", "DEFENSE_ADD_RATE", "PRESTIGE_ADD_RATE", "BATTLE_GOLD_ADD_RATE",
    "CRIT_RATE", "MISS_RATE", "BOX_GOLD_ADD_RATE", "AUTO_HP", "AUTO_EQUIP", "AUTO_WOKEMAN", "CUR_WORKMAN"};
}  // namespace

std::string_view PlayerPropertyTypeName(PlayerPropertyType type) {
    auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= kPlayerPropertyTypeCount) return {};
    return kNames[static_cast<size_t>(index)];
}

PlayerPropertyType PlayerPropertyTypeFromName(std::string_view name, bool* found) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            if (found) *found = true;
            return static_cast<PlayerPropertyType>(i);
        }
    }
    // The valid name "NONE" returns NONE too, so only found tells it from an unknown name.
    if (found) *found = false;
    return PlayerPropertyType::NONE;
}
