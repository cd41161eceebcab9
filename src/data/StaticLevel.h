#pragma once
// Player levels: the experience each level takes, walked in file order.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/StaticRecords.h"

class StaticLevel {
public:
    bool Load();
    void Clear();

    // 1 + the number of leading rows whose running total of exp does not exceed exp.
    int GetLevel(int exp) const;
    // What is left of exp after taking off every leading row that fits.
    int GetRemExp(int exp) const;
    // That level's exp; 0 when there is no such level.
    int GetCurLevelExp(int level) const;
    const StaticData::Static_Level_t* GetData(int level) const;
    const std::vector<StaticData::Static_Level_t>& GetAllData() const { return mRows; }

private:
    std::vector<StaticData::Static_Level_t> mRows;
    std::unordered_map<int32_t, size_t> mIndexByLevel;
};
