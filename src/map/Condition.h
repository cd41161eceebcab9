#pragma once
// The small value records of the map data and the condition records: numeric operands and the
// switch and comparison tests that conditions combine.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/MapEnums.h"

// The text of an optional text field; the empty text when the field is absent.
inline const std::string& MapText(const std::optional<std::string>& text) {
    static const std::string kEmpty;
    return text ? *text : kEmpty;
}

// A block position: column, row.
struct MapVector2 {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const MapVector2&) const = default;
};
template <typename V>
void XmlFields(V& v, MapVector2& r) {
    v.Value("x", r.x);
    v.Value("y", r.y);
}

// Blocks on the child map's grid.
struct MapRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const MapRect&) const = default;
};
template <typename V>
void XmlFields(V& v, MapRect& r) {
    v.Value("x", r.x);
    v.Value("y", r.y);
    v.Value("width", r.width);
    v.Value("height", r.height);
}

struct MapRange {
    int32_t start = 0;
    int32_t end = 0;
    bool operator==(const MapRange&) const = default;
};
template <typename V>
void XmlFields(V& v, MapRange& r) {
    v.Value("start", r.start);
    v.Value("end", r.end);
}

struct SwitchCondition {
    int32_t key = 0;
    bool value = false;
    bool operator==(const SwitchCondition&) const = default;
};
template <typename V>
void XmlFields(V& v, SwitchCondition& r) {
    v.Value("key", r.key);
    v.Value("value", r.value);
}

// A numeric operand; only the field that operatorNumberType selects is meaningful.
struct OperatorNumber {
    OperatorNumberType operatorNumberType = OperatorNumberType::NONE;
    int32_t constantNumber = 0;
    int32_t parameterKey = 0;
    int32_t globalParameterKey = 0;
    MapRange randomRange;
    PlayerPropertyType playerPropertyType = PlayerPropertyType::NONE;
    std::optional<std::string> propID;
    std::optional<std::string> UpgradeID;
    bool operator==(const OperatorNumber&) const = default;
};
template <typename V>
void XmlFields(V& v, OperatorNumber& r) {
    v.Value("operatorNumberType", r.operatorNumberType);
    v.Value("constantNumber", r.constantNumber);
    v.Value("parameterKey", r.parameterKey);
    v.Value("globalParameterKey", r.globalParameterKey);
    v.Record("randomRange", r.randomRange);
    v.Value("playerPropertyType", r.playerPropertyType);
    v.Value("propID", r.propID);
    v.Value("UpgradeID", r.UpgradeID);
}

struct OperatorNumberCondition {
    static constexpr std::string_view kXmlName = "OperatorNumberCondition";
    std::optional<OperatorNumber> leftNumber;
    JudgeType judgeType = JudgeType::NONE;
    std::optional<OperatorNumber> rightNumber;
    bool operator==(const OperatorNumberCondition&) const = default;
};
template <typename V>
void XmlFields(V& v, OperatorNumberCondition& r) {
    v.Record("leftNumber", r.leftNumber);
    v.Value("judgeType", r.judgeType);
    v.Record("rightNumber", r.rightNumber);
}

// Each part is optional; an absent part does not take part in the test.
struct Condition {
    std::optional<SwitchCondition> switch1;
    std::optional<SwitchCondition> switch2;
    std::optional<SwitchCondition> globalSwitch;
    std::optional<std::vector<OperatorNumberCondition>> parameters;
    bool operator==(const Condition&) const = default;
};
template <typename V>
void XmlFields(V& v, Condition& r) {
    v.Record("switch1", r.switch1);
    v.Record("switch2", r.switch2);
    v.Record("globalSwitch", r.globalSwitch);
    v.List("parameters", r.parameters);
}
