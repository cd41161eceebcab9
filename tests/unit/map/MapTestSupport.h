#pragma once
// Shared by the map tests: a save directory and preferences file of their own, a player model
// that records what the map side asks of it, and a listener that counts the map's messages.
#include <map>
#include <string>
#include <vector>

#include "../data/DataTestSupport.h"
#include "map/BinarySerializeOpt.h"
#include "map/IMapPlayerModel.h"
#include "map/MapDataManager.h"
#include "platform/DeviceClock.h"
#include "platform/FileSystem.h"
#include "platform/Preferences.h"
#include "shell/Config.h"
#include "shell/Constant.h"
#include "shell/IMessageHandler.h"
#include "shell/MessageManager.h"

namespace maptest {

class FakePlayer : public IMapPlayerModel {
public:
    int32_t GetPropertyNumber(PlayerPropertyType type) override {
        ++propertyReads;
        return properties[type];
    }
    bool UpdateProperty(PlayerPropertyType type, OperatorType operatorType, int32_t number) override {
        calls.push_back("UpdateProperty " + std::string(EnumName(type)) + " " + std::string(EnumName(operatorType)) + " " +
                        std::to_string(number));
        return true;
    }
    int32_t GetPorpCount(const std::string& propId) override { return props[propId]; }
    bool UpdateProp(const std::string& propId, OperatorType operatorType, int32_t number) override {
        calls.push_back("UpdateProp " + propId + " " + std::string(EnumName(operatorType)) + " " + std::to_string(number));
        return true;
    }
    int32_t GetBuildingLevel(const std::string& buildingId) override {
        auto it = buildings.find(buildingId);
        return it == buildings.end() ? 1 : it->second;
    }
    void UpdateMapPos(const std::string& mapId, const std::string& childMapId) override {
        calls.push_back("UpdateMapPos " + mapId + " " + childMapId);
    }
    void ClearExploreMaps(const std::string& mapId) override { calls.push_back("ClearExploreMaps " + mapId); }
    void ResetUserData() override { calls.push_back("ResetUserData"); }

    std::map<PlayerPropertyType, int32_t> properties;
    std::map<std::string, int32_t> props;
    std::map<std::string, int32_t> buildings;
    std::vector<std::string> calls;
    int propertyReads = 0;
};

class MessageCounter : public IMessageHandler {
public:
    MessageCounter() { MessageManager::GetInstance().AddListener(Constant::MSG_UPDATE_ELEMENT_ACTIVE_NOTIFY, this); }
    ~MessageCounter() override { MessageManager::GetInstance().RemoveListener(Constant::MSG_UPDATE_ELEMENT_ACTIVE_NOTIFY, this); }
    void MessageCallbackHandler(const std::string&, const MessagePayload&) override { ++count; }
    int count = 0;
};

// A save directory, a preferences file, a pinned device clock, a message bus and a player model
// for each test; the map manager is emptied before and after.
class MapEnvironment {
public:
    explicit MapEnvironment(const std::string& tag)
        : dir(tag), previousSaveRoot(Config::SAVE_DATA_ROOT) {
        Config::SAVE_DATA_ROOT = dir.Path("SaveData") + "/";
        platform::Preferences::GetInstance().Load(dir.Path("prefs.json"));
        platform::DeviceClock::GetInstance().UseManualClock(kStartMs);
        MessageManager::GetInstance().Init();
        IMapPlayerModel::SetInstance(&player);
        MapDataManager::GetInstance().ClearMapData();
        MapDataManager::GetInstance().GetMapGlobalData() = MapGlobalData{};
    }
    ~MapEnvironment() {
        MapDataManager::GetInstance().ClearMapData();
        MapDataManager::GetInstance().GetMapGlobalData() = MapGlobalData{};
        IMapPlayerModel::SetInstance(nullptr);
        MessageManager::GetInstance().Deinit();
        platform::DeviceClock::GetInstance().UseSystemClock(0);
        platform::FileSystem::SetInstance(nullptr);
        platform::Preferences::GetInstance().Load("");  // no file: later saves go nowhere
        Config::SAVE_DATA_ROOT = previousSaveRoot;
    }

    std::string SavePath(const std::string& relative) const { return Config::SAVE_DATA_ROOT + relative; }
    std::vector<std::string> SaveFiles(const std::string& relative = "") const {
        return platform::FileSystem::GetInstance().ListDirectory(Config::SAVE_DATA_ROOT + relative);
    }

    // 2026-06-15 12:00:00 UTC.
    static constexpr int64_t kStartMs = 1781524800000;

    testsupport::TempDir dir;
    FakePlayer player;
    std::string previousSaveRoot;
};

// An element record of kind T with its id and type.
template <typename T = ElementDataBase>
std::shared_ptr<ElementDataBase> MakeElement(const std::string& id, ElementType type) {
    auto element = std::make_shared<T>();
    element->id = id;
    element->type = type;
    return element;
}

// A map with one child map "1" holding the given elements.
inline MapData MakeMap(const std::string& id, std::vector<std::shared_ptr<ElementDataBase>> elements = {},
                       MapResetType resetType = MapResetType::NONE) {
    MapData map;
    map.id = id;
    map.resetType = resetType;
    ChildMapData child;
    child.id = "1";
    child.elements = std::move(elements);
    map.childs.emplace().push_back(std::move(child));
    return map;
}

// A content tree in the environment's directory that the resource loader reads.
class ContentTree {
public:
    explicit ContentTree(const testsupport::TempDir& dir) : mRoot(dir.Path("content")), mDevelopmentRoot(mRoot) {}
    // Writes the map file and points the loader at the tree again, so that it reads the new text.
    void WriteMap(const MapData& map) {
        std::string text, error;
        if (!BinarySerializeOpt::XmlSerializeToString(map, text, error)) throw std::runtime_error(error);
        WriteFile(Config::STATIC_MAP_DATA_ROOT + MapText(map.id) + ".xml", text);
    }
    void WriteFile(const std::string& resourcePath, const std::string& text) {
        platform::FileSystem::GetInstance().WriteFileAtomic(mRoot + "/" + resourcePath, text);
        ResourceManager::GetInstance().SetDevelopmentRoot(mRoot);
    }

private:
    std::string mRoot;
    testsupport::DevelopmentRoot mDevelopmentRoot;
};

}  // namespace maptest
