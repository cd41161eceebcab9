#pragma once
// Player levels: the experience each level takes, walked in file order.
#include <cstdint>

#include "data/StaticKeyedTable.h"
#include "data/StaticRecords.h"

class StaticLevel : public StaticOrderedTable<int32_t, StaticData::Static_Level_t> {
public:
    bool Load();

    // 1 + the number of leading rows whose running total of exp does not exceed exp.
    int GetLevel(int exp) const;
    // What is left of exp after taking off every leading row that fits.
    int GetRemExp(int exp) const;
    // That level's exp; 0 when there is no such level.
    int GetCurLevelExp(int level) const;
    const StaticData::Static_Level_t* GetData(int level) const { return Find(level); }
};
