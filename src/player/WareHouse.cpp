#include "player/WareHouse.h"

#include <string>
#include <vector>

#include "data/StaticDataInterface.h"
#include "platform/Log.h"
#include "player/UserModel.h"
#include "shell/Utils.h"

namespace {
constexpr std::array<const char*, WareHouse::ROW_COUNT> kCapKeys = {"START_FOOD_WH", "START_STONE_WH", "START_WOOD_WH",
                                                                    "START_IRON_WH", "START_GOLD_WH"};
}  // namespace

size_t WareHouse::RowOfRate(PlayerPropertyType type) {
    const auto& rates = GameConfig::LEAVE_AUTO_PLAYER_PROPERTY_TYPE;
    for (size_t row = 0; row < ROW_COUNT; ++row)
        if (rates[row] == type) return row;
    return ROW_COUNT;
}

WareHouse::RowFloats WareHouse::ReadRates(UserModel& user) {
    RowFloats rates{};
    for (size_t row = 0; row < ROW_COUNT; ++row)
        rates[row] += static_cast<float>(user.GetPropertyNumber(GameConfig::LEAVE_AUTO_PLAYER_PROPERTY_TYPE[row]));

    const StaticUpGrade& table = StaticDataInterface::UpGradeInfo();
    std::vector<std::string> types;
    std::vector<std::string> numbers;
    for (const auto& [buildingId, level] : user.buildings) {
        const auto* row = table.GetDataByID(buildingId, level);
        if (!row) {
            platform::LogWarning("warehouse: building " + buildingId + " level " + std::to_string(level) +
                                 " has no upgrade row; it adds no income");
            continue;
        }
        types.clear();
        numbers.clear();
        Utils::ParseStrings(row->getPropertyTypes, types, ';');
        Utils::ParseStrings(row->getPropertyNumbers, numbers, ';');
        for (size_t i = 0; i < types.size() && i < numbers.size(); ++i) {
            size_t target = RowOfRate(static_cast<PlayerPropertyType>(Utils::IntParseByString(types[i])));
            if (target < ROW_COUNT) rates[target] += static_cast<float>(Utils::IntParseByString(numbers[i]));
        }
    }
    return rates;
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
    float income = ratePerHour * static_cast<float>(seconds) / 3600.0f;
    return Utils::CompareNumber(0.0f, static_cast<float>(cap), income);
}
