/*
 * Works out what a building's next level costs and gives, then pays for it on request. Plan reads
 * the level, picks the table row and collects costs and gains; IsEnough answers from the amounts
 * recorded at that moment, whereas Apply asks the player model again before it changes anything.
 * Both costs and gains come from paired lists in the row.
 */
#include "player/BuildingUpgrade.h"

#include "data/StaticDataInterface.h"
#include "map/MapEnums.h"
#include "platform/Log.h"
#include "player/UserModel.h"
#include "shell/Utils.h"

namespace {

// The table stores property types as numbers in text form.
PlayerPropertyType TypeOf(const std::string& text) { return static_cast<PlayerPropertyType>(Utils::IntParseByString(text)); }

}  // namespace

BuildingUpgrade BuildingUpgrade::Plan(const std::string& buildingId, UserModel& user) {
    BuildingUpgrade plan;
    plan.buildingId = buildingId;
    plan.level = user.GetBuildingLevel(buildingId);
    const StaticUpGrade& table = StaticDataInterface::UpGradeInfo();
    const auto* top = table.GetMaxDataByID(buildingId);
    // With a top row of level 5, a building at level 5 or 6 stops here with no costs or gains
    // collected.
    if (top && plan.level >= top->level) {
        plan.state = State::MAX_LEVEL;
        plan.row = top;
        return plan;
    }
    // No top row means the building is absent from the table, so the lookup by level is skipped.
    plan.row = top ? table.GetDataByID(buildingId, plan.level) : nullptr;
    if (!plan.row) {
        platform::LogError("building " + buildingId + " has no upgrade row for level " + std::to_string(plan.level));
        plan.state = State::NO_ROW;
        return plan;
    }
    plan.state = State::UPGRADABLE;
    Utils::ForEachPairedNumber(plan.row->spendPropertyTypes, plan.row->spendPropertyNumbers, [&](const std::string& type, int32_t need) {
        UpgradeCost cost{false, TypeOf(type), "", need, 0};
        cost.own = user.GetPropertyNumber(cost.type);
        plan.costs.push_back(cost);
    });
    Utils::ForEachPairedNumber(plan.row->spendPropIds, plan.row->spendPropNumbers, [&](const std::string& id, int32_t need) {
        plan.costs.push_back(UpgradeCost{true, PlayerPropertyType::NONE, id, need, user.GetPorpCount(id)});
    });
    Utils::ForEachPairedNumber(plan.row->getPropertyTypes, plan.row->getPropertyNumbers,
                [&](const std::string& type, int32_t amount) { plan.gains.emplace_back(TypeOf(type), amount); });
    return plan;
}

bool BuildingUpgrade::IsEnough() const {
    for (const UpgradeCost& cost : costs)
        if (!cost.IsCovered()) return false;
    return true;
}

bool BuildingUpgrade::Apply(UserModel& user) const {
    if (state != State::UPGRADABLE) return false;
    // The whole list is checked before the first payment, so a refusal cannot leave the costs half
    // paid.
    for (const UpgradeCost& cost : costs) {
        int32_t own = cost.isProp ? user.GetPorpCount(cost.propId) : user.GetPropertyNumber(cost.type);
        if (own < cost.need) return false;
    }
    for (const UpgradeCost& cost : costs)
        if (!cost.isProp) user.UpdateProperty(cost.type, OperatorType::REDUCE, cost.need);
    for (const UpgradeCost& cost : costs)
        if (cost.isProp) user.UpdateProp(cost.propId, OperatorType::REDUCE, cost.need);
    for (const auto& [type, amount] : gains) user.UpdateProperty(type, OperatorType::INCREASE, amount);
    // A building with no stored level counts as level 1, so its first upgrade stores 2.
    user.UpdateBuilding(buildingId, OperatorType::INCREASE, 1);
    return true;
}
