/*
 * Turns a reward row's paired lists into display entries, properties first and props after them.
 * Icons and names are looked up at once, so the property, prop and text data have to be loaded
 * before the call.
 */
#include "data/RewardItems.h"

#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "shell/Utils.h"

std::vector<RewardItem> ListRewardItems(const StaticData::Static_Reward_t& row) {
    std::vector<RewardItem> items;
    Utils::ForEachPairedNumber(row.propertyTypes, row.propertyNumbers, [&items](const std::string& type, int32_t count) {
        RewardItem item;
        // The list holds the property type as a number in text form.
        item.type = static_cast<PlayerPropertyType>(Utils::IntParseByString(type));
        item.count = count;
        item.iconPath = GameCommonFunction::GetImagePathByPlayerPropertyType(item.type);
        item.name = GameCommonFunction::GetImagePlayerPropertyName(item.type);
        items.push_back(std::move(item));
    });
    Utils::ForEachPairedNumber(row.propIds, row.propNumbers, [&items](const std::string& propId, int32_t count) {
        RewardItem item;
        item.isProp = true;
        item.propId = propId;
        item.count = count;
        // The id stands in as the name, so a prop that the table lacks still gives an entry with
        // its count.
        item.name = propId;
        if (const auto* prop = StaticDataInterface::PropInfo().GetData(propId)) {
            item.iconPath = GameCommonFunction::GetImagePathByProp(*prop);
            item.name = GameCommonFunction::GetText(prop->name);
        }
        items.push_back(std::move(item));
    });
    return items;
}
