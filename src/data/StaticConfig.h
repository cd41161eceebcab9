#pragma once
// Content tuning values by id (start values, recovery rates, warehouse caps, widget times).
#include <cstdint>
#include <string>

#include "data/StaticKeyedTable.h"
#include "data/StaticRecords.h"

class StaticConfig : public StaticKeyedTable<StaticData::Static_Config_t> {
public:
    bool Load();

    // 0 for an absent id; a present value that is not a number logs an error and gives 0.
    int32_t GetInt(const std::string& id) const;
    float GetFloat(const std::string& id) const;
    // The empty string for an absent id.
    std::string GetString(const std::string& id) const;
};
