#pragma once
// The shop's goods by id, kept in file order: the shop lists them in that order.
#include <string>

#include "data/StaticKeyedTable.h"
#include "data/StaticRecords.h"

class StaticShop : public StaticOrderedTable<std::string, StaticData::Static_Shop_t> {
public:
    bool Load();
    const StaticData::Static_Shop_t* GetData(const std::string& id) const { return Find(id); }
};
