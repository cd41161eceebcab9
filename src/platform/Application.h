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
    // A summary of what Render would draw now (see ui::PictureSignature): a frame whose summary
    // equals the last drawn one is not drawn again.
    virtual uint64_t PictureSignature() = 0;
    // Seconds until the game's next timed logic falls due; a window at rest sleeps until then.
    virtual float SecondsUntilDue() { return 0; }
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
    Renderer& GetRenderer() { return *mRenderer; }

    // One pass of the real-time loop: events, logic over the time since the last pass, and a draw
    // only when the picture changed (or the window needs it again). Returns how long the caller
    // may wait for input before the next pass: 0 while the picture moves, else until the game's
    // next timer, at most kMaxIdleWait. The desktop loop sleeps that long; a browser's own loop
    // calls this once per animation frame.
    double RealTimePass();
    static constexpr double kMaxIdleWait = 0.1;
    // Where vsync is missing, passes are at most this many a second.
    static constexpr double kMaxFrameRate = 60;

    // Frames drawn and frames skipped as unchanged. Headless, where nothing is presented, the
    // same rule counts the frames a window would draw.
    uint64_t DrawnFrames() const { return mDrawnFrames; }
    uint64_t SkippedFrames() const { return mSkippedFrames; }

private:
    bool OpenVideo();
    void CloseVideo();
    void RegisterCoreCommands();
    // Runs one frame's logic; draws (when render) only a changed picture. True when it changed.
    bool RunFrame(float dt, bool render);
    void PollEvents();
    bool Screenshot(const std::string& path);
    int RunWindowed();
    int RunControlled();
    int RunDemo();

    AppOptions mOptions;
    IGame* mGame = nullptr;
    AutomationChannel mAutomation;
    std::atomic<bool> mQuit{false};
    uint64_t mFrameCount = 0;
    uint64_t mDrawnFrames = 0;
    uint64_t mSkippedFrames = 0;
    uint64_t mLastSignature = 0;
    bool mMustDraw = true;  // the first frame, and after the window lost or resized its picture
    uint64_t mLastPassCounter = 0;
    SDL_Window* mWindow = nullptr;
    SDL_Surface* mOffscreen = nullptr;
    SDL_Renderer* mSdlRenderer = nullptr;
    std::unique_ptr<Renderer> mRenderer;
    Log::HookId mLogHook = 0;
    std::deque<LogLine> mUnreadLog;  // lines not yet read through "state"
};

}  // namespace platform
