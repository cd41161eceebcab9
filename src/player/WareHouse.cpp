/*
 * Turns hourly rates and elapsed seconds into capped income. Rates come from the player's
 * properties and caps from the configuration table, both as arrays indexed by the same row, so the
 * row order must agree everywhere. The functions keep no state of their own.
 */
#include "player/WareHouse.h"

#include "data/StaticDataInterface.h"
#include "player/UserModel.h"
#include "shell/Utils.h"

namespace {
// Entry i is the cap of the rate at index i of LEAVE_AUTO_PLAYER_PROPERTY_TYPE; reordering one
// without the other pairs a rate with the wrong cap.
constexpr std::array<const char*, WareHouse::ROW_COUNT> kCapKeys = {"START_FOOD_WH", "START_STONE_WH", "START_WOOD_WH",
                                                                    "START_IRON_WH", "START_GOLD_WH"};
}  // namespace

size_t WareHouse::RowOfRate(PlayerPropertyType type) {
    const auto& rates = GameConfig::LEAVE_AUTO_PLAYER_PROPERTY_TYPE;
    for (size_t row = 0; row < ROW_COUNT; ++row)
        if (rates[row] == type) return row;
    // One past the last row, so callers must test for it before indexing.
    return ROW_COUNT;
}

WareHouse::RowFloats WareHouse::ReadRates(UserModel& user) {
    RowFloats rates{};
    for (size_t row = 0; row < ROW_COUNT; ++row)
        rates[row] = static_cast<float>(user.GetPropertyNumber(GameConfig::LEAVE_AUTO_PLAYER_PROPERTY_TYPE[row]));
    return rates;
}

int32_t WareHouse::ShownIncome(float ratePerHour, int32_t seconds, int32_t cap) {
    // The cast drops the fraction: 10 per hour over 540 seconds is 1.5 and shows as 1.
    return static_cast<int32_t>(PendingIncome(ratePerHour, seconds, cap));
}

WareHouse::RowInts WareHouse::ReadCaps() {
    RowInts caps{};
    const StaticConfig& config = StaticDataInterface::ConfigInfo();
    for (size_t row = 0; row < ROW_COUNT; ++row) caps[row] = config.GetInt(kCapKeys[row]);
    return caps;
}

int32_t WareHouse::AccruedSeconds(int64_t nowSeconds, int64_t lastCollection) {
    // Wraps like the 32-bit stamps it was made for, instead of overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(nowSeconds) - static_cast<uint32_t>(lastCollection));
}

float WareHouse::PendingIncome(float ratePerHour, int32_t seconds, int32_t cap) {
    // For example, 120 per hour over 90 seconds gives 3.
    float income = ratePerHour * static_cast<float>(seconds) / 3600.0f;
    return Utils::CompareNumber(0.0f, static_cast<float>(cap), income);
}
