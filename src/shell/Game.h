#pragma once
// The game as the frame loop sees it: boots the settings and services, owns the scenes and the
// persistent initializer, and publishes its state to the automation channel.
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Scene.h"
#include "shell/InitializerComponent.h"

class Game : public platform::IGame {
public:
    // The whole program: options, settings, paths, log file, then the frame loop. Exit code.
    static int Main(const std::vector<std::string>& args);

    static Game& Current();
    platform::SceneManager& Scenes() { return mScenes; }
    platform::Application& App() { return *mApp; }

    void Start(platform::Application& app) override;
    void Frame(float dt) override;
    void Render(platform::Renderer& renderer) override;
    void Pointer(const platform::PointerEvent& event) override;
    void FocusChanged(bool focused) override;
    void Stop() override;

private:
    void RegisterAutomation();

    platform::Application* mApp = nullptr;
    platform::SceneManager mScenes;
    InitializerComponent mInitializer;
};
