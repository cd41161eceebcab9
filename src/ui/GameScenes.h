#pragma once
// The two scenes of the game: "LoadingScene" (the loading screen, first) and "MainScene" (the
// main scene's UI layers, its initializer and the main screen).
class Game;

void RegisterGameScenes(Game& game);
