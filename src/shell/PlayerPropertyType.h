#pragma once
// The player's numeric properties. Declared in the shell because message payloads carry them;
// display names, icons and the values themselves belong to the player model.
#include <cstdint>
#include <string_view>

enum class PlayerPropertyType : int32_t {
    NONE = 0,
    DIAMOND = 1,
    GOLD = 2,
    HP = 3,
    CUR_HP = 4,
    ATTACK = 5,
    CUR_ATTACK = 6,
    DEFENSE = 7,
    CUR_DEFENSE = 8,
    WORKMAN = 9,
    FOOD = 10,
    WOOD = 11,
    STONE = 12,
    IRON = 13,
    PEOPLE = 14,
    CUR_PEOPLE = 15,
    PRESTIGE = 16,
    BUILD_ADD_RATE = 17,
    STUDY_ADD_RATE = 18,
    MOLD_ADD_RATE = 19,
    TRAIN_ADD_RATE = 20,
    AUTO_GOLD = 21,
    AUTO_FOOD = 22,
    AUTO_WOOD = 23,
    AUTO_STONE = 24,
    AUTO_IRON = 25,
    AUTO_PEOPLE = 26,
    ATTACK_ADD_RATE = 27,
    DEFENSE_ADD_RATE = 28,
    PRESTIGE_ADD_RATE = 29,
    BATTLE_GOLD_ADD_RATE = 30,
    CRIT_RATE = 31,
    MISS_RATE = 32,
    BOX_GOLD_ADD_RATE = 33,
    AUTO_HP = 34,
    AUTO_EQUIP = 35,
    AUTO_WOKEMAN = 36,
    CUR_WORKMAN = 37,
};

constexpr int32_t kPlayerPropertyTypeCount = 38;

// The enumeration name ("GOLD"); the empty text for a value outside the enumeration.
std::string_view PlayerPropertyTypeName(PlayerPropertyType type);
// The value for an enumeration name; NONE when the name is unknown (found reports which).
PlayerPropertyType PlayerPropertyTypeFromName(std::string_view name, bool* found = nullptr);
