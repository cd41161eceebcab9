#pragma once
// Numeric parameters and boolean switches, one store per map and one global. An absent parameter
// reads 0 and an absent switch false; neither 0 nor false is ever stored, so the file holds only
// what differs from the start.
#include <cstdint>
#include <string_view>

#include "map/OrderedDictionary.h"

struct VariableData {
    static constexpr std::string_view kXmlName = "VariableData";

    OrderedDictionary<int32_t, float> parameters;
    OrderedDictionary<int32_t, bool> switchs;
    bool isChanged = false;  // a change that the next save must write

    float GetParameter(int32_t key) const;
    void SetParameter(int32_t key, float value);
    bool GetSwitch(int32_t key) const;
    void SetSwitch(int32_t key, bool value);
};

template <typename V>
void XmlFields(V& v, VariableData& r) {
    v.Dictionary("parameters", r.parameters);
    v.Dictionary("switchs", r.switchs);
    v.Value("isChanged", r.isChanged);
}
