/*
 * Loads the tuning values as plain text and converts them only when one is asked for. The getters
 * share the base class's Find and differ in how they read the value column.
 */
#include "data/StaticConfig.h"

#include "data/StaticTableLoader.h"
#include "platform/Log.h"

bool StaticConfig::Load() {
    return LoadKeyed("Config", {"id", "describe", "value"}, [](StaticTableLoader& table, int i) {
        return StaticData::Static_Config_t{table.Text(i, "id"), table.Text(i, "describe"), table.Text(i, "value")};
    });
}

// An absent id gives 0 without a log entry, so a result of 0 alone does not tell whether the id
// exists.
int32_t StaticConfig::GetInt(std::string_view id) const {
    const StaticData::Static_Config_t* row = Find(id);
    if (!row) return 0;
    int32_t value = 0;
    if (!ParseTableInt(row->value, value)) {
        platform::LogError("配置值不是整数:" + std::string(id) + "=" + row->value);
        return 0;
    }
    return value;
}

float StaticConfig::GetFloat(std::string_view id) const {
    const StaticData::Static_Config_t* row = Find(id);
    if (!row) return 0;
    float value = 0;
    // The text is parsed again on each call, so a bad value logs its error every time it is read.
    if (!ParseTableFloat(row->value, value)) {
        platform::LogError("配置值不是数字:" + std::string(id) + "=" + row->value);
        return 0;
    }
    return value;
}

std::string StaticConfig::GetString(std::string_view id) const {
    const StaticData::Static_Config_t* row = Find(id);
    return row ? row->value : std::string();
}
