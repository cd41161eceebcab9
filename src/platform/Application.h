#pragma once
// The frame loop. Windowed it runs in real time until the window closes; under automation each
// "step" command runs frames with a fixed dt; the demo steps a headless game and takes screenshots.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/AppOptions.h"
#include "platform/AutomationChannel.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace platform {

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    float x = 0, y = 0;  // design space, origin top-left, y down
};

// A key press or typed text from the keyboard. key is the SDL key name ("F12", "Return",
// "Backspace"; "TwoFingerHold" for a long press of two fingers on a touch screen); text holds
// the characters typed (an input method may deliver several at once), key is then empty.
struct KeyEvent {
    std::string key;
    std::string text;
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
    virtual void Key(const KeyEvent& /*event*/) {}
    // See Scene::WorksPerFrame.
    virtual bool WorksPerFrame() const { return false; }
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
    uint64_t FrameCount() const { return mFrameCount; }
    // A focus change, recorded like the window's (InputJournal). Public for the browser page,
    // which is hidden between frames: it gets no more of them, but may still save.
    void DeliverFocus(bool focused);

private:
    // One pass of the window's real-time loop: events, logic over the time since the last pass,
    // and a draw only when the picture changed (or the window needs it again). Returns how long
    // the loop may wait for input before the next pass: 0 while the picture moves, else until the
    // game's next timer, at most kMaxIdleWait. (The browser's animation frames run BrowserFrame.)
    double RealTimePass();
    static constexpr double kMaxIdleWait = 0.1;
    // Where vsync is missing, passes are at most this many a second.
    static constexpr double kMaxFrameRate = 60;
    bool OpenVideo();
    void CloseVideo();
    void RegisterCoreCommands();
    // Runs one frame's logic; draws (when render) only a changed picture. True when it changed.
    bool RunFrame(float dt, bool render);
    // Real time since the last call (0 at the first): the dt of a real-time pass.
    float SecondsSinceLastPass();
    void PollEvents(float dt);
    void TrackFingers(const SDL_Event& event);
    bool Screenshot(const std::string& path);
    int RunWindowed();
    // The end of a run: the journal, the game's stop (its quit saves), the video; the exit code.
    int Finish(int code);
    // The browser build's loop (platform/web/BrowserLoop.cpp): the page's animation frames call
    // BrowserFrame; RunInBrowser hands the loop to the page and never returns.
    int RunInBrowser();
    void BrowserFrame();
    int RunControlled();
    int RunDemo();
    int RunReplay();
    // Record and replay (InputJournal): the inputs of the window go through these.
    void DeliverPointer(const PointerEvent& event);
    void DeliverKey(const KeyEvent& event);
    // Gives the game the recorded inputs of this frame; false when the next line is none of them.
    bool ReplayInputs();
    // Holds the device clock at its reading and records it (replay: takes the recorded one).
    void HoldClock();
    Json WatchedState();
    bool StartJournal();
    // Writes or checks the end of the recording and prints the digest; the replay's exit code.
    int EndJournal(int code);

    AppOptions mOptions;
    IGame* mGame = nullptr;
    AutomationChannel mAutomation;
    std::atomic<bool> mQuit{false};
    bool mReplayBroken = false;  // the replay met a line it cannot follow and stopped
    std::chrono::steady_clock::time_point mReplayStart;
    double mReplaySeconds = 0;  // recorded frame time replayed so far
    int mFailureExitCode = 0;
    uint64_t mFrameCount = 0;
    // Frames drawn and frames skipped as unchanged (state field "frames"). Headless, where nothing
    // is presented, the same rule counts the frames a window would draw.
    uint64_t mDrawnFrames = 0;
    uint64_t mSkippedFrames = 0;
    uint64_t mLastSignature = 0;
    bool mMustDraw = true;  // the first frame, and after the window lost or resized its picture
    uint64_t mLastPassCounter = 0;  // when the last real-time pass began; 0 before the first
    SDL_Window* mWindow = nullptr;
    SDL_Surface* mOffscreen = nullptr;
    SDL_Renderer* mSdlRenderer = nullptr;
    std::unique_ptr<Renderer> mRenderer;
    Log::HookId mLogHook = 0;
    std::deque<LogLine> mUnreadLog;  // lines not yet read through "state"
    int mFingersDown = 0;
    float mTwoFingerSeconds = -1;  // how long two fingers have been held; < 0 when not
    double mFrameWorkMs = 0;         // browser loop: mean time of a frame's own work
};

}  // namespace platform
