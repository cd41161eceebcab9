#pragma once
// The game as the frame loop sees it: boots the settings and services, owns the scenes and the
// persistent initializer, and publishes its state to the automation channel.
#include <functional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/ui/UiRoot.h"
#include "shell/InitializerComponent.h"

class Game : public platform::IGame {
public:
    // Run when the game starts, after the shell's own services: the executable hands in the
    // higher subsystems' start-up (their automation commands and state fields, their scenes).
    using StartHook = std::function<void(Game&)>;

    // The whole program: options, settings, paths, log file, then the frame loop. Exit code.
    static int Main(const std::vector<std::string>& args, std::vector<StartHook> startHooks);

    static Game& Current();
    platform::SceneManager& Scenes() { return mScenes; }
    platform::Application& App() { return *mApp; }
    // The UI tree drawn over everything; scenes attach their screens to its root node.
    platform::ui::UiRoot& Ui() { return mUi; }

    // Told when the application loses (false) or regains (true) focus, and once when it quits,
    // before the scene ends; the map screen saves there.
    void AddFocusListener(std::function<void(bool focused)> listener) { mFocusListeners.push_back(std::move(listener)); }
    void AddQuitListener(std::function<void()> listener) { mQuitListeners.push_back(std::move(listener)); }
    // Told every key press and typed text (the author tools' shortcut and console).
    void AddKeyListener(std::function<void(const platform::KeyEvent&)> listener) { mKeyListeners.push_back(std::move(listener)); }

    void Start(platform::Application& app) override;
    void Frame(float dt) override;
    void Render(platform::Renderer& renderer) override;
    uint64_t PictureSignature() override;
    float SecondsUntilDue() override;
    bool WorksPerFrame() const override { return mScenes.CurrentWorksPerFrame(); }
    void Pointer(const platform::PointerEvent& event) override;
    void Stop() override;
    void FocusChanged(bool focused) override;
    void Key(const platform::KeyEvent& event) override;

private:
    void RegisterAutomation();

    std::vector<StartHook> mStartHooks;
    std::vector<std::function<void(bool)>> mFocusListeners;
    std::vector<std::function<void()>> mQuitListeners;
    std::vector<std::function<void(const platform::KeyEvent&)>> mKeyListeners;
    platform::Application* mApp = nullptr;
    platform::SceneManager mScenes;
    InitializerComponent mInitializer;
    platform::ui::UiRoot mUi;
};
