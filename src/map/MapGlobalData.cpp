/*
 * Loads and saves the state that all maps share: common events, kept by id as read-only records,
 * and the global variables, kept in an XML file with a backup. Saving goes through an
 * AtomicWriteBatch, either one made here or one passed in by the caller. The isChanged mark
 * decides whether anything is written and is cleared only after a successful commit. The commit
 * callback uses this object, so it must outlive the batch.
 */
#include "map/MapGlobalData.h"

#include "content/AssetBundleManager.h"
#include "content/ResourceManager.h"
#include "map/BinarySerializeOpt.h"
#include "platform/AtomicWriteBatch.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "shell/Config.h"

std::string MapGlobalData::GlobalVariablePath() { return Config::SAVE_DATA_ROOT + "global_variable_data"; }

std::string MapGlobalData::GlobalVariableBackupPath() { return GlobalVariablePath() + ".bak"; }

std::vector<std::string> MapGlobalData::CommonEventFileNames() {
    const std::string& root = ResourceManager::GetInstance().DevelopmentRoot();
    if (root.empty()) return AssetBundleManager::GetInstance().GetAssetBundleFileNameList("commen_event");
    std::vector<std::string> names;
    for (std::string& name : platform::FileSystem::GetInstance().ListDirectory(root + "/" + Config::COMMON_EVENT_DATA_ROOT)) {
        // The length test leaves out a file named just ".xml".
        if (name.size() > 4 && name.ends_with(".xml")) names.push_back(std::move(name));
    }
    return names;
}

bool MapGlobalData::LoadData() {
    bool eventsRead = LoadCommonEvent();
    LoadCommonData();
    return eventsRead;
}

bool MapGlobalData::LoadCommonEvent() {
    // Starting from an empty map drops events whose files are gone. Records handed out earlier by
    // GetCommonEvent live on through their shared pointers.
    commonEventData = {};
    bool ok = true;
    for (const std::string& name : CommonEventFileNames()) {
        const std::string path = Config::COMMON_EVENT_DATA_ROOT + name;
        std::string text = ResourceManager::GetInstance().LoadResourceEditText(path);
        std::optional<EventData> event = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(text, path);
        // A file that can't be parsed is logged and skipped without touching ok; only a repeated
        // id makes the result false.
        if (!event) {
            platform::LogError("加载公共事件错误:" + name);
            continue;
        }
        // The id is copied first because the next statement moves the whole record away.
        std::string id = MapText(event->id);
        if (!commonEventData.emplace(id, std::make_shared<const EventData>(std::move(*event))).second) {
            platform::LogError("公共事件id重复:" + id + " (" + name + ")");
            ok = false;
        }
    }
    return ok;
}

void MapGlobalData::LoadCommonData() {
    auto loaded = BinarySerializeOpt::XmlDeserializeOrBackup<VariableData>(GlobalVariablePath(), GlobalVariableBackupPath());
    // With no usable record the variables go back to their defaults, not to the values of an
    // earlier load.
    variableData = loaded.record ? std::move(*loaded.record) : VariableData{};
    if (loaded.fromBackup) {
        // Written back at once, so that the file is good again before anything else happens.
        variableData.isChanged = true;
        // SaveCommonDataInto returns at once while isChanged is false, so the mark has to be set
        // before this call.
        SaveCommonData();
    }
}

void MapGlobalData::SaveCommonData() {
    platform::AtomicWriteBatch batch;
    SaveCommonDataInto(batch);
    batch.Commit();
}

void MapGlobalData::SaveCommonDataInto(platform::AtomicWriteBatch& batch) {
    if (!variableData.isChanged) return;
    platform::LogInfo("保存地图全局数据开始");
    // Leaving here registers no callback, so isChanged stays set and the next save tries again.
    if (!BinarySerializeOpt::XmlserializeWithBackup(batch, GlobalVariablePath(), GlobalVariableBackupPath(), variableData)) return;
    batch.OnCommitted([this](bool ok) {
        if (!ok) {
            platform::LogWarning("此类无法转换成xml " + std::string(VariableData::kXmlName) + ",cannot write " + GlobalVariablePath());
            return;
        }
        // Written: later saves skip the file until the next change.
        variableData.isChanged = false;
        platform::LogInfo("保存地图全局数据完成");
    });
}

std::shared_ptr<const EventData> MapGlobalData::GetCommonEvent(const std::string& eventId) const {
    auto it = commonEventData.find(eventId);
    return it == commonEventData.end() ? nullptr : it->second;
}
