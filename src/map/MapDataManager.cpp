/*
 * Holds the current map as two halves, the read-only data from the map file and the recorded
 * runtime state, beside a global record that outlives map changes. LoadMapData fills both halves
 * and reconciles them; events and conditions then read operands through GetNumber and change
 * variables through the Operation methods, which tell the elements to check again whether they are
 * active. Saving goes through an AtomicWriteBatch, either one of its own or one the caller
 * commits. With no map loaded, reads give neutral values and changes to map state are refused.
 */
#include "map/MapDataManager.h"

#include <cmath>
#include <unordered_set>

#include "content/ResourceManager.h"
#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "map/BinarySerializeOpt.h"
#include "map/IMapPlayerModel.h"
#include "map/MapDataHepler.h"
#include "map/SaveFileName.h"
#include "platform/AtomicWriteBatch.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "shell/Config.h"
#include "shell/Constant.h"
#include "shell/MessageManager.h"
#include "shell/Utils.h"
#include "shell/WorldTimeManager.h"

namespace {

// An operand truncated toward zero, as the integer operations take it; out-of-range values and
// NaN saturate instead of being undefined.
int32_t TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // As a float this limit is rounded to 2147483648, the first value that no longer fits, so the
    // cast below only sees values in range.
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void NotifyElementActive() { MessageManager::GetInstance().EmitMessage(Constant::MSG_UPDATE_ELEMENT_ACTIVE_NOTIFY); }

}  // namespace

MapDataManager& MapDataManager::GetInstance() {
    static MapDataManager instance;
    return instance;
}

// The global record exists from construction on, which is why the methods below use it without a
// null check, unlike the map's two halves.
MapDataManager::MapDataManager() : mMapGlobalData(std::make_unique<MapGlobalData>()) {
    // The text placeholders read parameters through this manager.
    GameCommonFunction::SetTextParameterSource(this);
}

// The whole record is replaced, global variables included, so a reference obtained earlier from
// GetMapGlobalData dangles after this call.
bool MapDataManager::LoadGlobalMapData() {
    mMapGlobalData = std::make_unique<MapGlobalData>();
    return mMapGlobalData->LoadData();
}

void MapDataManager::SaveGlobalMapData() { mMapGlobalData->SaveData(); }

// The old data is released, not overwritten: an event handed out by GetMapEvent shares its
// ownership and stays readable until its holder lets go. References from GetChildMapDatas have no
// such hold.
void MapDataManager::ReplaceMapStaticData(MapData data) {
    mMapStaticData = std::make_shared<const MapData>(std::move(data));
    if (mMapRuntimeData) DropStaleElementStates();
}

// Needs runtime state to be present and the new static data to be in place already, because it
// compares the one with the other. A state survives only if some child map has an element with the
// same id and the same type.
void MapDataManager::DropStaleElementStates() {
    std::unordered_set<std::string> kept;
    for (const ChildMapData& child : GetChildMapDatas()) {
        if (!child.elements) continue;
        for (const auto& element : *child.elements) {
            // An element of type NONE cannot keep a state, so whatever is recorded under its id is
            // dropped below.
            if (!element || element->type == ElementType::NONE) continue;
            auto found = mMapRuntimeData->changeElementDatas.find(MapText(element->id));
            if (found != mMapRuntimeData->changeElementDatas.end() && found->second && found->second->mElementType == element->type)
                kept.insert(found->first);
        }
    }
    // In the table's order, so that the deletions run in a repeatable order.
    std::vector<std::string> dropped;
    for (const auto& entry : mMapRuntimeData->changeElementDatas)
        if (!kept.count(entry.first)) dropped.push_back(entry.first);
    // Erasing waits until the walk over the table is finished, since removing an entry during the
    // walk would invalidate its iterator.
    for (const std::string& id : dropped) {
        mMapRuntimeData->changeElementDatas.erase(id);
        // Queued as a deletion as well as erased; AddElementRuntimeData takes the id off the list
        // again if the element gets a new state.
        mMapRuntimeData->deleteElementIds.push_back(id);
    }
}

void MapDataManager::SaveGlobalMapDataInto(platform::AtomicWriteBatch& batch) { mMapGlobalData->SaveCommonDataInto(batch); }

bool MapDataManager::LoadMapData(const std::string& mapId, const std::string& childMapId) {
    mMapId = mapId;
    mChildMapId = childMapId;
    // The previous map is let go before the new one is read. After a failed load the ids therefore
    // name the requested map while both halves are null.
    mMapStaticData.reset();
    mMapRuntimeData.reset();
    const std::string path = Config::STATIC_MAP_DATA_ROOT + mapId + ".xml";
    std::string text = ResourceManager::GetInstance().LoadResourceEditText(path);
    std::optional<MapData> mapData;
    if (!text.empty()) mapData = BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(text, path);
    // An empty id is refused here even if a file could be read for it, because the runtime state
    // is loaded under that id.
    if (!mapData || mapId.empty()) {
        platform::LogError("地图数据加载失败:" + mapId);
        return false;
    }
    mMapStaticData = std::make_shared<const MapData>(std::move(*mapData));

    mMapRuntimeData = std::make_unique<MapRuntimeData>();
    mMapRuntimeData->LoadData(mapId);

    const int64_t now = WorldTimeManager::GetInstance().GetNowTime();
    if (mMapStaticData->resetType == MapResetType::DAILY_RESET) {
        // Any day difference other than 0 resets the map, however many days have passed.
        if (Utils::GetLocalDaysInterval(now, mMapRuntimeData->mapStartTime()) != 0) {
            ResetMapData(mMapStaticData->resetContentType);
            if (IMapPlayerModel* player = IMapPlayerModel::Get("ClearExploreMaps")) player->ClearExploreMaps(mapId);
            // Moving the start time to now makes the next load on the same local day find a
            // difference of 0 and keep the progress.
            mMapRuntimeData->mapStartTime(now);
        }
        return true;
    }

    // The map file may have changed since the state was saved, so states that no longer match an
    // element go before anyone reads them.
    DropStaleElementStates();
    return true;
}

void MapDataManager::SaveMapData() {
    platform::AtomicWriteBatch batch;
    SaveMapDataInto(batch);
    batch.Commit();
}

void MapDataManager::SaveMapDataInto(platform::AtomicWriteBatch& batch) {
    platform::LogInfo("保存地图运行数据开始");
    if (mMapRuntimeData) mMapRuntimeData->SaveInto(batch);
    else platform::LogWarning("保存失败，大地图id不存在");
    // Nothing is finished at this point: the batch is written when its owner commits it, so the
    // closing log line is left to the callback.
    batch.OnCommitted([](bool) { platform::LogInfo("保存地图运行数据完成"); });
}

// Saves at once in a batch of its own, so a caller that is filling another batch gets a separate
// commit here.
void MapDataManager::ResetMapData(MapContentResetType type) {
    if (!mMapRuntimeData) {
        platform::LogError("ResetMapData: no map is loaded");
        return;
    }
    mMapRuntimeData->ResetMapData(type);
    SaveMapData();
}

// Nothing is saved here; unsaved changes of the map are lost unless the caller saved them first.
// The global record stays.
void MapDataManager::ClearMapData() {
    mMapId.clear();
    mChildMapId.clear();
    mMapStaticData.reset();
    mMapRuntimeData.reset();
}

// Changes only the recorded position and passes it to the player model. No map is loaded, so the
// ids can run ahead of the held data until LoadMapData is called.
void MapDataManager::UpdateMapPos(const std::string& mapId, const std::string& childMapId) {
    mMapId = mapId;
    mChildMapId = childMapId;
    if (IMapPlayerModel* player = IMapPlayerModel::Get("UpdateMapPos")) player->UpdateMapPos(mapId, childMapId);
}

const std::vector<ChildMapData>& MapDataManager::GetChildMapDatas() const {
    // A lasting empty list lets the method return a reference even when there is no map or the map
    // has no child maps.
    static const std::vector<ChildMapData> kNone;
    return mMapStaticData && mMapStaticData->childs ? *mMapStaticData->childs : kNone;
}

std::shared_ptr<ElementRuntimeDataBase> MapDataManager::GetElementRuntimeData(const std::string& elementId) const {
    if (!mMapRuntimeData) return nullptr;
    auto it = mMapRuntimeData->changeElementDatas.find(elementId);
    return it == mMapRuntimeData->changeElementDatas.end() ? nullptr : it->second;
}

void MapDataManager::AddElementRuntimeData(const std::string& elementId, std::shared_ptr<ElementRuntimeDataBase> elementRuntimeData) {
    if (!mMapRuntimeData) {
        platform::LogError("AddElementRuntimeData: no map is loaded");
        return;
    }
    auto& pending = mMapRuntimeData->deleteElementIds;
    // An element removed and then added again must leave the deletion list, or its id would count
    // as both deleted and present.
    std::erase(pending, elementId);
    auto& table = mMapRuntimeData->changeElementDatas;
    auto it = table.find(elementId);
    if (it != table.end()) it->second = std::move(elementRuntimeData);
    else table.emplace(elementId, std::move(elementRuntimeData));
}

void MapDataManager::RemoveElementRuntimeData(const std::string& elementId) {
    // Only an id that really had an entry is queued, so removing the same element twice records
    // one deletion.
    if (!mMapRuntimeData || !mMapRuntimeData->changeElementDatas.erase(elementId)) return;
    mMapRuntimeData->deleteElementIds.push_back(elementId);
}

std::shared_ptr<const EventData> MapDataManager::GetMapEvent(const std::string& eventId) const {
    if (!mMapStaticData || !mMapStaticData->eventDataList) return nullptr;
    // A linear search in which the first event with the id wins; events without an id are passed
    // over. The returned pointer addresses the event but shares ownership of the whole map data,
    // which is what keeps the event alive.
    for (const EventData& event : *mMapStaticData->eventDataList)
        if (event.id && *event.id == eventId) return std::shared_ptr<const EventData>(mMapStaticData, &event);
    return nullptr;
}

std::shared_ptr<const EventData> MapDataManager::GetCommonEvent(const std::string& eventId) const {
    return mMapGlobalData->GetCommonEvent(eventId);
}

std::optional<std::string> MapDataManager::GetMapBgm() const {
    if (!mMapStaticData || MapText(mMapStaticData->bgmResId).empty()) return std::nullopt;
    return StaticDataInterface::SoundResInfo().GetFileName(*mMapStaticData->bgmResId);
}

std::string MapDataManager::GetMapName() const {
    return mMapStaticData ? GameCommonFunction::GetText(MapText(mMapStaticData->name)) : std::string();
}

// The result is borrowed and lasts only as long as the record that holds it. Global requests
// always succeed; map requests give nullptr, logged under the operation's name, when no map is
// loaded.
VariableData* MapDataManager::Variables(bool isGlobal, const char* operation) {
    if (isGlobal) return &mMapGlobalData->variableData;
    if (!mMapRuntimeData) {
        platform::LogError(std::string(operation) + ": no map is loaded");
        return nullptr;
    }
    return &mMapRuntimeData->variableData;
}

void MapDataManager::OperationParameter(int32_t key, OperatorType operatorType, const std::optional<OperatorNumber>& operatorNumber,
                                        bool isGlobal) {
    VariableData* variables = Variables(isGlobal, "OperationParameter");
    if (!variables) return;
    float old = variables->GetParameter(key);
    // A missing operand counts as 0. With an old value of 5, REDUCE by 2 stores 3, while MULTIPLY
    // without an operand stores 0.
    float result = MapDataHepler::GetOperatorResult(old, GetNumber(operatorNumber), operatorType);
    // An unchanged value, such as after INCREASE by 0, is neither stored nor announced, which
    // spares the elements a needless check.
    if (result == old) return;
    variables->SetParameter(key, result);
    NotifyElementActive();
}

void MapDataManager::OperationSwitch(int32_t key, bool value, bool isGlobal) {
    VariableData* variables = Variables(isGlobal, "OperationSwitch");
    if (!variables || variables->GetSwitch(key) == value) return;
    variables->SetSwitch(key, value);
    NotifyElementActive();
}

void MapDataManager::OperationProp(const std::string& propId, OperatorType operatorType, const std::optional<OperatorNumber>& operatorNumber) {
    // The fraction is cut off before the operation: 2.9 counts as 2 and -2.9 as -2.
    int32_t number = TruncateToInt(GetNumber(operatorNumber));
    if (IMapPlayerModel* player = IMapPlayerModel::Get("OperationProp")) player->UpdateProp(propId, operatorType, number);
    // Unlike with parameters and switches, the message goes out without a check for a change.
    NotifyElementActive();
}

void MapDataManager::OperationPlayerProperty(PlayerPropertyType playerPropertyType, OperatorType operatorType,
                                             const std::optional<OperatorNumber>& operatorNumber) {
    int32_t number = TruncateToInt(GetNumber(operatorNumber));
    if (IMapPlayerModel* player = IMapPlayerModel::Get("OperationPlayerProperty"))
        player->UpdateProperty(playerPropertyType, operatorType, number);
}

// Every kind of operand ends up as a float, so integers beyond 16777216 can lose their last
// digits. A RANDOM operand is drawn anew on each call; a caller that needs the same number twice
// must keep it.
float MapDataManager::GetNumber(const OperatorNumber& operatorNumber) {
    switch (operatorNumber.operatorNumberType) {
    case OperatorNumberType::CONSANT: return static_cast<float>(operatorNumber.constantNumber);
    case OperatorNumberType::PARAMETER: return GetGlobalParemeterValue(operatorNumber.parameterKey, false);
    case OperatorNumberType::GLOBAL_PARAMETER: return GetGlobalParemeterValue(operatorNumber.globalParameterKey, true);
    case OperatorNumberType::RANDOM: {
        const MapRange& range = operatorNumber.randomRange;
        // start <= n < end, then + 1: the result lies in start + 1 ... end. Done in 64 bits so
        // that an end of INT32_MAX does not overflow.
        int64_t drawn = platform::Random::GetInstance().Range(range.start, range.end);
        // With start 0 and end 6 the draw is 0 to 5 and the result 1 to 6.
        return static_cast<float>(drawn + 1);
    }
    case OperatorNumberType::PLAYER_PROPERTY: {
        IMapPlayerModel* player = IMapPlayerModel::Get("GetNumber");
        return player ? static_cast<float>(player->GetPropertyNumber(operatorNumber.playerPropertyType)) : 0.0f;
    }
    case OperatorNumberType::PROP: {
        IMapPlayerModel* player = IMapPlayerModel::Get("GetNumber");
        return player ? static_cast<float>(player->GetPorpCount(MapText(operatorNumber.propID))) : 0.0f;
    }
    case OperatorNumberType::UPGRADE: {
        IMapPlayerModel* player = IMapPlayerModel::Get("GetNumber");
        return player ? static_cast<float>(player->GetBuildingLevel(MapText(operatorNumber.UpgradeID))) : 0.0f;
    }
    default: platform::LogError("数值类型不存在"); return 0.0f;
    }
}

bool MapDataManager::IsSwitchConditionTrue(const SwitchCondition& switchCondition, bool isGlobal) const {
    // Without a map, a map switch reads as false, so a condition that asks for false still holds.
    bool value = false;
    if (isGlobal) value = mMapGlobalData->variableData.GetSwitch(switchCondition.key);
    else if (mMapRuntimeData) value = mMapRuntimeData->variableData.GetSwitch(switchCondition.key);
    return value == switchCondition.value;
}

bool MapDataManager::IsOperatorNumberConditionTrue(const OperatorNumberCondition& operatorNumber) {
    // Left is read before right in separate statements, which fixes the order of the draws when
    // both sides are RANDOM.
    float left = GetNumber(operatorNumber.leftNumber);
    float right = GetNumber(operatorNumber.rightNumber);
    return MapDataHepler::IsJudgeTrue(left, right, operatorNumber.judgeType);
}

// All parts must hold, and a part that is not set counts as fulfilled, so an empty condition is
// true. Checking stops at the first failure; RANDOM operands of later comparisons are then not
// drawn.
bool MapDataManager::IsCondtionTrue(const Condition& condition) {
    if (condition.switch1 && !IsSwitchConditionTrue(*condition.switch1, false)) return false;
    if (condition.switch2 && !IsSwitchConditionTrue(*condition.switch2, false)) return false;
    if (condition.globalSwitch && !IsSwitchConditionTrue(*condition.globalSwitch, true)) return false;
    if (!condition.parameters) return true;
    for (const OperatorNumberCondition& comparison : *condition.parameters)
        if (!IsOperatorNumberConditionTrue(comparison)) return false;
    return true;
}

// Gives the key itself, not the parameter's value. A result of 0 can mean key 0, no operand or an
// operand of another kind.
float MapDataManager::GetParameterKey(const std::optional<OperatorNumber>& operatorNumber) const {
    if (!operatorNumber || operatorNumber->operatorNumberType != OperatorNumberType::PARAMETER) return 0.0f;
    return static_cast<float>(operatorNumber->parameterKey);
}

// Despite the name it also reads the map's own parameters, when isGlobal is false; those are 0
// while no map is loaded.
float MapDataManager::GetGlobalParemeterValue(int ikey, bool isGlobal) {
    if (isGlobal) return mMapGlobalData->variableData.GetParameter(ikey);
    return mMapRuntimeData ? mMapRuntimeData->variableData.GetParameter(ikey) : 0.0f;
}

void MapDataManager::DeleteMapFile() {
    // Files the journal still carries would come back at the next start.
    if (!platform::SaveJournal::GetInstance().Checkpoint()) platform::LogError("the last save is not on the disk in full before deleting");
    auto& fileSystem = platform::FileSystem::GetInstance();
    auto& preferences = platform::Preferences::GetInstance();
    const std::string root = Config::SAVE_DATA_ROOT;
    if (fileSystem.IsDirectory(root)) {
        for (const std::string& name : fileSystem.ListDirectory(root)) {
            // Names are appended directly, so the root has to end with a separator. The directory
            // name is the encoded map id, decoded again to find the start time's key.
            std::string path = root + name;
            // The start time of every map that has a save directory goes with it.
            if (fileSystem.IsDirectory(path)) preferences.DeleteKey(MapRuntimeData::StartTimeKey(SaveFileName::Decode(name)));
            if (!fileSystem.Remove(path)) platform::LogError("cannot delete " + path);
        }
    }
    // The current map may have no save directory yet, in which case the loop above did not reach
    // its start time.
    if (!mMapId.empty()) preferences.DeleteKey(MapRuntimeData::StartTimeKey(mMapId));
    if (!preferences.Save()) platform::LogWarning("preferences not written after deleting the saves");

    // A fresh start in memory, so that no later save writes deleted progress back.
    if (mMapRuntimeData) mMapRuntimeData->ResetMapData(MapContentResetType::RESET_ALL);
    // Only the variables start afresh; the common events in the same record stay loaded.
    mMapGlobalData->variableData = VariableData{};
    if (IMapPlayerModel* player = IMapPlayerModel::Get("ResetUserData")) player->ResetUserData();
}
