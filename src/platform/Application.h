#pragma once
// The frame loop. Windowed it runs in real time until the window closes; under automation each
// "step" command runs frames with a fixed dt; the demo steps a headless game and takes screenshots.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/AppOptions.h"
#include "platform/AutomationChannel.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace platform {

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    float x = 0, y = 0;  // design space, origin top-left, y down
};

class Application;

// What the frame loop drives; the game implements it.
class IGame {
public:
    virtual ~IGame() = default;
    virtual void Start(Application& app) = 0;
    virtual void Frame(float dt) = 0;
    virtual void Render(Renderer& renderer) = 0;
    virtual void Pointer(const PointerEvent& /*event*/) {}
    virtual void FocusChanged(bool /*focused*/) {}
    virtual void Stop() = 0;
};

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the video and audio backends, runs the chosen loop, stops the game; the exit code.
    int Run(IGame& game);

    AutomationChannel& Automation() { return mAutomation; }
    const AppOptions& Options() const { return mOptions; }
    void RequestQuit() { mQuit.store(true); }
    // The exit code of a run that otherwise ends well (the game's quit save failed, for instance).
    void SetFailureExitCode(int code) { mFailureExitCode = code; }
    Renderer& GetRenderer() { return *mRenderer; }

private:
    bool OpenVideo();
    void CloseVideo();
    void RegisterCoreCommands();
    void RunFrame(float dt, bool render);
    void PollEvents();
    bool Screenshot(const std::string& path);
    int RunWindowed();
    int RunControlled();
    int RunDemo();

    AppOptions mOptions;
    IGame* mGame = nullptr;
    AutomationChannel mAutomation;
    std::atomic<bool> mQuit{false};
    int mFailureExitCode = 0;
    uint64_t mFrameCount = 0;
    SDL_Window* mWindow = nullptr;
    SDL_Surface* mOffscreen = nullptr;
    SDL_Renderer* mSdlRenderer = nullptr;
    std::unique_ptr<Renderer> mRenderer;
    Log::HookId mLogHook = 0;
    std::deque<LogLine> mUnreadLog;  // lines not yet read through "state"
};

}  // namespace platform
