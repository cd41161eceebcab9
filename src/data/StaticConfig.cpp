#include "data/StaticConfig.h"

#include "data/StaticTableLoader.h"
#include "platform/Log.h"

bool StaticConfig::Load() {
    return LoadKeyed("Config", {"id", "describe", "value"}, [](StaticTableLoader& table, int i) {
        return StaticData::Static_Config_t{table.Text(i, "id"), table.Text(i, "describe"), table.Text(i, "value")};
    });
}

int32_t StaticConfig::GetInt(const std::string& id) const {
    auto it = mTable.find(id);
    if (it == mTable.end()) return 0;
    int32_t value = 0;
    if (!ParseTableInt(it->second.value, value)) {
        platform::LogError("配置值不是整数:" + id + "=" + it->second.value);
        return 0;
    }
    return value;
}

float StaticConfig::GetFloat(const std::string& id) const {
    auto it = mTable.find(id);
    if (it == mTable.end()) return 0;
    float value = 0;
    if (!ParseTableFloat(it->second.value, value)) {
        platform::LogError("配置值不是数字:" + id + "=" + it->second.value);
        return 0;
    }
    return value;
}

std::string StaticConfig::GetString(const std::string& id) const {
    auto it = mTable.find(id);
    return it == mTable.end() ? std::string() : it->second.value;
}
