#pragma once
// The UI subsystem's start-up: asset decoders and behaviour classes of the toolkit and the
// dialogs, the toolkit's content loader, the audio manager, and the automation commands
// ui_tap, ui_press, ui_nodes and ui_instantiate with the state fields "dialogs" and "audio".
class Game;

// Decoders (templates, sprites, audio clips) and every behaviour class of the UI; idempotent.
void RegisterUiBehaviours();
// Templates and their pictures load through the resource manager (bundles or the loose tree).
void LoadUiAssetsThroughResources();
void RegisterUiStartup(Game& game);
