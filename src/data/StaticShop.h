#pragma once
// The shop's goods by id, kept in file order: the shop lists them in that order.
#include <string>
#include <unordered_map>
#include <vector>

#include "data/StaticRecords.h"

class StaticShop {
public:
    bool Load();
    void Clear();

    const StaticData::Static_Shop_t* GetData(const std::string& id) const;
    // Every row, in file order.
    const std::vector<StaticData::Static_Shop_t>& GetAllData() const { return mRows; }

private:
    std::vector<StaticData::Static_Shop_t> mRows;
    std::unordered_map<std::string, size_t> mIndexById;
};
