/*
 * Carries out the author tools' debug commands. Each handler takes a JSON request, checks its
 * fields, applies the change through the map data, the map screen or the device clock, logs it and
 * returns a JSON answer; a refused request leaves as an AutomationError before the change is made.
 * RegisterDebugActions binds the handlers to their command names. The debug_console command
 * differs: it turns a typed line into another request and sends that back through the same
 * channel.
 */
#include "devtools/DebugActions.h"

#include <cmath>

#include "data/StaticDataInterface.h"
#include "devtools/DebugConsole.h"
#include "map/MapDataManager.h"
#include "platform/AutomationChannel.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"
#include "play/MapController.h"
#include "shell/PlayerPropertyType.h"

using platform::AutomationError;
using platform::Json;

namespace {

// At most a hundred million days, the bounds of the device clock itself.
constexpr double kMaxTravelSeconds = 8.64e12;

// Wraps a plain number as the operand type that OperationParameter, OperationPlayerProperty and
// OperationProp take below.
OperatorNumber Constant(int32_t value) {
    OperatorNumber number;
    number.operatorNumberType = OperatorNumberType::CONSANT;
    number.constantNumber = value;
    return number;
}

// Scope defaults to the map when the request names none. Map scope needs loaded runtime data and
// is refused here, before SetVariable writes; global scope passes without a map.
bool IsGlobalScope(const Json& request) {
    std::string scope = request.contains("scope") ? platform::RequireString(request, "scope") : "map";
    if (scope != "map" && scope != "global") throw AutomationError("scope is \"map\" or \"global\", not \"" + scope + "\"");
    if (scope == "map" && !MapDataManager::GetInstance().GetMapRuntimeData()) throw AutomationError("no map loaded");
    return scope == "global";
}

Json SetVariable(const Json& request) {
    bool isGlobal = IsGlobalScope(request);
    auto key = static_cast<int32_t>(platform::RequireInteger(request, "key", INT32_MIN, INT32_MAX));
    MapDataManager& maps = MapDataManager::GetInstance();
    // A request with "switch" is a switch operation, and a "value" beside it is not read. The
    // answer is read back after the write, so it tells what the store now holds rather than what
    // was asked for.
    if (request.contains("switch")) {
        if (!request["switch"].is_boolean()) throw AutomationError("\"switch\" is true or false");
        maps.OperationSwitch(key, request["switch"].get<bool>(), isGlobal);
        platform::LogInfo("调试：开关 " + std::to_string(key) + (request["switch"].get<bool>() ? " 开" : " 关"));
        return Json{{"switch", maps.IsSwitchConditionTrue({key, true}, isGlobal)}};
    }
    auto value = static_cast<int32_t>(platform::RequireInteger(request, "value", INT32_MIN, INT32_MAX));
    // The same operation as an event step's "set to" on a constant.
    maps.OperationParameter(key, OperatorType::EQUAL, Constant(value), isGlobal);
    platform::LogInfo("调试：参数 " + std::to_string(key) + " = " + std::to_string(value));
    return Json{{"value", maps.GetGlobalParemeterValue(key, isGlobal)}};
}

Json Give(const Json& request) {
    auto count = static_cast<int32_t>(platform::RequireInteger(request, "count", INT32_MIN, INT32_MAX));
    MapDataManager& maps = MapDataManager::GetInstance();
    // The sign picks the operation and the amount goes without it: count 5 is INCREASE by 5, count
    // -5 is REDUCE by 5, and 0 is INCREASE by 0.
    OperatorType operation = count < 0 ? OperatorType::REDUCE : OperatorType::INCREASE;
    OperatorNumber amount = Constant(count < 0 ? -count : count);
    // With both fields present "property" wins and "prop" is not read.
    if (request.contains("property")) {
        std::string name = platform::RequireString(request, "property");
        bool found = false;
        PlayerPropertyType type = PlayerPropertyTypeFromName(name, &found);
        if (!found || type == PlayerPropertyType::NONE) throw AutomationError("no player property " + name);
        maps.OperationPlayerProperty(type, operation, amount);
        platform::LogInfo("调试：属性 " + name + " " + std::to_string(count));
        return Json::object();
    }
    std::string prop = platform::RequireString(request, "prop");
    if (!StaticDataInterface::PropInfo().GetData(prop)) throw AutomationError("no prop " + prop + " in the props table");
    maps.OperationProp(prop, operation, amount);
    platform::LogInfo("调试：道具 " + prop + " " + std::to_string(count));
    return Json::object();
}

Json ResetChildMap(const Json& request) {
    MapController* map = MapController::Current();
    if (!map) throw AutomationError("no map screen");
    // Without "child_map" the id held by the map data is used. Either id must belong to the map on
    // screen, or the reset is refused.
    std::string id = request.contains("child_map") ? platform::RequireString(request, "child_map") : MapDataManager::GetInstance().GetChildMapId();
    if (!map->GetChildMapCtrl(id)) throw AutomationError("no child map " + id + " in the map");
    map->ResetChildMap(id);
    platform::LogInfo("调试：重置子地图 " + id);
    return Json{{"child_map", id}};
}

Json TimeTravel(const Json& request) {
    double seconds = 0;
    if (request.contains("duration")) {
        std::string text = platform::RequireString(request, "duration");
        auto parsed = DebugConsole::ParseDuration(text);
        if (!parsed) throw AutomationError("not a duration (1d2h30m10s): " + text);
        seconds = *parsed;
    } else {
        seconds = platform::RequireNumber(request, "seconds");
    }
    // ParseDuration lets a negative part through ("-1d" gives -86400), so going backwards is
    // refused here. The upper bound keeps the milliseconds at or below 8.64e15, which fits
    // int64_t.
    if (seconds < 0 || seconds > kMaxTravelSeconds) throw AutomationError("time travel goes forward, at most 1e8 days");
    // Rounded to the nearest millisecond: 1.5 s becomes 1500. The log line below drops what is
    // left of a second.
    auto ms = static_cast<int64_t>(std::llround(seconds * 1000.0));
    platform::DeviceClock& clock = platform::DeviceClock::GetInstance();
    // The clock moves even when no map screen is up; only the catch-up on the map depends on one.
    clock.Skip(ms);
    platform::LogInfo("调试：时间前进 " + std::to_string(ms / 1000) + " 秒");
    // The troops recover for the time skipped; then, as when the player comes back to the game,
    // the shown cool-downs catch up and the world clock is asked again.
    if (MapController* map = MapController::Current()) {
        map->RecoverFor(static_cast<float>(seconds));
        map->OnFocusChanged(true);
    }
    return Json{{"skipped_ms", ms}, {"device_clock_ms", clock.NowUtcMs()}};
}

}  // namespace

void RegisterDebugActions(platform::AutomationChannel& automation) {
    automation.AddCommand("debug_set_variable", SetVariable);
    automation.AddCommand("debug_give", Give);
    automation.AddCommand("debug_reset_child_map", ResetChildMap);
    automation.AddCommand("debug_time_travel", TimeTravel);
    // The lambda keeps a reference to the channel it is registered on, so the channel must not be
    // moved. ToRequest yields no debug_console request, so Handle goes only one level deeper here.
    automation.AddCommand("debug_console", [&automation](const Json& request) {
        Json command = DebugConsole::ToRequest(platform::RequireString(request, "line"));
        Json answer = automation.Handle(command.dump());
        // A failure of the inner request is thrown again as this command's own, so the caller has
        // one "ok" to look at. On success the inner "ok" is dropped, and DevTools::Run recognises
        // the console form by the "request" and "answer" fields.
        if (!answer.value("ok", false)) throw AutomationError(answer.value("error", std::string("failed")));
        answer.erase("ok");
        return Json{{"request", command}, {"answer", answer}};
    });
}
