#pragma once
// The author tools' actions as automation commands: set a variable or switch, give props or
// properties, reset a child map, time travel. The inspector overlay runs them (and the
// existing event_run, play_move_child_map, play_move_map) through the automation channel, so a
// press in the overlay and a command from a test take the same path.
namespace platform {
class AutomationChannel;
}

void RegisterDebugActions(platform::AutomationChannel& automation);
