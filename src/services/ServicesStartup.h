#pragma once
// Starts the platform services after the scheduler: the mobile-services runtime, advertising,
// then analytics; registers their overlays' behaviours and their automation (docs/automation.md).
class Game;

void RegisterServicesBehaviours();
void RegisterServicesStartup(Game& game);
