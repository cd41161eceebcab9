#pragma once
// The author tools' start-up: the inspector, its actions as automation commands, the live reload.
class Game;

void RegisterDevToolsStartup(Game& game);
