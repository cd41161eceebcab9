#pragma once
// The process-wide map state: the common events shared by every map and the global variables.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "map/EventData.h"
#include "map/VariableData.h"

namespace platform {
class AtomicWriteBatch;
}

class MapGlobalData {
public:
    std::unordered_map<std::string, std::shared_ptr<const EventData>> commonEventData;
    VariableData variableData;

    // LoadCommonEvent, then LoadCommonData. False when the common events hold a data error; the
    // global variables are loaded all the same, so that no save overwrites them.
    bool LoadData();
    void SaveData() { SaveCommonData(); }

    // Reads every common event file listed for the bundle "commen_event". False when two files
    // give the same event id (the first one is kept).
    bool LoadCommonEvent();
    // An unreadable or missing file falls back to its last good copy (see BinarySerializeOpt).
    void LoadCommonData();
    // The changed global variables as a set of their own.
    void SaveCommonData();
    // Adds the changed global variables to a save point's set.
    void SaveCommonDataInto(platform::AtomicWriteBatch& batch);

    std::shared_ptr<const EventData> GetCommonEvent(const std::string& eventId) const;

    // The asset names of the common event files, in index order: from the asset-bundle index, or
    // in loose-file mode the .xml files of the common event folder in name order.
    static std::vector<std::string> CommonEventFileNames();
    static std::string GlobalVariablePath();
    // The last good copy of the global variables, written beside them at every save.
    static std::string GlobalVariableBackupPath();
};
