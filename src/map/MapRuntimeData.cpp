/*
 * Loads, saves and resets the changing state of one map, which is spread over an XML file of
 * variables, one binary file per changed element and a start time in the preferences. LoadData
 * comes first: it sets bigMapId, without which SaveInto adds nothing. SaveInto only fills a batch,
 * and its commit callback clears the change marks without comparing values, so commit before
 * changing the state again and keep this object alive until then. ResetMapData works in memory and
 * leaves the file removal to the next save.
 */
#include "map/MapRuntimeData.h"

#include <charconv>

#include "map/BinarySerializeOpt.h"
#include "platform/AtomicWriteBatch.h"
#include "map/SaveFileName.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "shell/Config.h"
#include "shell/WorldTimeManager.h"

std::string MapRuntimeData::MapDirectoryPath(const std::string& mapId) {
    return Config::SAVE_DATA_ROOT + SaveFileName::MapDirectory(mapId);
}

void MapRuntimeData::LoadData(const std::string& mapId) {
    auto& fileSystem = platform::FileSystem::GetInstance();
    const std::string directory = MapDirectoryPath(mapId);
    if (!fileSystem.IsDirectory(directory)) fileSystem.CreateDirectories(directory);
    bigMapId = mapId;

    const std::string variablePath = directory + "/VariableData";
    std::optional<VariableData> variables;
    // A missing file is normal for a map not saved before and gives default variables; only a file
    // that exists but can't be parsed is moved aside.
    if (fileSystem.Exists(variablePath)) {
        variables = BinarySerializeOpt::XmlDeserialize<VariableData>(variablePath);
        if (!variables) KeepUnreadable(variablePath);
    }
    variableData = variables ? std::move(*variables) : VariableData{};
    variableData.isChanged = false;

    auto& preferences = platform::Preferences::GetInstance();
    const std::string key = StartTimeKey(mapId);
    std::string stored = preferences.HasKey(key) ? preferences.GetString(key) : std::string();
    int64_t startTime = 0;
    auto parsed = std::from_chars(stored.data(), stored.data() + stored.size(), startTime);
    // The whole text must be a number: "1500" is accepted, while "1500x" stops before the end and
    // is refused, as are an empty text and a value too large for int64_t.
    if (!stored.empty() && parsed.ec == std::errc() && parsed.ptr == stored.data() + stored.size()) {
        _mapStartTime = startTime;
        isStartTimeChanged = false;
    } else {
        // The setter marks the new time for saving; the branch above writes the field directly
        // because its value is already stored.
        mapStartTime(WorldTimeManager::GetInstance().GetNowTime());
    }

    changeElementDatas.clear();
    // Ids left from an earlier map would otherwise be removed from this map's directory. Unsaved
    // changes of that map are dropped here, so save them before loading another.
    deleteElementIds.clear();
    for (const std::string& name : fileSystem.ListDirectory(directory)) {
        if (!name.starts_with(SaveFileName::kElementPrefix) || name.size() == SaveFileName::kElementPrefix.size()) continue;
        // A temporary file left by an interrupted write, or an unreadable file kept aside; saved
        // names never look so.
        if (name.ends_with(SaveFileName::kTemporarySuffix) || name.find(platform::FileSystem::kUnreadableInfix) != std::string::npos) continue;
        std::optional<ElementRuntimeDataBase> state = BinarySerializeOpt::BinaryDeSerilalize(directory + "/" + name);
        if (!state) {
            platform::LogWarning("LoadData fail:" + name);
            KeepUnreadable(directory + "/" + name);
            continue;
        }
        state->ClearChanged();
        // Undoes the escapes of the file name, so "a%2Fb" after the prefix becomes the id "a/b".
        std::string elementId = SaveFileName::Decode(name.substr(SaveFileName::kElementPrefix.size()));
        changeElementDatas.emplace(std::move(elementId), std::make_shared<ElementRuntimeDataBase>(*state));
    }
}

void MapRuntimeData::SaveData() {
    platform::AtomicWriteBatch batch;
    SaveInto(batch);
    batch.Commit();
}

void MapRuntimeData::SaveInto(platform::AtomicWriteBatch& batch) {
    if (bigMapId.empty()) {
        platform::LogWarning("保存失败，大地图id不存在");
        return;
    }
    const std::string directory = MapDirectoryPath(bigMapId);
    // An element that was reset and has changed again is in both lists; its removal is queued
    // before the new write to the same path.
    for (const std::string& elementId : deleteElementIds) batch.Remove(directory + "/" + SaveFileName::ElementFile(elementId));

    // Element states may be dropped before the commit is told: they are held by shared pointer.
    std::vector<std::shared_ptr<ElementRuntimeDataBase>> held;
    for (auto& [elementId, state] : changeElementDatas) {
        if (!state || !state->IsChanged()) continue;
        batch.Add(directory + "/" + SaveFileName::ElementFile(elementId), BinarySerializeOpt::EncodeElementState(*state));
        held.push_back(state);
    }
    bool variablesWritten = false;
    if (variableData.isChanged) {
        std::string text, error;
        if (BinarySerializeOpt::XmlSerializeToString(variableData, text, error)) {
            batch.Add(directory + "/VariableData", text);
            variablesWritten = true;
        } else {
            platform::LogWarning("此类无法转换成xml " + std::string(VariableData::kXmlName) + "," + error);
        }
    }
    // The start time lives in the preferences store, which joins the same set.
    auto& preferences = platform::Preferences::GetInstance();
    // Without a preferences path nothing joins the batch, and the mark stays set for a later save.
    const bool startTimeWritten = isStartTimeChanged && preferences.HasPath();
    if (startTimeWritten) {
        preferences.SetString(StartTimeKey(bigMapId), std::to_string(_mapStartTime));
        preferences.SaveInto(batch);
    }
    // The marks are cleared only when the whole set is on the disk; else the next save writes
    // the same again.
    size_t deleted = deleteElementIds.size();
    batch.OnCommitted([this, held = std::move(held), deleted, variablesWritten, startTimeWritten, directory](bool ok) {
        if (!ok) {
            if (!held.empty()) platform::LogWarning("此类无法转换成二进制 ElementRuntimeDataBase,cannot write the states of " + directory);
            if (variablesWritten) platform::LogWarning("此类无法转换成xml " + std::string(VariableData::kXmlName) + ",cannot write " + directory + "/VariableData");
            if (startTimeWritten) platform::LogWarning("preferences not written; the map start time is saved again next time");
            platform::LogInfo("保存元素数量:0");
            return;
        }
        for (const auto& state : held) state->ClearChanged();
        // The minimum guards against a list that has become shorter since, for example through
        // LoadData.
        deleteElementIds.erase(deleteElementIds.begin(), deleteElementIds.begin() + static_cast<std::ptrdiff_t>(std::min(deleted, deleteElementIds.size())));
        platform::LogInfo("保存元素数量:" + std::to_string(held.size()));
        if (variablesWritten) {
            variableData.isChanged = false;
            platform::LogInfo("保存参数数据");
        }
        if (startTimeWritten) {
            isStartTimeChanged = false;
            platform::LogInfo("保存进入地图时间");
        }
    });
}

void MapRuntimeData::KeepUnreadable(const std::string& path) {
    // The state starts afresh without it, and the next save would overwrite it: move it aside.
    std::string kept = platform::FileSystem::GetInstance().KeepUnreadable(path, true);
    if (!kept.empty()) platform::LogError("无法读取的存档已移到:" + kept);
}

void MapRuntimeData::ResetMapData(MapContentResetType type) {
    if (type == MapContentResetType::RESET_ALL) {
        variableData = VariableData{};
        // Set after the assignment, which replaces the old mark along with the values.
        variableData.isChanged = true;
    }
    // The ids must be collected before the clear, as they name the files to delete.
    for (const auto& entry : changeElementDatas) deleteElementIds.push_back(entry.first);
    changeElementDatas.clear();
    // Runs for both reset types. The stored "0" parses as a valid number, so a later load keeps 0
    // and doesn't put in the current time.
    mapStartTime(0);
}
