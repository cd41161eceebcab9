#pragma once
// Worker costs of gathering, by id; row "1" is the default cost.
#include <string>

#include "data/StaticKeyedTable.h"
#include "data/StaticRecords.h"

class StaticWork : public StaticKeyedTable<StaticData::Static_Worker_t> {
public:
    bool Load();
    // The row with id "1"; none when the table has no such row.
    const StaticData::Static_Worker_t* GetFirstData() const { return Find("1"); }
    const StaticData::Static_Worker_t* GetDataById(const std::string& id) const { return Find(id); }
};
