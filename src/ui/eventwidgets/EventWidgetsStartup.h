#pragma once
// The event widgets' start-up: their behaviour classes, and the automation of events: the state
// field "events" and the commands events_start, event_run, event_tap, event_pick, event_offer,
// event_leave and event_bubble (docs/automation.md).
class Game;

// The behaviour classes of the five widgets; idempotent.
void RegisterEventWidgetBehaviours();
void RegisterEventWidgetsStartup(Game& game);
