/*
 * Registers the controllers of the event widgets and lets automation watch and drive events. The
 * state field is put together afresh at each query from the event queue and the registered layer.
 * The commands start the queue, add an event to it or act on a shown panel. Those that answer a
 * panel first check that it is shown and then send pointer events through TapNode, so the answer
 * takes the same path as a player's tap; event_bubble calls the layer directly instead. Refusals
 * are thrown as AutomationError.
 */
#include "ui/eventwidgets/EventWidgetsStartup.h"

#include "events/EventExecManager.h"
#include "events/EventExecutor.h"
#include "map/MapDataManager.h"
#include "platform/AutomationChannel.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiRoot.h"
#include "player/UserModel.h"
#include "shell/Game.h"
#include "ui/eventwidgets/EventWidgetLayer.h"
#include "ui/eventwidgets/WidgetControllerAsideText.h"
#include "ui/eventwidgets/WidgetControllerBubble.h"
#include "ui/eventwidgets/WidgetControllerCommitPropBranch.h"
#include "ui/eventwidgets/WidgetControllerSelectBranch.h"
#include "ui/eventwidgets/WidgetControllerTalkText.h"

using platform::AutomationError;
using platform::Json;
using platform::ui::Node;

namespace {

// Null while no event runs. The chain lists the running event and then its nested child events,
// outermost first: event A that runs child B gives id A and chain [A, B]. The waiting item and the
// remaining count come from the innermost event, since that is where execution stands.
Json RunningJson() {
    const EventExecutor* running = EventExecManager::GetInstance().GetCurEventExecutor();
    if (!running) return nullptr;
    Json chain = Json::array();
    const EventExecutor* executor = running;
    for (; executor; executor = executor->State().childEventExecutor.get()) chain.push_back(executor->EventId());
    const EventExecutorState& innermost = running->Innermost().State();
    Json waiting = nullptr;
    // Stays null when the innermost event is not waiting on an item.
    if (innermost.waitingItem)
        waiting = {{"uniqueId", MapText(innermost.waitingItem->uniqueId)}, {"kind", std::string(EnumName(innermost.waitingItem->type))}};
    return {{"id", running->EventId()}, {"chain", chain}, {"waiting", waiting}, {"remaining", innermost.events.size()}};
}

// Null without a layer. A widget whose template is missing gets no key at all, which tells it
// apart from one that is present but hidden ("shown" is false).
Json WidgetsJson() {
    EventWidgetLayer* layer = EventWidgetLayer::Current();
    if (!layer) return nullptr;
    Json widgets = Json::object();
    if (const auto* talk = layer->Talk()) widgets["talk"] = {{"shown", talk->IsShown()}, {"name", talk->Name()}, {"text", talk->Content()}};
    if (const auto* select = layer->Select())
        widgets["select"] = {{"shown", select->IsShown()}, {"title", select->Title()}, {"text", select->Content()}, {"options", select->OptionTexts()}};
    if (const auto* commit = layer->CommitProp()) {
        Json props = Json::array();
        // Empty slots are left out, so a position in this list is not a slot number: slots "a",
        // "", "b" give a list of two. That is why event_offer takes a prop id and not an index.
        for (const std::string& prop : commit->SlotProps())
            if (!prop.empty()) props.push_back({{"id", prop}, {"count", UserModel::GetInstance().GetPorpCount(prop)}});
        widgets["commit_prop"] = {{"shown", commit->IsShown()}, {"props", props}, {"leave", commit->IsCloseShown()}};
    }
    if (const auto* aside = layer->Aside())
        widgets["aside"] = {{"shown", aside->IsShown()}, {"text", aside->FullText()}, {"shown_text", aside->ShownText()}, {"complete", aside->IsFullyShown()}};
    if (const auto* bubble = layer->Bubble()) {
        widgets["bubble"] = {{"shown", bubble->IsShown()}, {"text", bubble->Text()}};
        // The position is local to the bubble's parent, after clamping and growth, so it differs
        // from the screen point given to event_bubble.
        if (const Node* node = bubble->BubbleNode()) {
            widgets["bubble"]["x"] = node->localPosition.x;
            widgets["bubble"]["y"] = node->localPosition.y;
        }
    }
    return widgets;
}

EventWidgetLayer& RequireLayer() {
    EventWidgetLayer* layer = EventWidgetLayer::Current();
    if (!layer) throw AutomationError("no event widgets (the main scene is not shown)");
    return *layer;
}

// Taps the centre of node as a finger would; the tap must reach node's own button.
Json TapNode(Game& game, const Node& node) {
    // A rectangle at x 100 with width 40 is tapped at x 120.
    platform::RectF rect = node.ScreenRect();
    platform::ui::Vec2 point{rect.x + rect.w / 2, rect.y + rect.h / 2};
    Node* target = game.Ui().ButtonAt(point);
    // Compares node identity before a pointer event is sent, so a panel covered by a dialog is
    // refused and the dialog does not receive the tap by mistake.
    if (target != &node) throw AutomationError("the tap on " + node.Path() + " would reach " + (target ? target->Path() : std::string("nothing")));
    game.Pointer({platform::PointerEvent::Kind::Down, point.x, point.y});
    game.Pointer({platform::PointerEvent::Kind::Up, point.x, point.y});
    return Json{{"node", node.Path()}};
}

// The element of the shown child map with that id; refused when there is none.
std::shared_ptr<ElementDataBase> RequireElementOfShownChildMap(const std::string& elementId) {
    MapDataManager& maps = MapDataManager::GetInstance();
    for (const ChildMapData& child : maps.GetChildMapDatas()) {
        // Child maps other than the shown one are skipped, as is one without an element list, so
        // an id that exists elsewhere does not match.
        if (MapText(child.id) != maps.GetChildMapId() || !child.elements) continue;
        for (const auto& element : *child.elements)
            if (element && MapText(element->id) == elementId) return element;
    }
    throw AutomationError("no element " + elementId + " in the shown child map");
}

// The result points into the element's own event list, so the caller must keep the element alive
// while using it.
const EventData* FindElementEvent(const ElementDataBase& element, const std::string& eventId) {
    if (!element.eventDataList) return nullptr;
    for (const EventData& event : *element.eventDataList)
        if (MapText(event.id) == eventId) return &event;
    return nullptr;
}

// An event of the owner element, else a common event, else an event of the current map.
Json RunEvent(const Json& request) {
    std::string id = platform::RequireString(request, "id");
    EventExecManager& events = EventExecManager::GetInstance();
    if (!events.IsInited()) throw AutomationError("the event queue is not started (no map loaded)");
    MapDataManager& maps = MapDataManager::GetInstance();
    EventElementRef owner;
    const EventData* event = nullptr;
    // Declared outside the owner branch to hold the element, and with it the event found in its
    // list, until AddEvent has been called.
    std::shared_ptr<ElementDataBase> element;
    // An unknown owner is refused outright, but an owner that lacks the event is not: the search
    // goes on in the common events, and the owner is still passed to the queue.
    if (request.contains("owner")) {
        owner = {maps.GetChildMapId(), platform::RequireString(request, "owner")};
        element = RequireElementOfShownChildMap(owner.elementId);
        event = FindElementEvent(*element, id);
    }
    // Holds a common or map event while the raw pointer is in use. The assignments below run only
    // while nothing has been found, so the map lookup cannot replace, and release, a common event
    // already chosen.
    std::shared_ptr<const EventData> shared;
    if (!event && (shared = maps.GetCommonEvent(id))) event = shared.get();
    if (!event && (shared = maps.GetMapEvent(id))) event = shared.get();
    if (!event) throw AutomationError("no event " + id + " of the owner, the common events or the map");
    events.AddEvent(id, event->events, owner);
    // The queue's state once AddEvent has returned, not the outcome of the event.
    return Json{{"running", events.IsExecutingEvent()}, {"queue_length", events.QueueLength()}};
}

}  // namespace

void RegisterEventWidgetBehaviours() {
    auto& registry = platform::ui::BehaviourRegistry::GetInstance();
    registry.Register<WidgetControllerTalkText>("WidgetControllerTalkText");
    registry.Register<WidgetControllerSelectBranch>("WidgetControllerSelectBranch");
    registry.Register<WidgetControllerCommitPropBranch>("WidgetControllerCommitPropBranch");
    registry.Register<WidgetControllerAsideText>("WidgetControllerAsideText");
    registry.Register<WidgetControllerBubble>("WidgetControllerBubble");
}

// The tapping commands capture game by reference, so it must outlive the handlers registered here.
void RegisterEventWidgetsStartup(Game& game) {
    RegisterEventWidgetBehaviours();
    auto& automation = game.App().Automation();
    automation.AddStateField("events", [] {
        EventExecManager& events = EventExecManager::GetInstance();
        Json watchdog{{"stuck_seconds", events.StuckSeconds()}, {"limit_seconds", EventExecManager::kStuckSeconds}, {"ended", events.WatchdogEnds()}};
        return Json{{"inited", events.IsInited()}, {"queue_length", events.QueueLength()}, {"queue", events.QueuedEventIds()}, {"running", RunningJson()},
                    {"watchdog", watchdog}, {"widgets", WidgetsJson()}};
    });
    // Needed before event_run where the queue has not been started yet, as event_run refuses until
    // it is inited. A second start is refused too.
    automation.AddCommand("events_start", [](const Json&) {
        EventExecManager& events = EventExecManager::GetInstance();
        if (events.IsInited()) throw AutomationError("the event queue already runs");
        events.InitManager(nullptr);
        return Json::object();
    });
    automation.AddCommand("event_run", RunEvent);
    // The talk panel goes first if both are shown. A narration still being revealed takes two of
    // these commands: the first completes the text, the second closes the panel and lets the event
    // go on.
    automation.AddCommand("event_tap", [&game](const Json&) {
        EventWidgetLayer& layer = RequireLayer();
        if (layer.Talk() && layer.Talk()->IsShown()) return TapNode(game, *layer.Talk()->GetNode());
        if (layer.Aside() && layer.Aside()->IsShown()) return TapNode(game, *layer.Aside()->GetNode());
        throw AutomationError("neither the talk nor the narration panel is shown");
    });
    automation.AddCommand("event_pick", [&game](const Json& request) {
        EventWidgetLayer& layer = RequireLayer();
        double index = platform::RequireNumber(request, "index");
        WidgetControllerSelectBranch* select = layer.Select();
        if (!select || !select->IsShown()) throw AutomationError("the choice panel is not shown");
        // The range is checked on the double, before the cast, because converting a negative value
        // to size_t is undefined. A fraction is cut off: 1.9 picks option 1.
        if (index < 0 || index >= static_cast<double>(select->OptionCount()))
            throw AutomationError("no option " + request["index"].dump() + " on display");
        return TapNode(game, *select->OptionButtons()[static_cast<size_t>(index)]);
    });
    automation.AddCommand("event_offer", [&game](const Json& request) {
        EventWidgetLayer& layer = RequireLayer();
        std::string prop = platform::RequireString(request, "prop");
        WidgetControllerCommitPropBranch* commit = layer.CommitProp();
        if (!commit || !commit->IsShown()) throw AutomationError("the prop-offering panel is not shown");
        // Slot i shows props[i]; both lists share the index. The tap also goes out for a prop the
        // player holds none of, but the panel then ignores it and stays open, so a successful
        // command does not prove that the event was answered.
        const std::vector<std::string>& props = commit->SlotProps();
        for (size_t i = 0; i < props.size(); ++i)
            if (props[i] == prop) return TapNode(game, *commit->Slots()[i]);
        throw AutomationError("prop " + prop + " is not offered");
    });
    automation.AddCommand("event_leave", [&game](const Json&) {
        EventWidgetLayer& layer = RequireLayer();
        WidgetControllerCommitPropBranch* commit = layer.CommitProp();
        // IsCloseShown also requires the panel itself to be shown, so a button left active in a
        // hidden panel is refused.
        if (!commit || !commit->IsCloseShown()) throw AutomationError("no leave button is shown");
        return TapNode(game, *commit->CloseButton());
    });
    automation.AddCommand("event_bubble", [](const Json& request) {
        EventWidgetLayer& layer = RequireLayer();
        // The request gives a screen point, while the bubble takes a world point.
        platform::ui::Vec2 world = platform::ui::ScreenToWorld(
            {platform::RequireFloat(request, "x"), platform::RequireFloat(request, "y")});
        layer.ShowBubbleText(world.x, world.y, platform::RequireString(request, "text"), 35);
        return Json::object();
    });
}
