#pragma once
// Gameplay tuning constants; times in seconds.
#include <array>

#include "shell/PlayerPropertyType.h"

struct GameConfig {
    static constexpr float UPDATE_WORLD_TIME_INTERVAL_TIME = 60.0f;
    static constexpr float SAVE_DATA_INTERVAL_TIME = 15.0f;
    static constexpr float CHILD_MAP_MOVE_TIME = 0.5f;
    static constexpr const char* MAIN_CITY_MAP_ID = "map2";
    static constexpr const char* MAIN_CITY_CHILD_ID = "4";
    static constexpr float AUTO_INCOME_RIME = 2.0f;
    // The warehouse's stock properties and, index by index, their income rates. The order is
    // food, stone, wood, iron, gold, not the enumeration's.
    static constexpr std::array<PlayerPropertyType, 5> LEAVE_INCOME_PLAYER_PROPERTY_TYPE = {
        PlayerPropertyType::FOOD, PlayerPropertyType::STONE, PlayerPropertyType::WOOD, PlayerPropertyType::IRON,
        PlayerPropertyType::GOLD};
    static constexpr std::array<PlayerPropertyType, 5> LEAVE_AUTO_PLAYER_PROPERTY_TYPE = {
        PlayerPropertyType::AUTO_FOOD, PlayerPropertyType::AUTO_STONE, PlayerPropertyType::AUTO_WOOD,
        PlayerPropertyType::AUTO_IRON, PlayerPropertyType::AUTO_GOLD};
    static constexpr float MONSTER_ADD_HP = 0.1f;
    static constexpr float RECOVER_IDLE_INTERVAL_TIME = 1.0f;
};
