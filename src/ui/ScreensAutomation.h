#pragma once
// The automation surface of the main scene's screens: opening any dialog through the dialog
// manager (ui_open_dialog) and the state field "screens" (main screen tabs and shown values, the
// warehouse page, the upgrade dialog, the world map grid).
class Game;

void RegisterScreensAutomation(Game& game);
