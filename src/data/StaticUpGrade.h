#pragma once
// Building upgrades: one row per building and level, in file order, searched rather than keyed
// (the same id appears once per level).
#include <string>
#include <vector>

#include "data/StaticRecords.h"

class StaticUpGrade {
public:
    bool Load();

    int GetDataCount() const { return mRowCount; }
    // iIndex must lie in 0 .. GetDataCount() - 1.
    const StaticData::Static_Upgrade_t& GetDataByIndex(int iIndex) const { return mRows[static_cast<size_t>(iIndex)]; }
    // The first row in file order with this id and level; none when there is no such row.
    const StaticData::Static_Upgrade_t* GetDataByID(const std::string& iID, int iLevel) const;
    // The last row in file order with this id and a level above 0 (not the highest level).
    const StaticData::Static_Upgrade_t* GetMaxDataByID(const std::string& iID) const;

private:
    std::vector<StaticData::Static_Upgrade_t> mRows;
    int mRowCount = 0;
};
