/*
 * Gives the automation channel a JSON view of the map state. RegisterMapStartup only hands over
 * callbacks; they read the MapDataManager singleton when they run, not at registration.
 */
#include "map/MapStartup.h"

#include <algorithm>

#include "map/MapDataManager.h"
#include "platform/AutomationChannel.h"
#include "shell/Game.h"

namespace {

// Parameters as {"key": value}, switches as the sorted list of keys that are on.
platform::Json VariablesJson(const VariableData& variables) {
    platform::Json parameters = platform::Json::object();
    // JSON object keys are text, so the parameter key 7 becomes "7".
    for (const auto& [key, value] : variables.parameters) parameters[std::to_string(key)] = value;
    std::vector<int32_t> on;
    for (const auto& [key, value] : variables.switchs)
        if (value) on.push_back(key);
    // Sorting makes the output independent of the order in which the switches are stored: 9 on, 5
    // off and 2 on give [2, 9].
    std::sort(on.begin(), on.end());
    return platform::Json{{"parameters", parameters}, {"switches", on}, {"changed", variables.isChanged}};
}

platform::Json MapState() {
    MapDataManager& manager = MapDataManager::GetInstance();
    platform::Json state{{"id", manager.GetMapId()}, {"child_map", manager.GetChildMapId()}, {"loaded", manager.GetMapStaticData() != nullptr}};
    // With no runtime data these three fields are left out, so readers must allow for their
    // absence.
    if (MapRuntimeData* runtime = manager.GetMapRuntimeData()) {
        state["variables"] = VariablesJson(runtime->variableData);
        state["element_states"] = runtime->changeElementDatas.size();
        state["start_time_ms"] = runtime->mapStartTime();
    }
    return state;
}

}  // namespace

void RegisterMapStartup(Game& game) {
    auto& automation = game.App().Automation();
    automation.AddStateField("map", MapState);
    automation.AddStateField("global_variables", [] { return VariablesJson(MapDataManager::GetInstance().GetMapGlobalData().variableData); });
}
