#include "data/StaticUpGrade.h"

#include "data/StaticTableLoader.h"

bool StaticUpGrade::Load() {
    mRows.clear();
    mRowCount = 0;
    StaticTableLoader loader;
    if (!loader.Open("Upgrade", {"id", "level", "remark", "describe", "requireLevel", "spendPropertyTypes",
                                 "spendPropertyNumbers", "spendPropIds", "spendPropNumbers", "getPropertyTypes",
                                 "getPropertyNumbers", "getPropertyDescribe"})) {
        return false;
    }
    mRows.reserve(static_cast<size_t>(loader.RowCount()));
    for (int i = 0; i < loader.RowCount() && !loader.Failed(); ++i) {
        mRows.push_back(StaticData::Static_Upgrade_t{
            loader.Text(i, "id"), loader.Int(i, "level"), loader.Text(i, "remark"), loader.Text(i, "describe"),
            loader.Int(i, "requireLevel"), loader.Text(i, "spendPropertyTypes"), loader.Text(i, "spendPropertyNumbers"),
            loader.Text(i, "spendPropIds"), loader.Text(i, "spendPropNumbers"), loader.Text(i, "getPropertyTypes"),
            loader.Text(i, "getPropertyNumbers"), loader.Text(i, "getPropertyDescribe")});
    }
    if (loader.Failed()) mRows.clear();
    mRowCount = static_cast<int>(mRows.size());
    return !loader.Failed();
}

const StaticData::Static_Upgrade_t* StaticUpGrade::GetDataByID(const std::string& iID, int iLevel) const {
    for (const auto& row : mRows) {
        if (row.id == iID && row.level == iLevel) return &row;
    }
    return nullptr;
}

const StaticData::Static_Upgrade_t* StaticUpGrade::GetMaxDataByID(const std::string& iID) const {
    for (auto it = mRows.rbegin(); it != mRows.rend(); ++it) {
        if (it->id == iID && it->level > 0) return &*it;
    }
    return nullptr;
}
