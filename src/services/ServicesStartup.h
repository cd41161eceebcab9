#pragma once
// Starts the platform services after the scheduler: advertising, then analytics.
class Game;

void RegisterServicesStartup(Game& game);
