// The tapmarch executable: the shell's frame loop plus the start-up of every higher subsystem.
#include "content/ContentStartup.h"
#include "devtools/DevToolsStartup.h"
#include "map/MapStartup.h"
#include "play/PlayStartup.h"
#include "play/element/ElementKinds.h"
#include "player/PlayerStartup.h"
#include "services/ServicesStartup.h"
#include "shell/Game.h"
#include "ui/GameScenes.h"
#include "ui/UiStartup.h"
#include "ui/eventwidgets/EventWidgetsStartup.h"

int main(int argc, char** argv) {
    std::vector<Game::StartHook> startHooks = {
        // One line per subsystem that registers scenes, automation commands or state fields.
        RegisterServicesStartup,
        RegisterContentStartup,
        RegisterMapStartup,
        RegisterPlayerStartup,
        RegisterPlayStartup,
        RegisterElementStartup,
        RegisterUiStartup,
        RegisterEventWidgetsStartup,
        RegisterGameScenes,
        RegisterDevToolsStartup,
    };
    return Game::Main(std::vector<std::string>(argv + 1, argv + argc), std::move(startHooks));
}
