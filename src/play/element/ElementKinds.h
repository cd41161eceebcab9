#pragma once
// Registers the eight element kinds: each controller as a behaviour (its template names it) and
// with the element factory under its ElementType, with the template of its view.
void RegisterElementKinds();

class Game;
// The start hook of the kinds (src/main.cpp).
void RegisterElementStartup(Game& game);
