#pragma once
// The warehouse's idle income: per-hour rates of its five rows (food, stone, wood, iron, gold),
// the caps of the configuration table, and what a row has accrued after some seconds.
//
// The player's rate properties (AUTO_FOOD ...) are the one source of the rates: a building
// upgrade pays its promised gain into them once, so the upgrade rows are not added again here.
#include <array>
#include <cstdint>

#include "shell/GameConfig.h"

class UserModel;

class WareHouse {
public:
    static constexpr size_t ROW_COUNT = GameConfig::LEAVE_INCOME_PLAYER_PROPERTY_TYPE.size();
    using RowFloats = std::array<float, ROW_COUNT>;
    using RowInts = std::array<int32_t, ROW_COUNT>;

    // The player's rate properties, by row.
    static RowFloats ReadRates(UserModel& user);
    // START_FOOD_WH, START_STONE_WH, START_WOOD_WH, START_IRON_WH, START_GOLD_WH.
    static RowInts ReadCaps();
    // Seconds since the last collection, in 32-bit arithmetic; negative for a clock behind it.
    static int32_t AccruedSeconds(int64_t nowSeconds, int64_t lastCollection);
    // rate × seconds ÷ 3600, within 0 … cap.
    static float PendingIncome(float ratePerHour, int32_t seconds, int32_t cap);
    // The pending income in whole units: what the page shows and what collecting pays.
    static int32_t ShownIncome(float ratePerHour, int32_t seconds, int32_t cap);
    // The row a rate property feeds, or ROW_COUNT for a type that is not a warehouse rate.
    static size_t RowOfRate(PlayerPropertyType type);
};
