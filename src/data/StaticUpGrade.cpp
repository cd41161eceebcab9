/*
 * Reads the upgrade rows into a vector and answers by position or by a linear search. mRowCount is
 * set from mRows at the end of the read, so the count and the valid indexes agree, also at 0 after
 * a failed load. The pointers and references handed out lead into mRows, so the next Load makes
 * them invalid.
 */
#include "data/StaticUpGrade.h"

#include "data/StaticTableLoader.h"

bool StaticUpGrade::Load() {
    mRows.clear();
    mRowCount = 0;
    StaticTableLoader loader;
    auto build = [](StaticTableLoader& table, int i) {
        return StaticData::Static_Upgrade_t{
            table.Text(i, "id"), table.Int(i, "level"), table.Text(i, "remark"), table.Text(i, "describe"),
            table.Int(i, "requireLevel"), table.Text(i, "spendPropertyTypes"), table.Text(i, "spendPropertyNumbers"),
            table.Text(i, "spendPropIds"), table.Text(i, "spendPropNumbers"), table.Text(i, "getPropertyTypes"),
            table.Text(i, "getPropertyNumbers"), table.Text(i, "getPropertyDescribe")};
    };
    if (!loader.Open("Upgrade", {"id", "level", "remark", "describe", "requireLevel", "spendPropertyTypes",
                                 "spendPropertyNumbers", "spendPropIds", "spendPropNumbers", "getPropertyTypes",
                                 "getPropertyNumbers", "getPropertyDescribe"})) {
        return false;
    }
    mRows.reserve(static_cast<size_t>(loader.RowCount()));
    // A failure part way drops the rows already taken, so a failed load leaves no partial table.
    if (!loader.ReadRows(build, [this](StaticData::Static_Upgrade_t row) { mRows.push_back(std::move(row)); })) mRows.clear();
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
    // The backward walk makes the last match win: with levels 1, 3, 2 in file order the answer is
    // the row of level 2. Rows of level 0 or below are passed over.
    for (auto it = mRows.rbegin(); it != mRows.rend(); ++it) {
        if (it->id == iID && it->level > 0) return &*it;
    }
    return nullptr;
}
