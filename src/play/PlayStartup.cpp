/*
 * Connects the map screen to the game at startup: behaviour types by name, focus and quit
 * listeners, and the automation state and commands. The listeners and commands look up the current
 * MapController each time they run instead of keeping it, since the map screen may come and go.
 * With no map the listeners do nothing, the state is null and the commands raise an error. Apart
 * from play_tap, which sends pointer events, the commands call the controller's methods directly.
 */
#include "play/PlayStartup.h"

#include "platform/AutomationChannel.h"
#include "platform/ui/Behaviour.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiRoot.h"
#include "play/BuffController.h"
#include "play/ChildMapController.h"
#include "play/ElementControllerBase.h"
#include "play/ElementCoolDown.h"
#include "play/MapController.h"
#include "play/MapView.h"
#include "play/Rotate.h"
#include "play/WidgetControllerLoading.h"
#include "shell/Game.h"
#include "shell/MapConstant.h"

using platform::AutomationError;
using platform::Json;

namespace {

// The exit status of a run whose quit save could not be written.
constexpr int kSaveFailedExitCode = 3;

// Turns a missing map screen into an error for the automation caller, so command bodies can use
// the reference without a null test.
MapController& RequireMap() {
    MapController* map = MapController::Current();
    if (!map) throw AutomationError("no map screen");
    return *map;
}

// The screen point (design space, origin top-left) at the centre of a node.
Json CentreOf(const platform::ui::Node& node) {
    platform::RectF rect = node.ScreenRect();
    return Json{rect.x + rect.w / 2, rect.y + rect.h / 2};
}

// Delivers a tap at the point as the window would: down, then up.
Json TapAt(Game& game, float x, float y) {
    platform::ui::UiRoot& ui = game.Ui();
    platform::ui::Node* hit = ui.HitTest({x, y});
    // Both events are sent even when the hit test found nothing; the answer then has null for
    // "hit".
    game.Pointer({platform::PointerEvent::Kind::Down, x, y});
    game.Pointer({platform::PointerEvent::Kind::Up, x, y});
    return Json{{"x", x}, {"y", y}, {"hit", hit ? Json(hit->Path()) : Json(nullptr)}};
}

// The screen point of a grid cell of the shown child map.
Json CellPoint(ChildMapController& child, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= MapConstant::MAP_WIDTH_COUNT || y >= MapConstant::MAP_HEIGHT_COUNT)
        throw AutomationError("cell outside the grid");
    platform::ui::Node* view = child.GetNode();
    platform::RectF rect = view->ScreenRect();
    // The cell size comes from the view's rectangle on screen, so the point follows the view's
    // present place and size.
    float cellW = rect.w / static_cast<float>(MapConstant::MAP_WIDTH_COUNT);
    float cellH = rect.h / static_cast<float>(MapConstant::MAP_HEIGHT_COUNT);
    // The half cell aims at the middle: with the view at x 10 and cells 64 wide, column 2 gives 10
    // + 64 * 2.5 = 170.
    return Json{rect.x + cellW * (static_cast<float>(x) + 0.5f), rect.y + cellH * (static_cast<float>(y) + 0.5f)};
}

}  // namespace

// Needs no Game, unlike RegisterPlayStartup, which calls it before adding its listeners and
// commands.
void RegisterPlayBehaviours() {
    auto& registry = platform::ui::BehaviourRegistry::GetInstance();
    registry.Register<MapController>(MapController::kTypeName);
    registry.Register<MapView>("MapView");
    registry.Register<ChildMapController>("ChildMapController");
    registry.Register<ElementControllerBase>("ElementControllerBase");
    registry.Register<ElementCoolDown>("ElementCoolDown");
    registry.Register<WidgetControllerLoading>("WidgetControllerLoading");
    registry.Register<BuffController>("BuffController");
    registry.Register<Rotate>("Rotate");
}

void RegisterPlayStartup(Game& game) {
    RegisterPlayBehaviours();
    game.AddFocusListener([](bool focused) {
        if (MapController* map = MapController::Current()) map->OnFocusChanged(focused);
    });
    game.AddQuitListener([&game] {
        // A quit whose save was not written says so in its exit status.
        if (MapController* map = MapController::Current(); map && !map->OnQuit()) game.App().SetFailureExitCode(kSaveFailedExitCode);
    });

    auto& automation = game.App().Automation();
    automation.AddStateField("play", [] {
        MapController* map = MapController::Current();
        if (!map) return Json(nullptr);
        Json state = Json::object();
        map->FillAutomationState(state);
        return state;
    });
    // Taps an element by id, or a grid cell of the shown child map, through the real touch path.
    automation.AddCommand("play_tap", [&game](const Json& request) {
        MapController& map = RequireMap();
        ChildMapController* child = map.GetCurActiveChildMapCtrl();
        if (!child) throw AutomationError("no child map shown");
        Json point;
        // An element id takes precedence: x and y are read only when "element" is absent.
        if (request.contains("element")) {
            std::string id = platform::RequireString(request, "element");
            ElementControllerBase* element = child->GetElement(id);
            // An element without a node has no place on screen to tap, so it is refused like an
            // unknown id.
            if (!element || !element->GetNode()) throw AutomationError("no element " + id + " on the shown child map");
            point = CentreOf(*element->GetNode());
        } else {
            // The bounds given to RequireInteger make the casts lossless; CellPoint then checks
            // the values against the grid.
            point = CellPoint(*child, static_cast<int32_t>(platform::RequireInteger(request, "x", INT32_MIN, INT32_MAX)),
                              static_cast<int32_t>(platform::RequireInteger(request, "y", INT32_MIN, INT32_MAX)));
        }
        return TapAt(game, point[0].get<float>(), point[1].get<float>());
    });
    automation.AddCommand("play_move_child_map", [](const Json& request) {
        std::string id = platform::RequireString(request, "child_map");
        // "send" is optional, and a value that is not a boolean counts as false, whereas
        // "child_map" is required.
        bool isSend = request.contains("send") && request["send"].is_boolean() && request["send"].get<bool>();
        // The answer does not wait for the move, which may still be running or queued when the
        // command returns.
        RequireMap().MoveChildMap(id, isSend, nullptr);
        return Json::object();
    });
    automation.AddCommand("play_add_buff", [](const Json& request) {
        // AddBuff returns nothing, so the empty answer does not tell whether a buff was added.
        RequireMap().AddBuff(platform::RequireString(request, "buff"));
        return Json::object();
    });
    automation.AddCommand("play_remove_buff", [](const Json& request) {
        RequireMap().RemoveBuff(platform::RequireString(request, "buff"));
        return Json::object();
    });
    automation.AddCommand("play_move_map", [](const Json& request) {
        // Both ids are required. No callback is passed, so the caller learns of the arrival from
        // the state, not from this answer.
        RequireMap().MoveMap(platform::RequireString(request, "map"), platform::RequireString(request, "child_map"), nullptr);
        return Json::object();
    });
}
