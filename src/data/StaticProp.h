#pragma once
// The props a player can hold, by id.
#include <string>

#include "data/StaticKeyedTable.h"
#include "data/StaticRecords.h"

class StaticProp : public StaticKeyedTable<StaticData::Static_Prop_t> {
public:
    bool Load();
    const StaticData::Static_Prop_t* GetData(const std::string& id) const { return Find(id); }
};
