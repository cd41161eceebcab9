#pragma once
// The single access point to the current map (static data and runtime state) and the global
// state: loading and saving, the element states, events, operands and conditions, and the
// operations through which event steps change variables, props and player properties.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ITextValueSource.h"
#include "map/Condition.h"
#include "map/ElementRuntimeDataBase.h"
#include "map/MapData.h"
#include "map/MapGlobalData.h"
#include "map/MapRuntimeData.h"

class MapDataManager : public ITextParameterSource {
public:
    static MapDataManager& GetInstance();

    // Creates the global record and loads the common events and the global variables. False
    // when the common events hold a data error (logged).
    bool LoadGlobalMapData();
    void SaveGlobalMapData();
    // The global variables into a save point's set.
    void SaveGlobalMapDataInto(platform::AtomicWriteBatch& batch);

    // Reads the map file anew and loads and reconciles the map's runtime state. False (logged)
    // when the map file is missing or unreadable; the map is then not loaded.
    bool LoadMapData(const std::string& mapId, const std::string& childMapId);
    void SaveMapData();
    // Live reload: the current map's data, read anew from its file, replaces the held data; the
    // runtime state (variables, element states) stays, but for the states of elements that are
    // gone or changed their type.
    void ReplaceMapStaticData(MapData data);
    // The current map's runtime state into a save point's set.
    void SaveMapDataInto(platform::AtomicWriteBatch& batch);
    void ResetMapData(MapContentResetType type);
    void ClearMapData();
    void UpdateMapPos(const std::string& mapId, const std::string& childMapId);

    const std::string& GetMapId() const { return mMapId; }
    const std::string& GetChildMapId() const { return mChildMapId; }
    // The current map's data; nullptr when none is loaded.
    std::shared_ptr<const MapData> GetMapStaticData() const { return mMapStaticData; }
    MapRuntimeData* GetMapRuntimeData() { return mMapRuntimeData.get(); }
    MapGlobalData& GetMapGlobalData() { return *mMapGlobalData; }

    // The current map's child maps; empty when no map is loaded.
    const std::vector<ChildMapData>& GetChildMapDatas() const;
    std::shared_ptr<ElementRuntimeDataBase> GetElementRuntimeData(const std::string& elementId) const;
    void AddElementRuntimeData(const std::string& elementId, std::shared_ptr<ElementRuntimeDataBase> elementRuntimeData);
    void RemoveElementRuntimeData(const std::string& elementId);

    // Events stay valid while held, also after the map is cleared.
    std::shared_ptr<const EventData> GetMapEvent(const std::string& eventId) const;
    std::shared_ptr<const EventData> GetCommonEvent(const std::string& eventId) const;
    // The file name of the map's music; none when the map names no music.
    std::optional<std::string> GetMapBgm() const;
    std::string GetMapName() const;

    void OperationParameter(int32_t key, OperatorType operatorType, const std::optional<OperatorNumber>& operatorNumber, bool isGlobal);
    void OperationSwitch(int32_t key, bool value, bool isGlobal);
    void OperationProp(const std::string& propId, OperatorType operatorType, const std::optional<OperatorNumber>& operatorNumber);
    void OperationPlayerProperty(PlayerPropertyType playerPropertyType, OperatorType operatorType,
                                 const std::optional<OperatorNumber>& operatorNumber);

    float GetNumber(const OperatorNumber& operatorNumber);
    float GetNumber(const std::optional<OperatorNumber>& operatorNumber) { return operatorNumber ? GetNumber(*operatorNumber) : 0.0f; }
    bool IsSwitchConditionTrue(const SwitchCondition& switchCondition, bool isGlobal) const;
    bool IsOperatorNumberConditionTrue(const OperatorNumberCondition& operatorNumber);
    bool IsCondtionTrue(const Condition& condition);
    bool IsCondtionTrue(const std::optional<Condition>& condition) { return !condition || IsCondtionTrue(*condition); }
    float GetParameterKey(const std::optional<OperatorNumber>& operatorNumber) const;
    float GetGlobalParemeterValue(int ikey, bool isGlobal) override;

    // Deletes all saved progress and starts afresh in memory: the current map's state, the
    // global variables and (through the player model) the player.
    void DeleteMapFile();

private:
    MapDataManager();
    VariableData* Variables(bool isGlobal, const char* operation);
    // Drops recorded states whose element is gone, changed its type or has none.
    void DropStaleElementStates();

    std::shared_ptr<const MapData> mMapStaticData;
    std::unique_ptr<MapRuntimeData> mMapRuntimeData;
    std::unique_ptr<MapGlobalData> mMapGlobalData;
    std::string mChildMapId;
    std::string mMapId;
};
