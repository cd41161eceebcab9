#pragma once
// Content tuning values by id (start values, recovery rates, warehouse caps, widget times).
#include <cstdint>
#include <string>
#include <string_view>

#include "data/StaticKeyedTable.h"
#include "data/StaticRecords.h"

class StaticConfig : public StaticKeyedTable<StaticData::Static_Config_t> {
public:
    bool Load();

    // 0 for an absent id; a present value that is not a number logs an error and gives 0.
    // The id is taken as a view: these are read every frame (recovery rates) and copy no key.
    int32_t GetInt(std::string_view id) const;
    float GetFloat(std::string_view id) const;
    // The empty string for an absent id.
    std::string GetString(std::string_view id) const;
};
