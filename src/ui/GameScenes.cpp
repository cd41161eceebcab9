/*
 * Registers the game's two scenes as factories under their names, then loads the start scene named
 * in the app's options. Each host attaches its screen under the UI root in Start and removes it in
 * End through a SceneScreen. The automation field registered last doesn't go through a host: it
 * searches the UI root for the loading screen at each query, so it reports null while another
 * scene is shown.
 */
#include "ui/GameScenes.h"

#include <memory>

#include "content/ResourceManager.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Behaviour.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiTemplate.h"
#include "shell/Config.h"
#include "shell/Game.h"
#include "ui/LoadingScene.h"
#include "ui/SceneInit.h"
#include "ui/SceneUi.h"

namespace {

constexpr const char* kLoadingScenePrefab = "Assets/UI/Prefab/LoadingScene.prefab";

// Owns the screen a scene attached to the UI root and removes it when the scene ends.
class SceneScreen {
public:
    void Attach(Game& game, std::shared_ptr<platform::ui::Node> screen) {
        // A null screen is ignored and leaves mNode as it was.
        if (screen) mNode = game.Ui().Root().AddChild(std::move(screen))->Shared();
    }
    void Detach() {
        if (auto node = mNode.lock()) node->Destroy();
    }
    platform::ui::Node* Get() const { return mNode.lock().get(); }

private:
    // Weak, so once the node is gone Get returns null and Detach does nothing.
    std::weak_ptr<platform::ui::Node> mNode;
};

class LoadingSceneHost : public platform::Scene {
public:
    explicit LoadingSceneHost(Game& game) : mGame(game) {}
    void Start() override {
        // The bundles are not in place before the version check: the loading screen is one of
        // the installation's own files.
        ResourceManager::GetInstance().SetDevelopmentRoot(Config::PACKAGED_ROOT + "BuiltIn");
        auto prefab = ResourceManager::GetInstance().LoadResource<platform::ui::UiTemplate>(kLoadingScenePrefab);
        // Without the prefab the scene stays up with no screen; WorksPerFrame then finds no
        // behaviour and returns false.
        if (!prefab) {
            platform::LogError(std::string("invail dialog res:") + kLoadingScenePrefab);
            return;
        }
        mScreen.Attach(mGame, prefab->Instantiate());
    }
    void End() override { mScreen.Detach(); }
    // The steps after the version check and the clock work one step a frame (one preload each);
    // those two wait for the network, and a failure waits for "重试".
    bool WorksPerFrame() const override {
        using Step = LoadingScene::Step;
        platform::ui::Node* screen = mScreen.Get();
        LoadingScene* loading = screen ? screen->GetBehaviour<LoadingScene>() : nullptr;
        if (!loading) return false;
        Step step = loading->CurrentStep();
        return step == Step::BundleIndex || step == Step::Preloading || step == Step::GlobalMapData || step == Step::EnterMap;
    }

private:
    Game& mGame;
    SceneScreen mScreen;
};

class MainSceneHost : public platform::Scene {
public:
    explicit MainSceneHost(Game& game) : mGame(game) {}
    void Start() override {
        mScreen.Attach(mGame, CreateMainSceneUi());
        // The initializer receives the attached node, so Attach must come first.
        mInit = std::make_unique<SceneInit>(mScreen.Get());
        mInit->Start();
    }
    void End() override {
        // Ends the initializer while its screen is still attached; mInit is null if Start never
        // ran.
        if (mInit) mInit->End();
        mScreen.Detach();
    }

private:
    Game& mGame;
    SceneScreen mScreen;
    std::unique_ptr<SceneInit> mInit;
};

// Looks only at direct children of the UI root, which is where SceneScreen attaches its screens.
LoadingScene* FindLoadingScene(Game& game) {
    for (const auto& child : game.Ui().Root().Children())
        if (auto* loading = child->GetBehaviour<LoadingScene>()) return loading;
    return nullptr;
}

}  // namespace

void RegisterGameScenes(Game& game) {
    auto& behaviours = platform::ui::BehaviourRegistry::GetInstance();
    // Registered before the first scene load, because LoadingSceneHost looks for this behaviour on
    // the instantiated prefab.
    behaviours.Register<LoadingScene>("LoadingScene");

    game.Scenes().Register("LoadingScene", [&game] { return std::make_unique<LoadingSceneHost>(game); });
    game.Scenes().Register("MainScene", [&game] { return std::make_unique<MainSceneHost>(game); });
    const std::string& first = game.App().Options().startScene;
    // With "none" no scene is loaded, but both factories and the state field are still registered.
    if (first != "none") game.Scenes().LoadSceneAsync(first);

    // The callback keeps a reference to game, as the factories do, so game must outlive them.
    game.App().Automation().AddStateField("loading", [&game] {
        LoadingScene* loading = FindLoadingScene(game);
        if (!loading) return platform::Json(nullptr);
        return platform::Json{{"step", LoadingScene::StepName(loading->CurrentStep())},
                              {"status", loading->StatusText()},
                              {"percent", loading->PercentText()},
                              {"error", loading->FailureText()}};
    });
}
