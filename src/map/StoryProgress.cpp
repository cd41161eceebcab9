/*
 * Reads the goal and the shop switch from the global store on each call, through keys that Config
 * supplies, and keeps no state of its own.
 */
#include "map/StoryProgress.h"

#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "map/MapDataManager.h"

int32_t StoryProgress::GoalNumber() {
    int32_t key = StaticDataInterface::ConfigInfo().GetInt("GOAL_PARAMETER_KEY");
    // 2.9 becomes goal 2.
    return static_cast<int32_t>(MapDataManager::GetInstance().GetGlobalParemeterValue(key, true));
}

std::string StoryProgress::GoalText(int32_t goal) {
    // Goal 3 looks for TID "GOAL_3", and the first matching row wins.
    const std::string tid = "GOAL_" + std::to_string(goal);
    // Looked up only when the goal changes, so a walk over the table is cheap enough.
    for (const auto& [zh, row] : StaticDataInterface::TextInfo().GetAllData())
        if (row.TID == tid) return GameCommonFunction::GetText(zh);
    return {};
}

bool StoryProgress::IsShopOpen() {
    int32_t key = StaticDataInterface::ConfigInfo().GetInt("SHOP_OPEN_SWITCH_KEY");
    return MapDataManager::GetInstance().GetMapGlobalData().variableData.GetSwitch(key);
}
