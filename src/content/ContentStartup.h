#pragma once
// Automation of the content layer for tests: run the version check, read the index, load
// resources by path.
class Game;

void RegisterContentStartup(Game& game);
