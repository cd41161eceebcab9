/*
 * Hands the game to the DevTools instance, which hooks itself up.
 */
#include "devtools/DevToolsStartup.h"

#include "devtools/DevTools.h"

void RegisterDevToolsStartup(Game& game) { DevTools::GetInstance().Start(game); }
