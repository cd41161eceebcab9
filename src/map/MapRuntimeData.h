#pragma once
// The changing state of the current map: its variables, the recorded element states and the
// start of its daily cycle, with their loading from and saving to the save directory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "map/ElementRuntimeDataBase.h"
#include "map/MapEnums.h"
#include "map/OrderedDictionary.h"
#include "map/VariableData.h"

namespace platform {
class AtomicWriteBatch;
}

class MapRuntimeData {
public:
    VariableData variableData;
    // Only elements whose state left the initial one have a record; saved in this order.
    OrderedDictionary<std::string, std::shared_ptr<ElementRuntimeDataBase>> changeElementDatas;
    // Saved states to delete at the next save.
    std::vector<std::string> deleteElementIds;
    bool isStartTimeChanged = false;
    std::string bigMapId;  // empty until loaded

    // World-clock milliseconds at which the map's daily cycle began; setting it marks it for saving.
    int64_t mapStartTime() const { return _mapStartTime; }
    void mapStartTime(int64_t value) {
        _mapStartTime = value;
        isStartTimeChanged = true;
    }

    void LoadData(const std::string& mapId);
    // Saves the changed state as a set of its own.
    void SaveData();
    // Adds the changed files to a save point's set; their marks clear when the set is committed.
    void SaveInto(platform::AtomicWriteBatch& batch);
    // Clears the state in memory (RESET_ALL also the variables) so that the next save deletes
    // what was saved; the caller saves.
    void ResetMapData(MapContentResetType type);

    // Where the map's files live: SAVE_DATA_ROOT + the map's directory name.
    static std::string MapDirectoryPath(const std::string& mapId);
    static std::string StartTimeKey(const std::string& mapId) { return "MAP_START_TIME_" + mapId; }

private:
    static void KeepUnreadable(const std::string& path);
    int64_t _mapStartTime = 0;
};
