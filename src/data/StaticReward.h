#pragma once
// Rewards by id: property gains and prop gains, paired by position.
#include <string>

#include "data/StaticKeyedTable.h"
#include "data/StaticRecords.h"

class StaticReward : public StaticKeyedTable<StaticData::Static_Reward_t> {
public:
    bool Load();
    const StaticData::Static_Reward_t* GetData(const std::string& id) const { return Find(id); }
};
