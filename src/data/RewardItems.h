#pragma once
// The entries of a reward-table row in the order they are paid: its properties, then its props,
// each with what the player is shown of it (icon path and display name).
#include <cstdint>
#include <string>
#include <vector>

#include "shell/PlayerPropertyType.h"

namespace StaticData {
struct Static_Reward_t;
}

struct RewardItem {
    bool isProp = false;
    PlayerPropertyType type = PlayerPropertyType::NONE;  // a property entry
    std::string propId;                                   // a prop entry
    int32_t count = 0;
    std::string iconPath;  // empty for a prop the prop table does not know
    std::string name;
};

// Type and count lists are ";"-separated and paired by position (a missing count reads 0).
std::vector<RewardItem> ListRewardItems(const StaticData::Static_Reward_t& row);
