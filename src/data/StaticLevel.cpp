/*
 * Loads the level table in file order and walks it to turn total experience into a level and a
 * remainder. The walk ignores the level column, so rows must be listed from the lowest level up.
 */
#include "data/StaticLevel.h"

bool StaticLevel::Load() {
    return LoadOrdered(
        "Level", {"level", "exp"},
        [](StaticTableLoader& table, int i) { return StaticData::Static_Level_t{table.Int(i, "level"), table.Int(i, "exp")}; },
        [](const StaticData::Static_Level_t& row) { return row.level; });
}

// With rows costing 100 and 200, 150 exp pays the first and gives level 2, and GetRemExp gives 50.
// Past the last row the level is the row count plus one.
int StaticLevel::GetLevel(int exp) const {
    int level = 1;
    int64_t remaining = exp;
    for (const auto& row : mRows) {
        remaining -= row.exp;
        if (remaining < 0) break;
        ++level;
    }
    return level;
}

int StaticLevel::GetRemExp(int exp) const {
    int64_t remaining = exp;
    for (const auto& row : mRows) {
        if (remaining - row.exp < 0) break;
        remaining -= row.exp;
    }
    return static_cast<int>(remaining);
}

int StaticLevel::GetCurLevelExp(int level) const {
    const StaticData::Static_Level_t* row = GetData(level);
    return row ? row->exp : 0;
}
