#pragma once
class Game;

// Adds the map's automation state fields: "map" (the current map and child map with the map's
// variables) and "global_variables".
void RegisterMapStartup(Game& game);
