#include "data/StaticLevel.h"

#include <string>

#include "data/StaticTableLoader.h"

bool StaticLevel::Load() {
    Clear();
    StaticTableLoader loader;
    if (!loader.Open("Level", {"level", "exp"})) return false;
    for (int i = 0; i < loader.RowCount() && !loader.Failed(); ++i) {
        StaticData::Static_Level_t row{loader.Int(i, "level"), loader.Int(i, "exp")};
        if (loader.Failed()) break;
        if (loader.AddUnique(mIndexByLevel, row.level, std::to_string(row.level), mRows.size())) mRows.push_back(row);
    }
    if (loader.Failed()) Clear();
    return !loader.Failed();
}

void StaticLevel::Clear() {
    mRows.clear();
    mIndexByLevel.clear();
}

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

const StaticData::Static_Level_t* StaticLevel::GetData(int level) const {
    auto it = mIndexByLevel.find(level);
    return it == mIndexByLevel.end() ? nullptr : &mRows[it->second];
}
