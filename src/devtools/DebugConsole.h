#pragma once
// The inspector's command line: a typed line turned into the automation request it stands for,
// so that typing "time 1d" and sending {"cmd":"debug_time_travel","duration":"1d"} do the same.
//
//   time 1d2h30m      time travel (a duration: d, h, m, s; "90" alone is seconds)
//   event ID [OWNER]  run a map or common event (or an event of element OWNER)
//   var [global] KEY VALUE      set a parameter of the map (or the global store)
//   switch [global] KEY on|off  set a switch
//   give NAME COUNT   give a prop, or a player property by its name (GOLD)
//   go CHILD          move to a child map; go MAP CHILD: to another map
//   reset [CHILD]     reset the shown (or that) child map
#include <optional>
#include <string>
#include <string_view>

#include "platform/AutomationChannel.h"

namespace DebugConsole {

// Seconds of a duration such as "1d2h30m10s", "90m", "1.5h" or "45" (seconds); nullopt when the
// text is not one, or its total is not finite.
std::optional<double> ParseDuration(std::string_view text);

// The request of a console line; throws platform::AutomationError with the usage on bad input.
platform::Json ToRequest(const std::string& line);

}  // namespace DebugConsole
