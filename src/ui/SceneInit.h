#pragma once
// The main scene's initializer: starts the message bus and the dialog manager on the scene's UI,
// loads the player and opens the main screen; tears the bus and the dialogs down when the scene ends.
#include "platform/Log.h"

namespace platform::ui {
class Node;
}

class SceneInit {
public:
    explicit SceneInit(platform::ui::Node* sceneRoot) : mSceneRoot(sceneRoot) {}
    void Start();
    void End();

private:
    void InitManager();
    void LoadData();
    void DeintManager();

    platform::ui::Node* mSceneRoot;
    platform::Log::HookId mLogHook = 0;
};
