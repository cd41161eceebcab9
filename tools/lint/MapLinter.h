#pragma once
// The map files and the common event files: each reads with the game's own reader, and every id
// an element, event or step names resolves; elements stay inside the grid without overlapping;
// ids are unique where the game looks them up; gotos find their tag; events that run
// themselves are pointed out.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AssetFileChecker.h"
#include "LintReport.h"
#include "ShownTextChecker.h"
#include "map/MapData.h"

class MapLinter {
public:
    MapLinter(LintReport& report, AssetFileChecker& files, ShownTextChecker& texts)
        : mReport(report), mFiles(files), mTexts(texts) {}

    struct CommonEvent {
        std::string file;
        std::shared_ptr<const EventData> event;
    };

    // Needs the static tables loaded.
    void Run(const std::string& root);

    // What Run read, for the checks over the whole tree: map id -> (file, data); common event id -> file, event.
    const std::map<std::string, std::pair<std::string, MapData>>& Maps() const { return mMaps; }
    const std::map<std::string, CommonEvent>& CommonEvents() const { return mCommonEvents; }
    // Every element of every child map, with the id of its map.
    void ForEachElement(const std::function<void(const std::string& mapId, const ElementDataBase&)>& visit) const;
    // Every event of the tree: the maps' own, their elements' and the common events.
    void ForEachEvent(const std::function<void(const EventData&)>& visit) const;

private:
    // Where a check stands: the file, and the map, child map and element that own the event
    // (none for a common event, which any map may run).
    struct Scope {
        std::string file;
        const MapData* map = nullptr;
        const ChildMapData* child = nullptr;
        const ElementDataBase* element = nullptr;
        std::string where;
    };
    void LoadMaps(const std::string& root);
    void LoadCommonEvents();
    void CheckStartPosition();
    void CheckMap(const std::string& file, const MapData& map);
    void CheckChildMaps(const std::string& file, const MapData& map);
    void CheckShownExits(const std::string& file, const ChildMapData& child, const std::string& where);
    void CheckElement(const Scope& scope, const ElementDataBase& element);
    void CheckElementKind(const Scope& scope, const ElementDataBase& element);
    void CheckEvents(const Scope& scope, const std::optional<std::vector<EventData>>& events);
    void CheckEvent(const Scope& scope, const EventData& event);
    void CheckItem(const Scope& scope, const EventData& event, const EventItemBase& item);
    void CheckCondition(const Scope& scope, const std::optional<Condition>& condition, const std::string& what);
    void CheckComparison(const Scope& scope, const OperatorNumberCondition& comparison, const std::string& what);
    void CheckOperand(const Scope& scope, const std::optional<OperatorNumber>& operand, const std::string& what);
    void CheckOperation(const Scope& scope, OperatorType operatorType, const std::optional<OperatorNumber>& operand,
                        const std::string& what);
    void CheckImageId(const Scope& scope, const std::optional<std::string>& id, const std::string& what);
    void CheckImageFile(const Scope& scope, const std::optional<std::string>& name, const std::string& what);
    void CheckSoundPath(const Scope& scope, const std::optional<std::string>& path, const std::string& what);
    void CheckChildMapId(const Scope& scope, const MapData* map, const std::string& childMapId, const std::string& what);
    void CheckEventCycles();
    void CheckReachable();
    std::vector<std::string> RunnableEvents(const MapData* map, const std::string& eventId) const;

    const MapData* FindMap(const std::string& mapId) const;
    static const ChildMapData* FindChildMap(const MapData& map, const std::string& childMapId);

    LintReport& mReport;
    AssetFileChecker& mFiles;
    ShownTextChecker& mTexts;
    std::map<std::string, std::pair<std::string, MapData>> mMaps;  // map id -> file, data
    std::map<std::string, CommonEvent> mCommonEvents;
};
