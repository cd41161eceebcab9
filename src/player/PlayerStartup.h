#pragma once
class Game;

// Registers the player model with the parts below it (map operations, text placeholders) and
// adds the "player" automation state field.
void RegisterPlayerStartup(Game& game);
