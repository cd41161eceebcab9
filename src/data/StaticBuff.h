#pragma once
// Buffs by id: how long they last and what they add while active.
#include <string>

#include "data/StaticKeyedTable.h"
#include "data/StaticRecords.h"

class StaticBuff : public StaticKeyedTable<StaticData::Static_Buff_t> {
public:
    bool Load();
    const StaticData::Static_Buff_t* GetDataById(const std::string& id) const { return Find(id); }
};
