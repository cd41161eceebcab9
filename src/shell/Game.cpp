#include "shell/Game.h"

#include <iostream>
#include <memory>

#include "platform/AppPaths.h"
#include "platform/DeploymentSettings.h"
#include "platform/FileSystem.h"
#include "platform/HttpClient.h"
#include "platform/InputJournal.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/SaveJournal.h"
#include "platform/ZipArchive.h"
#include "platform/audio/AudioDevice.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/PictureSignature.h"
#include "shell/SchedulerManager.h"
#include "shell/Config.h"
#include "shell/WorldTimeManager.h"

namespace {
Game* gCurrent = nullptr;
const platform::Color kBackground{24, 28, 38, 255};
}  // namespace

Game& Game::Current() { return *gCurrent; }

int Game::Main(const std::vector<std::string>& args, std::vector<StartHook> startHooks) {
    platform::ZipArchive::PinLocalTimeZone();
    std::string error;
    auto options = platform::AppOptions::Parse(args, error);
    if (!options) {
        std::cerr << "tapmarch: " << error << "\n" << platform::AppOptions::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << platform::AppOptions::Usage();
        return 0;
    }
    if (options->version) {
        std::cout << "tapmarch " << Config::VERSION << "\n";
        return 0;
    }
    if (!options->authoringDir.empty() && !platform::FileSystem::GetInstance().IsDirectory(options->authoringDir + "/Assets")) {
        std::cerr << "tapmarch: --assets-dir takes the authoring tree (a folder holding Assets/), not \"" << options->authoringDir << "\"\n";
        return 2;
    }
    // Under automation stdout carries the protocol; the log stays on stderr and in the file.
    platform::AppPaths paths = platform::AppPaths::Resolve(options->assetsDir, options->dataDir);
    platform::Log::GetInstance().OpenFile(paths.dataDir + "/tapmarch.log");
    platform::DeploymentSettings settings;
    settings.LoadFile(paths.packagedDir + "/settings.ini");
    Config::Setup(paths, settings);
    // Temporary files of writes that a crash or kill cut short; the files they were to replace are intact.
    if (int removed = platform::FileSystem::GetInstance().RemoveTemporaryFiles(Config::DATA_ROOT))
        platform::LogWarning("removed " + std::to_string(removed) + " temporary files of interrupted writes");
    // A save that a crash cut short after its commit is completed before anything reads a file.
    platform::SaveJournal::GetInstance().Open(Config::DATA_ROOT);
    // The player's switches and the per-map start times; read once, before any service starts.
    platform::Preferences::GetInstance().Load(Config::DATA_ROOT + "preferences.json");
    // A replay runs with the settings its recording was made with; a recording notes them.
    if (!options->replayFile.empty() && platform::InputJournal::ReadSettings(options->replayFile).value("debug_tools", false))
        options->debugTools = true;
    if (options->debugTools) Config::DEBUG_TOOLS = true;
    options->debugTools = Config::DEBUG_TOOLS;
    if (options->seed) platform::Random::GetInstance().Seed(*options->seed);
    platform::LogInfo("tapmarch " + std::string(Config::VERSION) + " data " + paths.dataDir + ", assets " +
                      paths.packagedDir + ", seed " + std::to_string(platform::Random::GetInstance().GetSeed()));

    // On the heap: where the platform's loop goes on after this call has left (a browser page's
    // animation frames), the memory of this stack frame is reused.
    auto app = std::make_unique<platform::Application>(*options);
    auto game = std::make_unique<Game>();
    game->mStartHooks = std::move(startHooks);
    return app->Run(*game);
}

void Game::Start(platform::Application& app) {
    gCurrent = this;
    mApp = &app;
    mInitializer.Start();
    RegisterAutomation();
    for (const StartHook& hook : mStartHooks) hook(*this);
}

void Game::Frame(float dt) {
    mInitializer.Update(dt);
    mScenes.Update(dt);
    mUi.Update(dt);  // behaviours, tweens, then the nodes destroyed during the frame go
}

void Game::Render(platform::Renderer& renderer) {
    renderer.Clear(kBackground);
    mUi.Render(renderer);
}

uint64_t Game::PictureSignature() { return platform::ui::PictureSignature::Of(mUi.Root()); }

float Game::SecondsUntilDue() {
    // A playing tween moves the picture on the next frame, even one still waiting out its delay.
    if (platform::tween::TweenManager::GetInstance().Count() > 0) return 0;
    // Work polled every frame: a scene's steps, requests in flight.
    if (WorksPerFrame() || !platform::HttpClient::GetInstance().Idle()) return 0;
    return SchedulerManager::GetInstance().SecondsUntilNextDue();
}

void Game::Pointer(const platform::PointerEvent& event) { mUi.Pointer(event); }

void Game::FocusChanged(bool focused) {
    for (const auto& listener : mFocusListeners) listener(focused);
}

void Game::Key(const platform::KeyEvent& event) {
    for (const auto& listener : mKeyListeners) listener(event);
}

void Game::Stop() {
    for (const auto& listener : mQuitListeners) listener();
    mScenes.Shutdown();
    platform::audio::AudioDevice::GetInstance().Close();  // before SDL itself shuts down
    gCurrent = nullptr;
}

void Game::RegisterAutomation() {
    auto& automation = mApp->Automation();
    automation.AddStateField("scene", [this] { return platform::Json(mScenes.CurrentName()); });
    automation.AddStateField("world_time", [] {
        auto& clock = WorldTimeManager::GetInstance();
        platform::Json state{{"now_ms", clock.GetNowTime()},
                             {"offset_ms", clock.GetOffsetTime()},
                             {"finished", clock.isFinished()},
                             {"updating", clock.IsUpdating()}};
        state["network_time"] = clock.HasNetworkTime() ? platform::Json(clock.GetNetworkTimeValue().Format("yyyy-MM-dd HH:mm:ss"))
                                                       : platform::Json(nullptr);
        return state;
    });
    automation.AddCommand("update_world_time", [](const platform::Json&) {
        return platform::Json{{"started", WorldTimeManager::GetInstance().UpdateWorldTime()}};
    });
}
