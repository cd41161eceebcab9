#pragma once
class Game;

// The map screen's behaviours (map controller, curtain, buff badge) by class name.
void RegisterPlayBehaviours();
// Behaviours, the focus and quit saves, and the automation field "play" with its commands.
void RegisterPlayStartup(Game& game);
