// The shipped maps as element kinds see them: every kind stands on the maps a new player
// reaches and carries events or rewards to try, monsters have hit points at their map's level,
// and the pictures a producer switches to exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "../map/MapTestSupport.h"
#include "data/StaticDataInterface.h"
#include "data/StaticDataManager.h"
#include "play/element/MonsterCombat.h"
#include "shell/Config.h"

namespace {

const std::string kAssets = std::string(TAPMARCH_SOURCE_DIR) + "/assets";

// Static data is loaded once for the suite, while the environment and asset root are rebuilt for
// each test. The test then loads maps one at a time through the shared manager, so what it reads
// belongs to the map loaded last.
class ElementContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This root is a local that ends with the function, so the fixture holds another for the
        // map loads and picture checks in the tests.
        testsupport::DevelopmentRoot root(kAssets);
        StaticDataManager::GetInstance().Init();
    }
    static void TearDownTestSuite() { StaticDataInterface::Deinit(); }

    maptest::MapEnvironment env{"element-content"};
    testsupport::DevelopmentRoot root{kAssets};
    MapDataManager& manager = MapDataManager::GetInstance();
};

// Takes a name relative to the image root and without its extension, since ".png" is added here.
bool PictureExists(const std::string& fileName) {
    return std::filesystem::exists(kAssets + "/" + Config::IMAGE_RES_PATH_ROOT + fileName + ".png");
}

TEST_F(ElementContent, EveryKindStandsWithSomethingToTry) {
    ASSERT_TRUE(manager.LoadGlobalMapData());
    std::map<ElementType, int> standing, tryable;
    // Capture starts after the global map data has loaded, so the counts at the end cover the six
    // map loads and the checks on their elements.
    testsupport::LogCapture log;
    for (const auto& [mapId, childMapId] : std::vector<std::pair<std::string, std::string>>{
             {"map1", "1"}, {"map2", "4"}, {"map3", "1"}, {"map4", "1"}, {"map5", "1"}, {"map6", "1"}}) {
        // Stops the test on failure, because the level and child maps read next come from the map
        // just loaded.
        ASSERT_TRUE(manager.LoadMapData(mapId, childMapId));
        int32_t level = static_cast<int32_t>(manager.GetNumber(manager.GetMapStaticData()->level));
        for (const ChildMapData& child : manager.GetChildMapDatas()) {
            for (const auto& element : *child.elements) {
                std::string where = mapId + "/" + element->id.value_or("");
                ++standing[element->type];
                bool hasEvents = element->eventDataList && !element->eventDataList->empty();
                // An element counts once however much it offers: one with events and both rewards
                // adds 1, not 3.
                if (hasEvents || element->everyTapRewordId || element->finishedTapRewordId) ++tryable[element->type];
                if (auto* monster = dynamic_cast<const ElementDataMonster*>(element.get())) {
                    EXPECT_GT(MonsterStrength::AtLevel(*monster, level).hp, 0) << where;
                    EXPECT_TRUE(monster->finishedTapRewordId) << where << " gives nothing when beaten";
                }
                if (auto* produce = dynamic_cast<const ElementDataProduce*>(element.get())) {
                    for (const auto* file : {&produce->producingBgResId, &produce->producingIconResId,
                                             &produce->producedBgResId, &produce->producedIconResId}) {
                        // A picture left unset or empty passes; only a named one must have its
                        // file.
                        if (*file && !(*file)->empty()) {
                            EXPECT_TRUE(PictureExists(**file)) << where << " picture " << **file;
                        }
                    }
                    // Stricter than the tally above: a reward alone makes a producer tryable but
                    // still fails here.
                    EXPECT_TRUE(hasEvents) << where << " a producer is started and collected by its events";
                }
            }
        }
    }
    for (ElementType type : {ElementType::MONSTER, ElementType::COLLECTION, ElementType::PRODUCT, ElementType::NPC,
                             ElementType::EMPTY, ElementType::PRODUCE, ElementType::MOVE, ElementType::ADVERTISING}) {
        // Indexing a kind that was never met yields 0, so its absence shows up as a failed check
        // naming the kind.
        EXPECT_GT(standing[type], 0) << EnumName(type) << " stands nowhere";
        if (type != ElementType::MOVE) {
            EXPECT_GT(tryable[type], 0) << EnumName(type) << " has no element with events or rewards";
        }
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

}  // namespace
