/*
 * Setters look the key up first, so clearing an absent entry returns before isChanged is raised.
 */
#include "map/VariableData.h"

float VariableData::GetParameter(int32_t key) const {
    auto it = parameters.find(key);
    return it == parameters.end() ? 0.0f : it->second;
}

void VariableData::SetParameter(int32_t key, float value) {
    auto it = parameters.find(key);
    if (it == parameters.end()) {
        if (value == 0) return;
        parameters.emplace(key, value);
    } else if (value == 0) {
        // Setting 5 and then 0 leaves no entry.
        parameters.erase(key);
    } else if (it->second == value) {
        return;
    } else {
        it->second = value;
    }
    isChanged = true;
}

bool VariableData::GetSwitch(int32_t key) const {
    auto it = switchs.find(key);
    // An entry read from XML can hold false.
    return it != switchs.end() && it->second;
}

void VariableData::SetSwitch(int32_t key, bool value) {
    auto it = switchs.find(key);
    if (it == switchs.end()) {
        if (!value) return;
        switchs.emplace(key, true);
    } else if (value) {
        it->second = true;
    } else {
        switchs.erase(key);
    }
    // An erase gets here too, so that the next save drops the entry from the file.
    isChanged = true;
}
