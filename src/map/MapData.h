#pragma once
// The static data of one big map (the root record of a map file): its child maps with their
// elements, and the map's own events. Read-only at run time.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/Condition.h"
#include "map/ElementData.h"
#include "map/EventData.h"

struct ChildMapData {
    static constexpr std::string_view kXmlName = "ChildMapData";
    // Child maps of one map.
    static constexpr size_t kMaxListItems = 1000;
    std::optional<std::string> id;
    std::optional<std::string> remark;
    MapVector2 position;
    int32_t moveMask = 0;  // the exits, a bit set of MoveMask values
    bool showMiniMap = false;
    bool isAllMonsterDead = false;
    bool enterMainCity = false;
    bool isFillAround = false;
    bool isShowBoss = false;
    std::optional<std::vector<std::shared_ptr<ElementDataBase>>> elements;
};
template <typename V>
void XmlFields(V& v, ChildMapData& r) {
    v.Value("id", r.id);
    v.Value("remark", r.remark);
    v.Record("position", r.position);
    v.Value("moveMask", r.moveMask);
    v.Value("showMiniMap", r.showMiniMap);
    v.Value("isAllMonsterDead", r.isAllMonsterDead);
    v.Value("enterMainCity", r.enterMainCity);
    v.Value("isFillAround", r.isFillAround);
    v.Value("isShowBoss", r.isShowBoss);
    v.List("elements", r.elements);
}

struct MapData {
    static constexpr std::string_view kXmlName = "MapData";
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> bgmResId;
    MapResetType resetType = MapResetType::NONE;
    MapContentResetType resetContentType = MapContentResetType::RESET_ALL;
    std::optional<OperatorNumber> level;
    std::optional<std::vector<ChildMapData>> childs;
    std::optional<std::vector<EventData>> eventDataList;
};
template <typename V>
void XmlFields(V& v, MapData& r) {
    v.Value("id", r.id);
    v.Value("name", r.name);
    v.Value("bgmResId", r.bgmResId);
    v.Value("resetType", r.resetType);
    v.Value("resetContentType", r.resetContentType);
    v.Record("level", r.level);
    v.List("childs", r.childs);
    v.List("eventDataList", r.eventDataList);
}
