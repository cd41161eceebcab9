// Loading a map and the global data: the map file read on every entry, events, common events.
#include <gtest/gtest.h>

#include <filesystem>

#include "MapTestSupport.h"

namespace {

using maptest::MakeElement;
using maptest::MakeMap;
using maptest::MapEnvironment;
using testsupport::LogCapture;

// Produces the file text with the project's own serializer, so the tests needn't spell out the XML
// of a valid event; only the id differs between calls.
std::string CommonEvent(const std::string& id) {
    EventData event;
    event.id = id;
    event.eventTriggerType = EventTriggerType::NONE;
    std::string text, error;
    BinarySerializeOpt::XmlSerializeToString(event, text, error);
    return text;
}

// Member order matters: env redirects the save root and empties the manager before content builds
// its tree inside env.dir, and content is destroyed first. The manager is a singleton reached by
// reference, so it is env that keeps state from leaking between tests.
class MapGlobalDataTest : public ::testing::Test {
protected:
    MapEnvironment env{"map-global"};
    maptest::ContentTree content{env.dir};
    MapDataManager& manager = MapDataManager::GetInstance();
};

TEST_F(MapGlobalDataTest, CommonEventsAndGlobalVariablesLoad) {
    content.WriteFile(Config::COMMON_EVENT_DATA_ROOT + std::string("a_heal.xml"), CommonEvent("heal"));
    // The id element is never closed, so parsing fails. The load must log this one file, still
    // return true and keep the two good events; the id x must not become reachable.
    content.WriteFile(Config::COMMON_EVENT_DATA_ROOT + std::string("b_broken.xml"), "<EventData><id>x</EventData>");
    content.WriteFile(Config::COMMON_EVENT_DATA_ROOT + std::string("c_trade.xml"), CommonEvent("trade"));
    // A file without the xml extension must be passed over quietly: the exact list of errors
    // expected below has no entry for it.
    content.WriteFile(Config::COMMON_EVENT_DATA_ROOT + std::string("notes.txt"), "not an event");
    VariableData saved;
    saved.SetParameter(4, 2.5f);
    // Cleared before serializing, since the last check of this test expects the loaded store to
    // report no pending change.
    saved.isChanged = false;
    ASSERT_TRUE(BinarySerializeOpt::Xmlserialize(env.SavePath("global_variable_data"), saved));

    LogCapture log;
    EXPECT_TRUE(manager.LoadGlobalMapData());
    EXPECT_EQ(log.Texts(platform::LogLevel::Error), std::vector<std::string>{"加载公共事件错误:b_broken.xml"});
    EXPECT_EQ(manager.GetMapGlobalData().commonEventData.size(), 2u);
    ASSERT_TRUE(manager.GetCommonEvent("trade"));
    EXPECT_EQ(MapText(manager.GetCommonEvent("heal")->id), "heal");
    EXPECT_FALSE(manager.GetCommonEvent("x"));
    EXPECT_EQ(manager.GetGlobalParemeterValue(4, true), 2.5f);
    EXPECT_FALSE(manager.GetMapGlobalData().variableData.isChanged);  // as read from the file
}

TEST_F(MapGlobalDataTest, DuplicateCommonEventIdsFailTheLoadButKeepTheSavedVariables) {
    content.WriteFile(Config::COMMON_EVENT_DATA_ROOT + std::string("one.xml"), CommonEvent("same"));
    content.WriteFile(Config::COMMON_EVENT_DATA_ROOT + std::string("two.xml"), CommonEvent("same"));
    VariableData saved;
    saved.SetSwitch(1, true);
    ASSERT_TRUE(BinarySerializeOpt::Xmlserialize(env.SavePath("global_variable_data"), saved));

    LogCapture log;
    // Two files share the id "same": the load reports failure with a single error, yet one event
    // stays reachable under that id.
    EXPECT_FALSE(manager.LoadGlobalMapData());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
    EXPECT_TRUE(manager.GetCommonEvent("same"));
    // The variables are loaded all the same: a later save must not overwrite them with nothing.
    EXPECT_TRUE(manager.GetMapGlobalData().variableData.GetSwitch(1));
}

TEST_F(MapGlobalDataTest, GlobalSaveWritesOnlyChangesOnce) {
    EXPECT_TRUE(manager.LoadGlobalMapData());  // no file: an empty store
    // Nothing has changed since the load, so this save must not create a file.
    manager.SaveGlobalMapData();
    EXPECT_TRUE(env.SaveFiles().empty());
    manager.OperationSwitch(2, true, true);
    {
        // Scoped so that this capture ends before the next one starts; the later check for no
        // output then sees only the second save.
        LogCapture log;
        manager.SaveGlobalMapData();
        EXPECT_EQ(log.Texts(platform::LogLevel::Log), (std::vector<std::string>{"保存地图全局数据开始", "保存地图全局数据完成"}));
    }
    EXPECT_TRUE(BinarySerializeOpt::XmlDeserialize<VariableData>(env.SavePath("global_variable_data"))->GetSwitch(2));
    LogCapture log;
    // The previous save must have cleared the change flag: with nothing new to write, this call
    // doesn't even log its start message.
    manager.SaveGlobalMapData();
    EXPECT_TRUE(log.lines.empty());
}

// The global variables hold progress: a file that cannot be read, or is missing, falls back to
// the copy written beside it at every save; the unreadable file is kept under another name.
TEST_F(MapGlobalDataTest, UnreadableOrMissingGlobalVariablesComeBackFromTheirCopy) {
    EXPECT_TRUE(manager.LoadGlobalMapData());
    manager.OperationSwitch(2, true, true);
    manager.SaveGlobalMapData();
    // One save leaves both the file and its copy, and the recovery below depends on that copy.
    EXPECT_EQ(env.SaveFiles(), (std::vector<std::string>{"global_variable_data", "global_variable_data.bak"}));

    // The passes build on each other: the first recovers from an unreadable file and writes a good
    // one back, which the second then removes. The copy has to survive the first pass for the
    // second to succeed.
    for (const char* damage : {"<VariableData><parameters><item/></parameters></VariableData>", ""}) {
        SCOPED_TRACE(*damage ? "unreadable" : "missing");
        if (*damage) env.dir.Write("SaveData/global_variable_data", damage);
        else std::filesystem::remove(env.SavePath("global_variable_data"));
        LogCapture log;
        EXPECT_TRUE(manager.LoadGlobalMapData());
        // Only a lower bound, because the number of errors logged along the way isn't part of the
        // contract; the load itself still returns true.
        EXPECT_GE(log.Count(platform::LogLevel::Error), 1u);
        EXPECT_TRUE(manager.GetMapGlobalData().variableData.GetSwitch(2));
        // The recovered store is already back on disk, so it must not count as changed.
        EXPECT_FALSE(manager.GetMapGlobalData().variableData.isChanged);
        // Written back at once.
        auto again = BinarySerializeOpt::XmlDeserialize<VariableData>(env.SavePath("global_variable_data"));
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->GetSwitch(2));
    }
    size_t kept = 0;
    for (const std::string& name : env.SaveFiles()) {
        // Matches by prefix, as rfind with position 0 only looks at the start of the name;
        // whatever follows the dash is left open.
        if (name.rfind("global_variable_data.unreadable-", 0) != 0) continue;
        ++kept;
        EXPECT_EQ(platform::FileSystem::GetInstance().ReadFile(env.SavePath(name)),
                  "<VariableData><parameters><item/></parameters></VariableData>");
    }
    // Just the unreadable pass has a file to set aside; the missing one leaves nothing to keep.
    // The text must be preserved exactly as it was.
    EXPECT_EQ(kept, 1u);
}

TEST_F(MapGlobalDataTest, TheMapFileIsReadAnewOnEveryEntry) {
    MapData map = MakeMap("m", {MakeElement("a", ElementType::EMPTY)});
    map.bgmResId = "";
    EventData event;
    event.id = "intro";
    map.eventDataList.emplace().push_back(event);
    content.WriteMap(map);
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    EXPECT_EQ(manager.GetMapId(), "m");
    EXPECT_EQ(manager.GetChildMapId(), "1");
    EXPECT_EQ(manager.GetChildMapDatas().at(0).elements->size(), 1u);
    EXPECT_FALSE(manager.GetMapBgm());

    // Rewrites the same map file with a second element, so a result kept from the first load would
    // still show a count of 1 instead of 2.
    map.childs->at(0).elements->push_back(MakeElement("b", ElementType::EMPTY));
    content.WriteMap(map);
    // The map holds only child "1", yet loading with "2" is expected to succeed: the child id is
    // stored as given, and the list of children still starts with "1".
    ASSERT_TRUE(manager.LoadMapData("m", "2"));
    EXPECT_EQ(manager.GetChildMapDatas().at(0).elements->size(), 2u);
    EXPECT_EQ(manager.GetChildMapId(), "2");

    // An event stays usable after the map is gone.
    std::shared_ptr<const EventData> intro = manager.GetMapEvent("intro");
    EXPECT_FALSE(manager.GetMapEvent("outro"));
    // The event is fetched before this call on purpose: the shared pointer must keep it alive once
    // the manager has dropped its map.
    manager.ClearMapData();
    ASSERT_TRUE(intro);
    EXPECT_EQ(MapText(intro->id), "intro");
    EXPECT_TRUE(manager.GetChildMapDatas().empty());
    EXPECT_EQ(manager.GetMapId(), "");
    EXPECT_FALSE(manager.GetMapRuntimeData());
}

TEST_F(MapGlobalDataTest, AMissingOrBrokenMapFileFailsTheLoad) {
    content.WriteFile(Config::STATIC_MAP_DATA_ROOT + std::string("broken.xml"), "<MapData><resetType>SOMETIMES</resetType></MapData>");
    // An absent file and one with an unknown reset type must end the same way: the last error
    // names the map id, and neither static nor runtime data is left behind.
    for (const std::string& id : {std::string("absent"), std::string("broken")}) {
        LogCapture log;
        EXPECT_FALSE(manager.LoadMapData(id, "1"));
        EXPECT_EQ(log.Texts(platform::LogLevel::Error).back(), "地图数据加载失败:" + id);
        EXPECT_FALSE(manager.GetMapStaticData());
        EXPECT_FALSE(manager.GetMapRuntimeData());
    }
    // A failed load must not leave a save file for a map that never opened.
    EXPECT_TRUE(env.SaveFiles().empty());
}

TEST_F(MapGlobalDataTest, UpdateMapPosReachesThePlayer) {
    // No map is loaded here: the position is only recorded in the manager and passed on to the
    // player model once, with the map id before the child id.
    manager.UpdateMapPos("map2", "4");
    EXPECT_EQ(manager.GetMapId(), "map2");
    EXPECT_EQ(manager.GetChildMapId(), "4");
    EXPECT_EQ(env.player.calls, std::vector<std::string>{"UpdateMapPos map2 4"});
}

}  // namespace
