// The game's own map and common event files: they read without a warning, are in the stored
// form, and every id they name resolves (tables, maps, child maps, common events).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "MapTestSupport.h"
#include "data/StaticDataInterface.h"
#include "data/StaticDataManager.h"
#include "map/EventItemTree.h"
#include "shell/MapConstant.h"

namespace {

using testsupport::LogCapture;

// The tests read the assets in the source tree, whose path is fixed when the test is compiled, so
// the working directory does not matter.
const std::string kAssets = std::string(TAPMARCH_SOURCE_DIR) + "/assets";
// Each shipped map, the child map it is entered at and its name.
struct ShippedMap {
    // The name is what GetMapName must give once the map has been loaded at this child map.
    std::string id, childMapId, name;
};
const std::vector<ShippedMap> kShipped = {{"map1", "1", "青石村"}, {"map2", "4", "主城"},   {"map3", "1", "黑风岭"},
                                          {"map4", "1", "雾隐泽"}, {"map5", "1", "赤焰关"}, {"map6", "1", "试炼洞窟"}};
// Derived from kShipped so that a new map is added in one place. It must stay below kShipped,
// since globals in a file are initialized in order and the lambda reads that list.
const std::vector<std::pair<std::string, std::string>> kMaps = [] {
    std::vector<std::pair<std::string, std::string>> maps;
    for (const ShippedMap& map : kShipped) maps.emplace_back(map.id, map.childMapId);
    return maps;
}();

std::string ReadAsset(const std::string& resourcePath) {
    // Opened in binary mode because the text is compared byte for byte with the writer's output;
    // translated line endings would break that comparison.
    std::ifstream in(kAssets + "/" + resourcePath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The static tables are loaded once for the whole suite, while the map environment and the asset
// root are set up again for each test.
class MapContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The root member below does not exist yet when the suite is set up, so a temporary root
        // points the table loading at the assets.
        testsupport::DevelopmentRoot root(kAssets);
        StaticDataManager::GetInstance().Init();
    }
    static void TearDownTestSuite() { StaticDataInterface::Deinit(); }

    maptest::MapEnvironment env{"map-content"};
    // Declared after env, so it is set up after the environment and taken down before it.
    testsupport::DevelopmentRoot root{kAssets};
    MapDataManager& manager = MapDataManager::GetInstance();
};

TEST_F(MapContent, LoadsWithoutAWarning) {
    // Must exist before the first load, or messages from the common events would go uncounted.
    LogCapture log;
    EXPECT_TRUE(manager.LoadGlobalMapData());
    EXPECT_GE(manager.GetMapGlobalData().commonEventData.size(), 2u);
    for (const ShippedMap& map : kShipped) {
        EXPECT_TRUE(manager.LoadMapData(map.id, map.childMapId)) << map.id;
        EXPECT_EQ(MapText(manager.GetMapStaticData()->id), map.id);
        EXPECT_EQ(manager.GetMapName(), map.name);
    }
    // Checks the level of every captured line instead of counting warnings, so an error fails too,
    // and the message shows its text.
    for (const auto& line : log.lines) EXPECT_EQ(line.level, platform::LogLevel::Log) << line.text;
}

TEST_F(MapContent, FilesAreInTheStoredForm) {
    std::vector<std::string> paths;
    for (const auto& entry : kMaps) paths.push_back(Config::STATIC_MAP_DATA_ROOT + entry.first + ".xml");
    for (const std::string& name : MapGlobalData::CommonEventFileNames()) paths.push_back(Config::COMMON_EVENT_DATA_ROOT + name);
    for (const std::string& path : paths) {
        std::string text = ReadAsset(path), written, error;
        // Searching backwards from position 0 is a test for a prefix. It picks the record type,
        // since map files hold MapData and common event files hold EventData.
        bool isMap = path.rfind(Config::STATIC_MAP_DATA_ROOT, 0) == 0;
        bool ok = isMap ? BinarySerializeOpt::XmlSerializeToString(*BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(text), written, error)
                        : BinarySerializeOpt::XmlSerializeToString(*BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(text), written, error);
        ASSERT_TRUE(ok) << path << ": " << error;
        // A file edited by hand into another layout fails here even when it means the same: it has
        // to be exactly what the writer produces for its content.
        EXPECT_EQ(written, text) << path;
    }
}

TEST_F(MapContent, EveryReferenceResolves) {
    // Needed first, because the steps checked below look up common events through the manager.
    ASSERT_TRUE(manager.LoadGlobalMapData());
    // Filled for all maps before any step is checked, since a move step on the first map may lead
    // to a child map of the last.
    std::map<std::string, std::set<std::string>> childMaps;
    std::vector<std::shared_ptr<const MapData>> maps;
    for (const auto& [mapId, childMapId] : kMaps) {
        ASSERT_TRUE(manager.LoadMapData(mapId, childMapId));
        // The shared pointer keeps this map's data alive while the loop goes on to load the next
        // map.
        maps.push_back(manager.GetMapStaticData());
        for (const ChildMapData& child : manager.GetChildMapDatas()) childMaps[mapId].insert(MapText(child.id));
        EXPECT_TRUE(childMaps[mapId].count(childMapId)) << mapId;
    }

    // In this checker and the ones after it an unset id is fine, but an id that is set, even to
    // empty text, must be found in its table.
    auto image = [](const std::optional<std::string>& id, const std::string& where) {
        if (id) {
            EXPECT_NE(StaticDataInterface::ImageResInfo().GetFileName(*id), "") << where << " image " << *id;
        }
    };
    auto sound = [](const std::optional<std::string>& id, const std::string& where) {
        if (id) {
            EXPECT_NE(StaticDataInterface::SoundResInfo().GetFileName(*id), "") << where << " sound " << *id;
        }
    };
    auto reward = [](const std::optional<std::string>& id, const std::string& where) {
        if (id) {
            EXPECT_TRUE(StaticDataInterface::RewardInfo().GetData(*id)) << where << " reward " << *id;
        }
    };
    auto prop = [](const std::optional<std::string>& id, const std::string& where) {
        if (id) {
            EXPECT_TRUE(StaticDataInterface::PropInfo().GetData(*id)) << where << " prop " << *id;
        }
    };
    // An absent operand passes, but a present one must have a type. Prop and building operands are
    // also looked up, since those are the two kinds checked here that name a table row.
    auto operand = [&](const std::optional<OperatorNumber>& number, const std::string& where) {
        if (!number) return;
        EXPECT_NE(number->operatorNumberType, OperatorNumberType::NONE) << where;
        if (number->operatorNumberType == OperatorNumberType::PROP) prop(number->propID, where);
        if (number->operatorNumberType == OperatorNumberType::UPGRADE) {
            EXPECT_TRUE(StaticDataInterface::UpGradeInfo().GetMaxDataByID(MapText(number->UpgradeID))) << where;
        }
    };
    auto conditionOperands = [&](const std::optional<Condition>& condition, const std::string& where) {
        if (condition && condition->parameters)
            for (const auto& comparison : *condition->parameters) {
                operand(comparison.leftNumber, where);
                operand(comparison.rightNumber, where);
                EXPECT_NE(comparison.judgeType, JudgeType::NONE) << where;
            }
    };
    // ForEachEventItem also visits steps nested in branches, options and judge items, so a bad
    // reference deep inside an event is found too.
    auto steps = [&](const EventItemList& list, const std::string& where) {
        ForEachEventItem(list, [&](const EventItemBase& step) {
            std::string at = where + " step " + MapText(step.uniqueId);
            EXPECT_TRUE(EventItemTypeMatches(step)) << at;
            // A dynamic_cast also matches records derived from the named one, so a step can pass
            // through more than one of these checks.
            if (auto* exec = dynamic_cast<const EventItemExecEvent*>(&step)) {
                EXPECT_TRUE(manager.GetCommonEvent(MapText(exec->eventId))) << at;
            }
            if (auto* move = dynamic_cast<const EventItemMoveMap*>(&step)) {
                // An unknown map id makes operator[] add an empty set, so the count is 0 and the
                // check fails just as it does for an unknown child map.
                EXPECT_TRUE(childMaps[MapText(move->mapId)].count(MapText(move->childMapId))) << at;
            }
            if (auto* change = dynamic_cast<const EventItemOperationProp*>(&step)) prop(change->porpId, at);
            if (auto* change = dynamic_cast<const EventItemOperationProp*>(&step)) operand(change->operatorNumber, at);
            if (auto* change = dynamic_cast<const EventItemOperationPlayerProperty*>(&step)) operand(change->operatorNumber, at);
            if (auto* change = dynamic_cast<const EventItemOperationParameter*>(&step)) operand(change->opertorNumber, at);
            // A sound step plays a resource path, not a row of the sound table.
            if (auto* play = dynamic_cast<const EventItemPlaySound*>(&step); play && play->resId) {
                EXPECT_TRUE(std::filesystem::is_regular_file(kAssets + "/" + *play->resId)) << at << " sound " << *play->resId;
            }
            if (auto* buff = dynamic_cast<const EventItemAddBuff*>(&step)) {
                EXPECT_TRUE(StaticDataInterface::BuffInfo().GetDataById(MapText(buff->buffId))) << at;
            }
            if (auto* upgrade = dynamic_cast<const EventItemUpgrade*>(&step)) {
                EXPECT_TRUE(StaticDataInterface::UpGradeInfo().GetMaxDataByID(MapText(upgrade->upgradeId))) << at;
            }
        });
    };
    for (const auto& [id, event] : manager.GetMapGlobalData().commonEventData) steps(event->events, "common event " + id);

    for (const auto& map : maps) {
        // Lives outside the loop over child maps, so element ids must be unique in the whole map
        // and not just within one child map.
        std::set<std::string> elementIds;
        if (map->eventDataList)
            for (const EventData& event : *map->eventDataList) steps(event.events, MapText(map->id) + " " + MapText(event.id));
        for (const ChildMapData& child : *map->childs) {
            // A new grid for each child map: elements may not share a cell on one child map, but
            // may use the same cell on different ones.
            std::vector<std::vector<bool>> used(MapConstant::MAP_WIDTH_COUNT, std::vector<bool>(MapConstant::MAP_HEIGHT_COUNT));
            for (const auto& element : *child.elements) {
                std::string where = MapText(map->id) + "/" + MapText(child.id) + "/" + MapText(element->id);
                EXPECT_TRUE(elementIds.insert(MapText(element->id)).second) << where << " id twice";
                const MapRect& r = element->rect;
                // Has to be fatal and come before the loop below, which uses the rectangle as
                // indexes into the grid. An element at x 2 with width 2 takes columns 2 and 3.
                ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= MapConstant::MAP_WIDTH_COUNT &&
                            r.y + r.height <= MapConstant::MAP_HEIGHT_COUNT)
                    << where << " outside the grid";
                for (int x = r.x; x < r.x + r.width; ++x)
                    for (int y = r.y; y < r.y + r.height; ++y) {
                        // Marking cells one by one reports the exact cell where a later element
                        // runs into an earlier one.
                        EXPECT_FALSE(used[x][y]) << where << " overlaps at " << x << "," << y;
                        used[x][y] = true;
                    }
                image(element->bgResId, where);
                image(element->iconResId, where);
                sound(element->soundResId, where);
                reward(element->everyTapRewordId, where);
                reward(element->finishedTapRewordId, where);
                conditionOperands(element->showCondition, where);
                if (auto* collection = dynamic_cast<const ElementDataCollection*>(element.get())) {
                    EXPECT_GE(collection->tapTimes, 1) << where;
                    if (collection->WorkResId) {
                        EXPECT_TRUE(StaticDataInterface::workerInfo().GetDataById(*collection->WorkResId)) << where;
                    }
                    prop(collection->propId, where);
                }
                if (auto* product = dynamic_cast<const ElementDataProduct*>(element.get())) {
                    prop(product->propId, where);
                    operand(product->getCount, where);
                    operand(product->spendNumber, where);
                }
                if (auto* move = dynamic_cast<const ElmentDataMove*>(element.get())) {
                    // A move element leads to the neighbouring child map, so its target is found
                    // by going one cell from this child map's own position. Y grows downward: from
                    // (0, 1), TOP leads to (0, 0).
                    MapVector2 target = child.position;
                    switch (move->moveMask) {
                    case MoveMask::TOP: --target.y; break;
                    case MoveMask::BOTTOM: ++target.y; break;
                    case MoveMask::RIGHT: ++target.x; break;
                    // Whatever is not one of the three named directions counts as left.
                    default: --target.x;
                    }
                    bool found = false;
                    // Child maps are matched by position, so their order in the file has no
                    // influence.
                    for (const ChildMapData& other : *map->childs) found = found || other.position == target;
                    EXPECT_TRUE(found) << where << " leads nowhere";
                }
                if (element->eventDataList)
                    for (const EventData& event : *element->eventDataList) {
                        conditionOperands(event.execCondition, where + " " + MapText(event.id));
                        steps(event.events, where + " " + MapText(event.id));
                    }
            }
        }
    }
}

}  // namespace
