#pragma once
// A building's next upgrade as the upgrade table and the player see it: the row shown, the
// costs (properties first, then props) with what the player holds, the gains, and whether the
// top level is reached. Apply pays and upgrades after checking the costs again.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/StaticRecords.h"
#include "shell/PlayerPropertyType.h"

class UserModel;

struct UpgradeCost {
    bool isProp = false;
    PlayerPropertyType type = PlayerPropertyType::NONE;  // a property cost
    std::string propId;                                   // a prop cost
    int32_t need = 0;
    int32_t own = 0;
    bool IsCovered() const { return own >= need; }
};

struct BuildingUpgrade {
    enum class State {
        UPGRADABLE,  // a row for the current level: its costs and gains apply
        MAX_LEVEL,   // at or above the top row's level: the top row's texts, no costs
        NO_ROW,      // the table has no row for this building (or for its level)
    };

    // Reads the table and the player now. A level at or above the top row counts as the top
    // level; a missing row is logged as an error.
    static BuildingUpgrade Plan(const std::string& buildingId, UserModel& user);

    // Checks the costs against the player again (an event may have spent since the plan was
    // made); when they are all covered pays them, applies the gains and raises the level.
    // False, with nothing changed, when the plan cannot be applied or a cost is no longer covered.
    bool Apply(UserModel& user) const;

    bool IsEnough() const;

    std::string buildingId;
    int32_t level = 1;
    State state = State::NO_ROW;
    const StaticData::Static_Upgrade_t* row = nullptr;  // the row shown; nullptr for NO_ROW
    std::vector<UpgradeCost> costs;
    std::vector<std::pair<PlayerPropertyType, int32_t>> gains;
};
