#include "data/RewardItems.h"

#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "shell/Config.h"
#include "shell/Utils.h"

namespace {

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> parts;
    if (!list.empty()) Utils::ParseStrings(list, parts, ';');
    return parts;
}

int32_t NumberAt(const std::vector<std::string>& numbers, size_t index) {
    return index < numbers.size() ? Utils::IntParseByString(numbers[index]) : 0;
}

}  // namespace

std::vector<RewardItem> ListRewardItems(const StaticData::Static_Reward_t& row) {
    std::vector<RewardItem> items;
    std::vector<std::string> types = SplitList(row.propertyTypes);
    std::vector<std::string> numbers = SplitList(row.propertyNumbers);
    for (size_t i = 0; i < types.size(); ++i) {
        RewardItem item;
        item.type = static_cast<PlayerPropertyType>(Utils::IntParseByString(types[i]));
        item.count = NumberAt(numbers, i);
        item.iconPath = GameCommonFunction::GetImagePathByPlayerPropertyType(item.type);
        item.name = GameCommonFunction::GetImagePlayerPropertyName(item.type);
        items.push_back(std::move(item));
    }
    std::vector<std::string> propIds = SplitList(row.propIds);
    std::vector<std::string> propNumbers = SplitList(row.propNumbers);
    for (size_t i = 0; i < propIds.size(); ++i) {
        RewardItem item;
        item.isProp = true;
        item.propId = propIds[i];
        item.count = NumberAt(propNumbers, i);
        item.name = propIds[i];
        if (const auto* prop = StaticDataInterface::PropInfo().GetData(propIds[i])) {
            item.iconPath = std::string(Config::IMAGE_RES_PATH_ROOT) + prop->imageId + ".png";
            item.name = GameCommonFunction::GetText(prop->name);
        }
        items.push_back(std::move(item));
    }
    return items;
}
